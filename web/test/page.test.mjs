// SPDX-License-Identifier: MIT
// tarnvelk.html used as a person uses it, with the keyboard and the mouse,
// in the engine TARNVELK_ENGINE names: opened from disk (TARNVELK_VIA=file)
// or from a web server (TARNVELK_VIA=http), its screen must show what the
// console program writes for the same replies, the golden transcripts'
// output, and the focus must stay where the next reply goes.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engine, file_url, launch, serve_page, transcript } from './browser.mjs';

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

// What the screen holds, piece by piece, and the rest of the page's state.
function read_page(page) {
	return page.evaluate(() => ({
		pieces: Array.from(document.querySelectorAll('#screen > span'),
			(span) => ({ kind: span.className, text: span.textContent })),
		screen: document.getElementById('screen').textContent,
		state: document.documentElement.dataset.state,
		focus: document.activeElement.id,
		reply_disabled: document.getElementById('reply').disabled,
		reply_value: document.getElementById('reply').value,
		news: document.getElementById('news').textContent,
		ended_visible: document.getElementById('ended-text').checkVisibility(),
		ended_text: document.getElementById('ended-text').textContent,
	}));
}

const output_of = (shown) =>
	shown.pieces.filter((p) => p.kind === 'output').map((p) => p.text).join('');

const via = process.env.TARNVELK_VIA ?? 'file';

describe(`tarnvelk.html in ${engine}, opened through ${via}`, () => {
	let browser;
	let server;
	let url;

	before(async () => {
		browser = await launch();
		if (via === 'http') {
			server = await serve_page();
			url = server.url;
		} else {
			url = file_url;
		}
	});

	after(async () => {
		await browser?.close();
		if (server) {
			await server.close();
			assert.ok(server.asked.every((asked) => asked === '/tarnvelk.html'),
				`the page asked the server for ${server.asked.join(' ')}`);
		}
	});

	async function session(body, size) {
		const page = await browser.open(url, size);
		try {
			await body(page);
			await page.check();
		} finally {
			await page.close();
		}
	}

	for (const { name, ends } of typed_sessions) {
		test(`typed session ${name}`, () => session(async (page) => {
			const t = transcript(name);
			const lines = typed_lines(t.input);
			for (const [i, line] of lines.entries()) {
				const last = i === lines.length - 1;
				assert.equal((await read_page(page)).state, 'waiting',
					`ended before reply ${i + 1}`);
				await page.type_reply(line);
				const shown = await read_page(page);
				// A screen reader hears only what this reply brought.
				const latest = shown.pieces[shown.pieces.length - 1].text;
				if (shown.state === 'waiting')
					assert.equal(shown.news, latest);
				else
					assert.equal(shown.news, (latest && latest + '\n') + shown.ended_text);
				if (!last) {
					assert.equal(shown.state, 'waiting');
					assert.equal(shown.focus, 'reply');
				}
			}
			const shown = await read_page(page);
			assert.equal(output_of(shown), t.output.toString('latin1'));
			// The console's picture: output, then each line as typed.
			assert.deepEqual(shown.pieces.map((p) => p.kind),
				['output', ...lines.flatMap(() => ['echo', 'output'])]);
			assert.deepEqual(shown.pieces.filter((p) => p.kind === 'echo').map((p) => p.text),
				lines.map((line) => line + '\n'));
			assert.equal(shown.state, ends ? 'ended' : 'waiting');
			assert.equal(shown.reply_disabled, ends);
			assert.equal(shown.ended_visible, ends);
			assert.equal(shown.focus, ends ? 'restart' : 'reply');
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

	test('the end closes the input and says so; Enter on the button starts again',
		() => session(async (page) => {
			await page.type_reply('1 10 1');
			await page.type_reply('2');
			let shown = await read_page(page);
			assert.equal(shown.state, 'ended');
			assert.equal(shown.ended_text, 'The program has ended (exit status 1).');
			assert.equal(shown.news, 'The program has ended (exit status 1).');
			assert.equal(shown.reply_disabled, true);
			assert.equal(shown.focus, 'restart');
			await page.type('5');
			assert.equal((await read_page(page)).reply_value, '', 'typed into a closed input');

			await page.press('Enter');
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
		}));

	// Copied from a text box the test adds, and pasted with the keyboard.
	test('pasted lines are entered one by one, the rest stays in the field',
		() => session(async (page) => {
			await page.evaluate(() => {
				const copied = document.createElement('textarea');
				copied.id = 'copied';
				copied.value = '1\n10\n1\n1\n1';
				document.body.append(copied);
				copied.select();
			});
			await page.chord('Control', 'c');
			await page.evaluate(() => {
				document.getElementById('copied').remove();
				document.getElementById('reply').focus();
			});
			await page.chord('Control', 'v');
			let shown = await read_page(page);
			assert.deepEqual(shown.pieces.filter((p) => p.kind === 'echo').map((p) => p.text),
				['1\n', '10\n', '1\n', '1\n']);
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

	// A WebDriver screenshot shows only the window, so that is made tall enough.
	test('a session seen in the browser is kept as a screenshot', { skip: via !== 'file' },
		() => session(async (page) => {
			for (const line of ['1', '10', '1', '1', '500 1', '2'])
				await page.type_reply(line);
			await page.save_screenshot(`browser_session-${engine}.png`);
		}, { width: 760, height: 1040 }));

	// Where the latest piece of the screen's text stands, in CSS pixels.
	const place_of = (page, text) => page.evaluate((text) => {
		const span = Array.from(document.querySelectorAll('#screen > span'))
			.findLast((s) => s.textContent.includes(text));
		const at = span.textContent.lastIndexOf(text);
		const range = document.createRange();
		range.setStart(span.firstChild, at);
		range.setEnd(span.firstChild, at + text.length);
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
			assert.equal(shown.pieces.at(-2).text, '2\n');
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
			await page.evaluate(() => document.getElementById('save').focus());
			await page.type('1');
			await page.press('Backspace');
			await page.type('2');
			let shown = await read_page(page);
			assert.equal(shown.focus, 'reply');
			assert.equal(shown.reply_value, '2');
			await page.evaluate(() => document.activeElement.blur());
			await page.press('Enter');
			shown = await read_page(page);
			assert.equal(shown.pieces[1].text, '2\n');
			assert.equal(shown.news, '\n Enter natural frequency (Hz) \n');
		}));

	test('Up and Down recall earlier replies, which can be edited before Enter',
		() => session(async (page) => {
			await page.type_reply('1');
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
			assert.equal(shown.pieces.at(-2).text, '15\n');
			assert.match(shown.news, /rel disp = {4}1\.467 inch/);
			await page.press('ArrowUp');
			assert.equal((await read_page(page)).reply_value, '15');
		}));
});
