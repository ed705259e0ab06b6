// SPDX-License-Identifier: MIT
// tarnvelk.html used as a person uses it, with the keyboard and the mouse,
// in the engine TARNVELK_ENGINE names: opened from disk (TARNVELK_VIA=file)
// or from a web server (TARNVELK_VIA=http), its screen must show what the
// console program writes for the same replies, the golden transcripts'
// output, and the focus must stay where the next reply goes.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { pasted_lines, plain_batch } from './batch.mjs';
import { engine, file_url, launch, serve_page, temporary_folder, transcript } from './browser.mjs';

const menu = transcript('end_of_input_at_menu').output.toString('latin1');

// The transcripts whose replies can be typed, and whether the program ends
// on its own (a reply 2) before the typed input runs out.
const typed_sessions = [
	{ name: 'disp_from_accel_one_case', ends: true },
	{ name: 'accel_from_disp_one_case', ends: true },
	{ name: 'replies_on_one_line', ends: true },
	{ name: 'unreadable_replies_asked_again', ends: true },
	{ name: 'menu_reply_one_and_a_half', ends: true },
	{ name: 'menu_reply_other_than_1_gives_accel', ends: true },
	{ name: 'several_cases_any_answer_but_2_goes_on', ends: true },
	{ name: 'every_real_form_strtod_takes', ends: true },
	{ name: 'infinite_and_nan_results', ends: true },
	{ name: 'integers_saturate_at_32_bits', ends: true },
	{ name: 'end_of_input_at_menu', ends: false },
	{ name: 'end_of_input_at_quantity', ends: false },
	{ name: 'end_of_input_at_another_case', ends: false },
];

function typed_lines(input) {
	const text = input.toString('utf8');
	return text === '' ? [] : text.replace(/\n$/, '').split('\n');
}

// What the session holds, piece by piece: the program's output, and each
// line entered; the rows drawn; and the rest of the page's state.
function read_page(page) {
	return page.evaluate(() => ({
		pieces: tarnvelk.session_pieces().map(({ text, typed }) => ({ kind: typed ? 'echo' : 'output', text })),
		screen: tarnvelk.session_text(),
		drawn: document.getElementById('screen').textContent,
		state: document.documentElement.dataset.state,
		focus: document.activeElement.id,
		reply_disabled: document.getElementById('reply').disabled,
		reply_value: document.getElementById('reply').value,
		news: document.getElementById('news').textContent,
		ended_visible: document.getElementById('ended-text').checkVisibility(),
		ended_text: document.getElementById('ended-text').textContent,
		note: document.getElementById('note').hidden ? '' : document.getElementById('note').textContent,
	}));
}

const output_of = (shown) =>
	shown.pieces.filter((p) => p.kind === 'output').map((p) => p.text).join('');
const echoes_of = (shown) =>
	shown.pieces.filter((p) => p.kind === 'echo').map((p) => p.text);

const normal_end = 'The session has ended normally (exit status 1).';

// The page once it has looked in its storage and written its copy: what it
// says of a copy kept.
// A page that has not looked after a minute shows how it stands.
async function wait_for_storage(page) {
	for (const given_up = Date.now() + 60000; ;) {
		const shown = await page.evaluate(() => ({
			// WebKit's driver gives an undefined property as null.
			storage: document.documentElement.dataset.storage ?? '',
			kept: document.getElementById('kept').hidden ? ''
				: [...document.querySelectorAll('#kept-list li span')].map((item) => item.textContent).join('\n'),
			note: document.getElementById('note').hidden ? '' : document.getElementById('note').textContent,
		}));
		if (shown.storage !== '' && shown.storage !== 'writing')
			return shown;
		if (Date.now() > given_up)
			assert.fail(`the page has not looked in its storage after a minute: ${JSON.stringify(shown)}`);
		await new Promise((resolve) => setTimeout(resolve, 20));
	}
}

// The page once it offers, as the newest session kept, one that matches,
// and shows a note where one is awaited: a page reloaded may let go of its
// session a moment after the new page has looked, which then offers it,
// and each copy kept is looked at in turn.
async function offered_after_reload(page, newest, { note = false } = {}) {
	for (const given_up = Date.now() + 30000; ;) {
		const shown = await wait_for_storage(page);
		if (newest.test(shown.kept.split('\n')[0]) && (!note || shown.note !== '') || Date.now() > given_up)
			return shown;
		await new Promise((resolve) => setTimeout(resolve, 50));
	}
}

// A click on "Restore" beside the session kept that `kept` matches, once it
// has taken (the page is busy restoring, or has read lines again): while
// the page looks at the other copies kept, it may draw the list anew at
// any moment, so the button is found and its place taken in one step, and
// the click is tried again until it has taken.
async function restore_kept(page, kept) {
	const taken = () => page.evaluate(() => document.documentElement.dataset.busy !== undefined ||
		tarnvelk.session_pieces().some(({ typed }) => typed));
	for (const given_up = Date.now() + 30000; ;) {
		const at = await page.evaluate((source) => {
			const item = [...document.querySelectorAll('#kept-list li')]
				.find((li) => new RegExp(source).test(li.querySelector('span').textContent));
			if (item === undefined)
				return null;
			const button = item.querySelector('button');
			button.scrollIntoView({ block: 'center' });
			const box = button.getBoundingClientRect();
			return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
		}, kept.source) ?? null;
		if (at !== null) {
			await page.click(at);
			for (const waited = Date.now() + 2000; Date.now() < waited;) {
				if (await taken())
					return;
				await new Promise((resolve) => setTimeout(resolve, 50));
			}
		}
		if (Date.now() > given_up)
			assert.fail(`no "Restore" of a session kept that matches ${kept} took`);
		await new Promise((resolve) => setTimeout(resolve, 50));
	}
}

const via = process.env.TARNVELK_VIA ?? 'file';

describe(`tarnvelk.html in ${engine}, opened through ${via}`, () => {
	let browser;
	let server;
	let url;
	let downloads;

	before(async () => {
		downloads = temporary_folder();
		browser = await launch({ downloads });
		if (via === 'http') {
			server = await serve_page();
			url = server.url;
		} else {
			url = file_url;
		}
	});

	after(async () => {
		await browser?.close();
		rmSync(downloads, { recursive: true, force: true });
		if (server) {
			await server.close();
			assert.ok(server.asked.every((asked) => asked === '/tarnvelk.html'),
				`the page asked the server for ${server.asked.join(' ')}`);
		}
	});

	// Each page is closed once it has written its copy of the session:
	// WebKit holds back the next page's writes behind those of a page
	// closed in the middle of one.
	async function session(body, size) {
		const page = await browser.open(url, size);
		try {
			await body(page);
			await page.check();
			await wait_for_storage(page);
		} finally {
			await page.close();
		}
	}

	// Each line typed once the page waits, as at a console: it stands right
	// after what the screen showed then, and what follows it is what a
	// screen reader hears.
	for (const { name, ends } of typed_sessions) {
		test(`typed session ${name}`, () => session(async (page) => {
			const t = transcript(name);
			const lines = typed_lines(t.input);
			for (const [i, line] of lines.entries()) {
				const before = await read_page(page);
				assert.equal(before.state, 'waiting', `ended before reply ${i + 1}`);
				await page.type_reply(line);
				const shown = await read_page(page);
				assert.equal(shown.screen.slice(0, before.screen.length + line.length + 1),
					before.screen + line + '\n');
				const brought = shown.screen.slice(before.screen.length + line.length + 1);
				if (shown.state === 'waiting')
					assert.equal(shown.news, brought);
				else
					assert.equal(shown.news, (brought && brought + '\n') + shown.ended_text);
				if (i < lines.length - 1) {
					assert.equal(shown.state, 'waiting');
					assert.equal(shown.focus, 'reply');
				}
			}
			const shown = await read_page(page);
			assert.equal(output_of(shown), t.output.toString('latin1'));
			assert.deepEqual(echoes_of(shown), lines.map((line) => line + '\n'));
			assert.equal(shown.state, ends ? 'ended' : 'waiting');
			assert.equal(shown.reply_disabled, ends);
			assert.equal(shown.ended_visible, ends);
			assert.equal(shown.focus, ends ? 'ended-text' : 'reply');
		}));
	}

	test('several replies on one line show as one typed line, as in a console',
		() => session(async (page) => {
			await page.type_reply('2 10 0.1 2');
			const expected = menu + '2 10 0.1 2\n' +
				transcript('replies_on_one_line').output.toString('latin1').slice(menu.length);
			assert.equal((await read_page(page)).screen, expected);
		}));

	test('editing keys change the reply, an unreadable reply is asked again, news is only the new text',
		() => session(async (page) => {
			assert.equal((await read_page(page)).news, menu);
			await page.type('x1y');
			await page.press('Home');
			await page.press('Delete');
			await page.press('End');
			await page.press('Backspace');
			await page.press('Enter');
			let shown = await read_page(page);
			assert.equal(shown.pieces[1].text, '1\n');
			assert.equal(shown.news, '\n Enter natural frequency (Hz) \n');
			await page.type_reply('ten');
			shown = await read_page(page);
			assert.equal(shown.news, '\n Enter natural frequency (Hz) \n');
			assert.equal(shown.state, 'waiting');
			await page.type_reply('10');
			assert.equal((await read_page(page)).news, '\n Enter absolute acceleration (G) \n');
			await page.type_reply('1');
			assert.equal((await read_page(page)).news,
				'\n\n  rel disp =  0.09777 inch\n abs accel =        1 G\n' +
				'\n\n Another case?  1=yes 2=no \n');
		}));

	test('the end closes the input and says so; "Start again" asks before dropping replies not saved',
		() => session(async (page) => {
			await page.type_reply('1 10 1');
			await page.type_reply('2');
			let shown = await read_page(page);
			assert.equal(shown.state, 'ended');
			assert.equal(shown.ended_text, normal_end);
			assert.equal(shown.news, normal_end);
			assert.equal(shown.reply_disabled, true);
			assert.equal(shown.focus, 'ended-text');
			await page.type('5');
			assert.equal((await read_page(page)).reply_value, '', 'typed into a closed input');

			const ended = shown.screen;
			await page.press('Tab');
			assert.equal((await read_page(page)).focus, 'restart');
			await page.press('Enter');
			shown = await read_page(page);
			assert.equal(shown.screen, ended, 'the session was dropped without a word');
			assert.equal(shown.focus, 'keep');
			await page.press('Enter');
			shown = await read_page(page);
			assert.equal(shown.screen, ended);
			assert.equal(shown.focus, 'restart');
			await page.press('Enter');
			await page.click_on('#discard');
			shown = await read_page(page);
			assert.equal(shown.screen, menu);
			assert.equal(shown.state, 'waiting');
			assert.equal(shown.focus, 'reply');
			assert.equal(shown.ended_visible, false);
			// A new run: nothing typed before the restart is replayed.
			await page.type_reply('2 10 0.1 2');
			shown = await read_page(page);
			assert.equal(output_of(shown), transcript('replies_on_one_line').output.toString('latin1'));
			assert.equal(shown.state, 'ended');
			// Once saved, "Start again" starts again at once.
			await page.save_session(downloads);
			await page.click_on('#restart');
			assert.equal((await read_page(page)).screen, menu);
		}));

	// People press Enter after a paste, or hold it.
	test('Enter and Space after a paste that ends the session keep it',
		() => session(async (page) => {
			await page.paste(plain_batch(1000));
			const ended = await read_page(page);
			assert.equal(ended.state, 'ended');
			assert.equal(ended.news, `1,000 cases run.\n${normal_end}`);
			for (const key of ['Enter', ' ', 'Enter'])
				await page.press(key);
			const shown = await read_page(page);
			assert.equal(shown.state, 'ended');
			assert.equal(shown.screen, ended.screen);
			assert.equal(shown.focus, 'ended-text', 'the keys reached a button');
			assert.equal(await page.evaluate(() => document.getElementById('discard').hidden), true,
				'the keys pressed "Start again"');
			assert.equal(await page.leave_asks(), true, 'leaving would not ask');
		}));

	// The rows drawn are a few dozen of the session's 15,000.
	test('Ctrl+A and Ctrl+C copy the whole session, drawn or not',
		() => session(async (page) => {
			await page.paste(plain_batch(1000));
			await page.chord('Control', 'a');
			await page.chord('Control', 'c');
			await page.evaluate(() => {
				const box = document.createElement('textarea');
				box.id = 'pasted-here';
				document.body.append(box);
				box.focus();
			});
			// The page hands the copy to the clipboard in the background:
			// until the clipboard has it, a paste gives what it held before.
			let copied;
			for (const given_up = Date.now() + 30000; ;) {
				await page.chord('Control', 'v');
				copied = await page.evaluate(() => {
					const box = document.getElementById('pasted-here');
					const text = box.value;
					box.value = '';
					return {
						text,
						session: tarnvelk.session_text(),
						drawn: document.getElementById('screen').textContent.length,
					};
				});
				if (copied.text === copied.session || Date.now() > given_up)
					break;
				await new Promise((resolve) => setTimeout(resolve, 200));
			}
			assert.ok(copied.drawn < copied.session.length / 100, `${copied.drawn} characters drawn`);
			assert.equal(copied.text, copied.session);
		}));

	test('Ctrl+V pastes into the reply from a button; after the end it says why it read nothing',
		() => session(async (page) => {
			await page.paste('1\n10\n', '#save');
			let shown = await read_page(page);
			assert.deepEqual(echoes_of(shown), ['1\n', '10\n']);
			assert.equal(shown.focus, 'reply');
			await page.paste('1\n2\n', '#screen');
			const ended = await read_page(page);
			assert.equal(ended.state, 'ended');
			await page.paste('1\n10\n1\n', '#ended-text');
			shown = await read_page(page);
			assert.equal(shown.screen, ended.screen);
			assert.match(shown.note, /^The session has ended, so the pasted lines were not read\. Press “Start again”/);
		}));

	test('history holds the lines read, and the newest thousand of them',
		() => session(async (page) => {
			// 400 cases are 1,201 lines, of which the first, the answer 1
			// to the menu, is dropped; the lines after the answer 2 are
			// never read.
			await page.paste(plain_batch(400) + '99\n98\n');
			await page.save_session(downloads);
			await page.click_on('#restart');
			await page.press('ArrowUp');
			assert.equal((await read_page(page)).reply_value, '2');
			const read = pasted_lines(plain_batch(400)).filter((line, i, all) => line !== all[i - 1]);
			// One Up more than the history holds stops at its oldest line.
			assert.notEqual(read.at(-1000), read.at(-1001));
			await page.press('ArrowDown');
			await page.press_times('ArrowUp', 1001);
			assert.equal((await read_page(page)).reply_value, read.at(-1000));
		}));

	test('a long paste shows its progress, and Escape stops it at the question it stood at',
		() => session(async (page) => {
			await page.copy(plain_batch(50000));
			await page.evaluate(() => document.getElementById('reply').focus());
			// Each handing over of lines (64 KB of them) takes
			// 150 ms here, so that the paste lasts seconds in every engine
			// and an Escape from a loaded driver still finds it running; the
			// first progress shown is noted as it is drawn.
			await page.evaluate(() => {
				tarnvelk.slow_down(150);
				window.first_progress = null;
				// The first progress with the lines counted.
				new MutationObserver(() => {
					const progress = document.getElementById('progress').textContent;
					if (first_progress === null && document.documentElement.dataset.busy !== undefined &&
						/ of [\d,]+ lines read/.test(progress))
						first_progress = progress;
				}).observe(document.documentElement, { attributes: true, childList: true, subtree: true, characterData: true });
			});
			const read_before = await page.evaluate(() => tarnvelk.lines_read());
			await page.chord('Control', 'v');
			// A loaded engine may hand the paste to the page a while after
			// the keys: look once the page is busy and shows some of it.
			let busy;
			for (;;) {
				busy = await page.evaluate(() => ({
					busy: first_progress !== null,
					progress: first_progress,
					read: tarnvelk.lines_read(),
				}));
				if (busy.read !== read_before)
					break;
				await new Promise((resolve) => setTimeout(resolve, 20));
			}
			assert.equal(busy.busy, true, 'the paste ran to its end at once');
			await page.press('Escape');
			await page.wait_idle();
			assert.match(busy.progress, /^[\d,]+ cases run, [\d,]+ of 150,001 lines read\. Escape stops\.$/);
			const shown = await read_page(page);
			assert.equal(shown.state, 'waiting');
			const cases = shown.screen.split('rel disp =').length - 1;
			assert.ok(cases > 0 && cases < 50000, `${cases} cases ran`);
			assert.match(shown.news, /[\d,]+ cases run; [\d,]+ lines were not read\.$/);
			assert.equal(shown.news.match(/([\d,]+) cases run/)[1], cases.toLocaleString('en'));
			// The session waits at a question, and the screen shows it; the
			// reply field is described by that question.
			assert.match(shown.screen, /\n (Enter natural frequency \(Hz\)|Enter absolute acceleration \(G\)|Another case\?  1=yes 2=no) \n$/);
			assert.ok(shown.screen.endsWith(shown.drawn), 'the screen does not show the newest rows');
			const question = shown.pieces.at(-1).kind === 'output' ? shown.pieces.at(-1).text : '';
			assert.equal(await page.reply_description(), question.replace(/\s+/g, ' ').trim());
		}));

	// The copy in the browser's storage: a reload, a closed tab or a crash
	// loses nothing.  A kept session that cannot be read is dropped with a
	// note.
	test('a session pasted and then reloaded is offered back, and restored whole',
		() => session(async (page) => {
			await page.paste(plain_batch(1000, { last: '1' }) + '10\n');
			const before = await read_page(page);
			assert.equal((await wait_for_storage(page)).storage, 'kept');
			await page.reload();
			const offered = await offered_after_reload(page, /: 1,000 cases run/);
			assert.equal(offered.storage, 'kept');
			// Every session kept is offered, the newest first: this one.
			assert.match(offered.kept.split('\n')[0],
				/^From .*: 1,000 cases run, the first at 1254\.5 Hz and 0\.147 G, the last at 553\.5 Hz and 30 G\.$/);
			await restore_kept(page, /: 1,000 cases run, the first at 1254\.5 Hz and 0\.147 G, the last at 553\.5 Hz and 30 G\.$/);
			await page.wait_idle();
			const after = await read_page(page);
			assert.equal(after.screen, before.screen);
			assert.deepEqual(after.pieces, before.pieces);
			assert.equal(after.state, 'waiting');
			assert.equal(after.focus, 'reply');
			// The restored session goes on where it stood.
			await page.type_reply('1');
			assert.match((await read_page(page)).news, /rel disp = {2}0\.09777 inch/);
			assert.equal((await wait_for_storage(page)).storage, 'kept');

			await page.evaluate(() => new Promise((resolve) => {
				const request = indexedDB.open('tarnvelk');
				request.onsuccess = () => {
					const done = request.result.transaction('sessions', 'readwrite');
					done.objectStore('sessions').put({ format: 99, began: Date.now() }, 'from-elsewhere');
					done.oncomplete = resolve;
				};
			}));
			await page.reload();
			const damaged = await offered_after_reload(page, /: 1,001 cases run/, { note: true });
			assert.equal(damaged.note, 'A session kept by another version of this page could not be read, and was dropped.');
			assert.match(damaged.kept.split('\n')[0], /^From .*: 1,001 cases run, /);
		}));

	test('pasted lines are entered as if typed one by one, the rest stays in the field',
		() => session(async (page) => {
			await page.paste('1\n10\n1\n1\n1');
			let shown = await read_page(page);
			assert.deepEqual(echoes_of(shown), ['1\n', '10\n', '1\n', '1\n']);
			assert.equal(shown.reply_value, '1');
			await page.press('Enter');
			await page.type_reply('1');
			await page.type_reply('2');
			// The replies of that transcript's first two cases, then 2.
			const ask_frequency = '\n Enter natural frequency (Hz) \n';
			const two_cases = transcript('several_cases_any_answer_but_2_goes_on').output
				.toString('latin1').split(ask_frequency).slice(0, 3).join(ask_frequency);
			shown = await read_page(page);
			assert.equal(output_of(shown), two_cases);
			assert.equal(shown.state, 'ended');
		}));

	// The same lines typed in one page and pasted in another: three and two
	// replies on a line, an unreadable word, an empty line, CR LF and CR.
	// (A tab cannot be typed into a text field; batch.test.mjs pastes them.)
	test('a paste shows each line after the question it answered, as typing does',
		async () => {
			const text = '1\r\n10 1 1\r\n\n500 1\nten\r1\n20Hz\n2\n';
			let by_typing;
			await session(async (page) => {
				for (const line of text.split(/\r\n|\r|\n/).slice(0, -1))
					await page.type_reply(line);
				by_typing = await read_page(page);
			});
			await session(async (page) => {
				// "ten" and "20Hz" do not read as they look, so the paste is
				// shown first; run as it stands, it reads as typed.
				await page.paste_as_it_stands(text);
				const by_pasting = await read_page(page);
				assert.equal(by_pasting.screen, by_typing.screen);
				assert.deepEqual(echoes_of(by_pasting), echoes_of(by_typing));
				assert.equal(by_pasting.state, 'waiting');
				// The replies ran three cases: 10 Hz, 500 Hz and 20 Hz.
				assert.equal(by_pasting.news, by_typing.news + '\nThe lines pasted, run as they stand: 3 cases run. ' +
					'Line 5, “ten”: the program cannot read it, and drops it; 1 more line like it.');
				assert.equal(by_pasting.focus, 'reply');
			});
		});

	test('lines pasted after the answer 2 are never read',
		() => session(async (page) => {
			await page.paste('2 10 0.1\n2\n1\n10\n');
			const shown = await read_page(page);
			assert.deepEqual(echoes_of(shown), ['2 10 0.1\n', '2\n']);
			assert.equal(output_of(shown), transcript('replies_on_one_line').output.toString('latin1'));
			assert.equal(shown.state, 'ended');
			assert.equal(shown.ended_text, normal_end);
		}));

	// A WebDriver screenshot shows only the window, so that is made tall enough.
	test('a session seen in the browser is kept as a screenshot', { skip: via !== 'file' },
		() => session(async (page) => {
			for (const line of ['1', '10', '1', '1', '500 1', '2'])
				await page.type_reply(line);
			await page.save_screenshot(`browser_session-${engine}.png`);
		}, { width: 760, height: 1040 }));

	// Where the latest piece of the screen's text stands, in CSS pixels.
	const place_of = (page, text) => page.evaluate((text) => {
		const walker = document.createTreeWalker(document.getElementById('screen'), NodeFilter.SHOW_TEXT);
		let node = null;
		while (walker.nextNode())
			if (walker.currentNode.data.includes(text))
				node = walker.currentNode;
		const at = node.data.lastIndexOf(text);
		const range = document.createRange();
		range.setStart(node, at);
		range.setEnd(node, at + text.length);
		const box = range.getBoundingClientRect();
		return { x: box.x, y: box.y + box.height / 2, right: box.right };
	}, text);

	test('selecting a result with the mouse and copying it leaves the next reply its way',
		() => session(async (page) => {
			await page.type_reply('1 10 1');
			const from = await place_of(page, 'rel disp');
			const to = await place_of(page, 'inch');
			await page.drag({ x: from.x + 1, y: from.y }, { x: to.right - 1, y: to.y });
			let shown = await page.evaluate(() => ({
				selected: document.getSelection().toString(),
				focus: document.activeElement.id,
			}));
			assert.equal(shown.selected, 'rel disp =  0.09777 inch');
			await page.chord('Control', 'c');
			await page.type_reply('2');
			shown = await read_page(page);
			assert.equal(echoes_of(shown).at(-1), '2\n');
			assert.equal(shown.state, 'ended');
		}));

	test('a click outside the reply, or keys on a button, still type the reply',
		() => session(async (page) => {
			const heading = await page.evaluate(() => {
				const box = document.querySelector('h1').getBoundingClientRect();
				return { x: box.x + 5, y: box.y + box.height / 2 };
			});
			await page.click(heading);
			assert.equal((await read_page(page)).focus, 'reply');
			await page.type('15');
			// Backspace first of all, while the focus is on a button.
			await page.evaluate(() => document.getElementById('save').focus());
			await page.press('Backspace');
			let shown = await read_page(page);
			assert.equal(shown.focus, 'reply');
			assert.equal(shown.reply_value, '1');
			await page.evaluate(() => document.getElementById('save').focus());
			await page.type('0');
			shown = await read_page(page);
			assert.equal(shown.focus, 'reply');
			assert.equal(shown.reply_value, '10');
			await page.evaluate(() => document.activeElement.blur());
			await page.press('Enter');
			shown = await read_page(page);
			assert.equal(shown.pieces[1].text, '10\n');
			assert.equal(shown.news, '\n Enter natural frequency (Hz) \n');
		}));

	// Enter (or a click) on "Save session" saves and leaves the reply
	// being typed as it was, with the focus back on it.
	test('Enter on the focused "Save session" saves, and does not enter the reply',
		() => session(async (page) => {
			await page.evaluate(() => {
				window.saves = 0;
				document.getElementById('save').addEventListener('click', () => saves++);
			});
			await page.type_reply('1');
			await page.type('10');
			await page.press('Tab');
			assert.equal((await read_page(page)).focus, 'save');
			await page.save_file(downloads, () => page.press('Enter'), /^tarnvelk-session-.*\.txt$/);
			let shown = await read_page(page);
			assert.equal(await page.evaluate(() => saves), 1);
			assert.deepEqual(echoes_of(shown), ['1\n']);
			assert.equal(shown.reply_value, '10');
			assert.equal(shown.focus, 'reply');
			await page.press('Enter');
			shown = await read_page(page);
			assert.deepEqual(echoes_of(shown), ['1\n', '10\n']);
			assert.equal(await page.evaluate(() => saves), 1);
		}));

	test('Up and Down recall earlier replies, which can be edited before Enter',
		() => session(async (page) => {
			// An empty line is entered, and not remembered.
			await page.type_reply('1');
			await page.type_reply('');
			await page.type_reply('10');
			await page.type('x');
			const steps = [
				['ArrowUp', '10'], ['ArrowUp', '1'], ['ArrowUp', '1'],
				['ArrowDown', '10'], ['ArrowDown', 'x'], ['ArrowDown', 'x'], ['ArrowUp', '10'],
			];
			for (const [key, value] of steps) {
				await page.press(key);
				assert.equal((await read_page(page)).reply_value, value, `after ${key}`);
			}
			await page.press('Backspace');
			await page.type('5');
			await page.press('Enter');
			// 15 G at 10 Hz is 15 times 0.0977749 inch.
			const shown = await read_page(page);
			assert.equal(echoes_of(shown).at(-1), '15\n');
			assert.match(shown.news, /rel disp = {4}1\.467 inch/);
			await page.press('ArrowUp');
			assert.equal((await read_page(page)).reply_value, '15');
		}));

	// A reload or a closed tab would lose the replies on the screen.
	test('leaving asks first while replies are unsaved, not at a fresh start',
		() => session(async (page) => {
			assert.equal(await page.leave_asks(), false, 'asked at a fresh start');
			await page.type_reply('1 10 1');
			assert.equal(await page.leave_asks(), true, 'did not ask with replies typed');
			assert.deepEqual(echoes_of(await read_page(page)), ['1 10 1\n'], 'the session was lost');
			await page.type_reply('2');
			assert.equal(await page.leave_asks(), true, 'did not ask once the session had ended');
			await page.click_on('#restart');
			await page.click_on('#discard');
			assert.equal(await page.leave_asks(), false, 'asked after "Start again"');
		}));

	test('leaving does not ask once "Save session" has saved the replies',
		() => session(async (page) => {
			await page.type_reply('1 10 1');
			await page.press('Tab');
			await page.save_file(downloads, () => page.press('Enter'), /^tarnvelk-session-.*\.txt$/);
			assert.equal(await page.leave_asks(), false);
		}));

	// WebKitGTK's browser keeps its window wider than 447 px.
	test('the reply field stays in view when the window is narrowed and widened again',
		() => session(async (page) => {
			await page.paste(plain_batch(10, { last: '1' }));
			for (const width of [engine === 'webkit' ? 460 : 390, 760]) {
				await page.resize({ width, height: 800 });
				const at = await page.evaluate(() => {
					const box = document.getElementById('reply').getBoundingClientRect();
					return { top: box.top, bottom: box.bottom, height: innerHeight };
				});
				assert.ok(at.top >= 0 && at.bottom <= at.height,
					`${width} px wide: the reply field spans ${at.top} to ${at.bottom} px of ${at.height}`);
			}
		}, { width: 760, height: 800 }));

	test('the reply field is described by the question it answers',
		() => session(async (page) => {
			const collapsed = (text) => text.replace(/\s+/g, ' ').trim();
			assert.equal(await page.reply_description(), collapsed(menu));
			const ask_frequency = 'Enter natural frequency (Hz)';
			for (const [line, question] of [
				['1', ask_frequency],
				['ten', ask_frequency],
				['', ask_frequency],
				['10', 'Enter absolute acceleration (G)'],
				['1', 'rel disp = 0.09777 inch abs accel = 1 G Another case? 1=yes 2=no'],
			]) {
				await page.type_reply(line);
				assert.equal(await page.reply_description(), question, `after ${JSON.stringify(line)}`);
			}
		}));
});
