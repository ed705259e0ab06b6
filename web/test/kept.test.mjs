// SPDX-License-Identifier: MIT
// The copies of sessions that tarnvelk.html keeps in the browser, in the
// engine TARNVELK_ENGINE names, opened from disk: across tabs, restores,
// saves and crashes no session is lost, and none is offered, changed or
// dropped by a tab other than the one it is open in.  Each test begins
// with every copy an earlier one left discarded.
import assert from 'node:assert/strict';
import http from 'node:http';
import { rmSync } from 'node:fs';
import { describe, test } from 'node:test';
import { plain_batch } from './batch.mjs';
import { engine, file_url, launch, shared_browser, temporary_folder } from './browser.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the page offers of the sessions kept, one text each; [] while it
// offers none.  (An offer of one session without a list, as the page's
// first version made, is one text too, so that a test of a fault fails on
// that page where the fault is.)
const offer_of = (page) => page.evaluate(() => document.getElementById('kept').hidden ? []
	: document.querySelector('#kept li') === null ? [document.getElementById('kept').textContent]
		: Array.from(document.querySelectorAll('#kept li span'), (item) => item.textContent));

// The offer once it holds a session that matches, as a page offers a
// session as soon as the tab it was open in lets go of it; else after 30 s
// what it holds.
async function offered(page, wanted) {
	let offer = [];
	for (const given_up = Date.now() + 30000; Date.now() < given_up; await pause(50)) {
		offer = await offer_of(page);
		if (offer.some((text) => wanted.test(text)))
			return offer;
	}
	assert.fail(`no session offered matches ${wanted}: ${JSON.stringify(offer)}`);
}

// The page once it has looked through the copies kept, given time to hear
// from every other tab.
async function looked(page) {
	while (await page.evaluate(() => !['kept', 'refused'].includes(document.documentElement.dataset.storage)))
		await pause(20);
	await pause(1000);
}

// Clicks a button of the session offered that matches.  The page draws
// the offer anew whenever it hears of another session, so the button is
// found and its place taken in one step.
async function click_offered(page, wanted, button) {
	const at = await page.evaluate((source, flags, button) => {
		const item = Array.from(document.querySelectorAll('#kept li'))
			.find((li) => new RegExp(source, flags).test(li.querySelector('span').textContent)) ??
			document.getElementById('kept');
		const found = Array.from(item.querySelectorAll('button')).find((b) => b.textContent.startsWith(button));
		found.scrollIntoView({ block: 'center' });
		const box = found.getBoundingClientRect();
		return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
	}, wanted.source, wanted.flags, button);
	await page.click(at);
	await page.wait_idle();
}

const state_of = (page) => page.evaluate(() => ({
	text: typeof tarnvelk === 'object' ? tarnvelk.session_text() : session_text(),
	lines: typeof tarnvelk === 'object' ? tarnvelk.lines_read() : lines_read,
	state: document.documentElement.dataset.state,
	storage: document.documentElement.dataset.storage,
	note: document.getElementById('note').hidden ? '' : document.getElementById('note').textContent,
	asked: !document.getElementById('discard').hidden,
	focus: document.activeElement.id,
}));

describe(`tarnvelk.html in ${engine}, sessions kept`, () => {
	const shared = shared_browser();

	// A page with no copy offered: those earlier tests left are discarded.
	async function fresh_page(on = shared.browser) {
		const page = await on.open(file_url);
		await looked(page);
		while ((await offer_of(page)).length > 0) {
			await page.evaluate(() => Array.from(document.querySelectorAll('#kept button'))
				.find((b) => b.textContent.startsWith('Discard') && b.checkVisibility())?.click());
			await pause(100);
		}
		return page;
	}

	test('a session open in one tab is never offered in another, nor dropped by it', async () => {
		const a = await fresh_page();
		await a.paste('1\n10 1 1\n500 1 1\n20 0.5 1\n');
		await a.type('70');
		// The page opened again, as a second double-click on the file does.
		const b = await shared.browser.open(file_url);
		await looked(b);
		assert.deepEqual(await offer_of(b), [], 'the session open in the first tab was offered');
		await b.type_reply('2 10 0.1');
		// The first tab goes on, and is closed.
		await a.front();
		await a.press('Enter');
		await a.type_reply('1');
		const shown = (await state_of(a)).text;
		await a.close();
		// Now the second tab offers it, whole, as no tab has it open.
		assert.match((await offered(b, /4 cases run/)).join('\n'), /4 cases run, the first at 10 Hz and 1 G, the last at 70 Hz and 1 G\./);
		// A third tab does not offer it while the second does...
		const c = await shared.browser.open(file_url);
		await looked(c);
		assert.ok(!(await offer_of(c)).some((text) => /4 cases run/.test(text)), 'two tabs offer one session');
		// ...and offers it once the second is closed, to restore it whole.
		await b.close();
		await c.front();
		await offered(c, /4 cases run/);
		await click_offered(c, /4 cases run/, 'Restore');
		assert.equal((await state_of(c)).text, shown);
		await c.check();
		await c.close();
	});

	// Where the browser has no Web Locks, the tabs ask one another over a
	// BroadcastChannel.  Here a tab does not wait for another to let go: a
	// tab opened later offers the session.
	test('without Web Locks too, a session open in one tab is not offered in another',
		{ skip: engine === 'webkit' && 'WebDriver gives no way to take Web Locks away before the page runs' }, async () => {
			const lockless = await launch({ no_web_locks: true });
			try {
				const a = await fresh_page(lockless);
				assert.equal(await a.evaluate(() => typeof navigator.locks), 'undefined');
				await a.type_reply('1 10 1');
				const b = await lockless.open(file_url);
				await looked(b);
				assert.deepEqual(await offer_of(b), [], 'the session open in the first tab was offered');
				await a.close();
				await b.close();
				const c = await lockless.open(file_url);
				await offered(c, /1 case run, at 10 Hz and 1 G\.$/);
				await c.check();
			} finally {
				await lockless.close();
			}
		});

	test('"Restore" over replies not saved asks first, as "Start again" does', async () => {
		const first = await fresh_page();
		await first.type_reply('1 10 1');
		const kept = (await state_of(first)).text;
		await first.close();
		// The one session offered, as the earlier ones were discarded.
		const page = await shared.browser.open(file_url);
		await offered(page, /./);
		await page.type_reply('2 10 0.1');
		const typed = (await state_of(page)).text;
		await click_offered(page, /./, 'Restore');
		let shown = await state_of(page);
		assert.equal(shown.text, typed, 'the replies on the screen were dropped without a word');
		assert.equal(shown.asked, true);
		assert.equal(shown.focus, 'keep');
		assert.equal(await page.evaluate(() => document.getElementById('discard').textContent), 'Discard them and restore the one kept');
		await page.click_on('#keep');
		assert.equal((await state_of(page)).text, typed);
		// Asked again, the replies are let go, and the session kept is back.
		await click_offered(page, /./, 'Restore');
		await page.click_on('#discard');
		await page.wait_idle();
		shown = await state_of(page);
		assert.equal(shown.text, kept);
		assert.equal(shown.focus, 'reply');
		await page.check();
		await page.close();
	});

	// A download the page cannot know of, whether the browser refused it or
	// the user cancelled it; the copy stays, and is offered again.  Chromium
	// can be told to refuse downloads; there the page is made to download by
	// taking away the save dialogue it would use.
	test('a download refused is not taken for a save: the copy stays, and is offered again',
		{ skip: engine !== 'chromium' && 'Chromium alone is told here to refuse downloads' }, async () => {
			const refusing = await launch({ refuse_downloads: true });
			try {
				const page = await fresh_page(refusing);
				await page.evaluate(() => { delete window.showSaveFilePicker; });
				await page.type_reply('1 10 1');
				await page.click_on('#save');
				assert.match((await state_of(page)).note, /^The session was given to the browser to download as “tarnvelk-session-.*\.txt”\. The page cannot tell whether the file was written, so this browser keeps its own copy of the session/);
				await page.reload();
				await offered(page, /1 case run, at 10 Hz and 1 G\. It was given as a download, which the page cannot tell was saved\.$/);
				await page.check();
			} finally {
				await refusing.close();
			}
		});

	test('a save the page knows was written is not offered again; one cancelled is', async () => {
		const page = await fresh_page();
		await page.type_reply('1 10 1');
		if (engine === 'chromium') {
			// The save dialogue cancelled, then a file written.
			await page.evaluate(() => {
				window.picker = window.showSaveFilePicker;
				window.showSaveFilePicker = () => Promise.reject(new DOMException('The user aborted a request.', 'AbortError'));
			});
			await page.click_on('#save');
			assert.equal((await state_of(page)).note, 'The session was not saved.');
			assert.equal(await page.leave_asks(), true, 'a save cancelled counts as saved');
			await page.evaluate(() => { window.showSaveFilePicker = window.picker; });
			await page.save_session(shared.downloads);
			await page.reload();
			await looked(page);
			assert.deepEqual(await offer_of(page), []);
		} else {
			// A download, which the page cannot know was written.
			await page.save_session(shared.downloads);
			await page.reload();
			await offered(page, /1 case run, at 10 Hz and 1 G\. It was given as a download/);
		}
		await page.check();
		await page.close();
	});

	// The page stops itself the instant the screen shows the last line's
	// output: a synchronous request, which the test answers by killing the
	// browser, and then opens the page again with the same profile.  The
	// copy must hold all that was shown.
	test('a browser killed right after an Enter loses nothing it showed', {
		skip: engine === 'webkit' && 'WebKitGTK\'s automation ends with its page\'s process, and keeps no storage from one launch to the next',
	}, async () => {
		const profile = temporary_folder();
		let shown = null;
		let crashing = await launch({ profile, downloads: shared.downloads });
		const server = http.createServer((request, response) => {
			let body = '';
			request.setEncoding('utf8');
			request.on('data', (piece) => { body += piece; });
			request.on('end', async () => {
				shown = body;
				await crashing.kill();
				response.destroy();
			});
		});
		await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
		try {
			let page = await fresh_page(crashing);
			for (const line of ['1', '10', '1', '1', '500', '1', '1'])
				await page.type_reply(line);
			await page.evaluate((port) => {
				const screen = document.getElementById('screen');
				const before = screen.textContent;
				const watch = new MutationObserver(() => {
					if (screen.textContent === before)
						return;
					watch.disconnect();
					const stop = new XMLHttpRequest();
					stop.open('POST', `http://127.0.0.1:${port}/shown`, false);
					stop.send(typeof tarnvelk === 'object' ? tarnvelk.session_text() : session_text());
				});
				watch.observe(screen, { childList: true, subtree: true, characterData: true });
			}, server.address().port);
			await page.type('20');
			page.press('Enter').catch(() => {});
			while (shown === null)
				await pause(20);
			assert.match(shown, /\n20\n\n Enter absolute acceleration \(G\) \n$/);
			await crashing.close().catch(() => {});
			crashing = await launch({ profile, downloads: shared.downloads });
			page = await crashing.open(file_url);
			const offer = await offered(page, /./);
			await click_offered(page, /./, 'Restore');
			const restored = await state_of(page);
			assert.equal(restored.text, shown);
			assert.equal(restored.lines, 8);
			assert.match(offer[0], /2 cases run, the first at 10 Hz and 1 G, the last at 500 Hz and 1 G\.$/);
			await page.check();
		} finally {
			server.close();
			await crashing.close().catch(() => {});
			rmSync(profile, { recursive: true, force: true });
		}
	});

	test('a tab closed in the middle of a paste: the offer says how far it was read, and a restore stops there', async () => {
		const page = await fresh_page();
		await page.evaluate(() => tarnvelk.slow_down(100));
		await page.copy(plain_batch(100000));
		await page.evaluate(() => document.getElementById('reply').focus());
		await page.chord('Control', 'v');
		while (await page.evaluate(() => tarnvelk.lines_read()) < 3000)
			await pause(20);
		await page.close();
		const other = await shared.browser.open(file_url);
		const offer = await offered(other, /; cut short, [\d,]+ of 300,001 lines read\.$/);
		const read = Number(offer.join('\n').match(/cut short, ([\d,]+) of 300,001/)[1].replaceAll(',', ''));
		assert.ok(read >= 3000 && read < 300001, `${read} lines read`);
		await click_offered(other, /cut short/, 'Restore');
		const restored = await state_of(other);
		assert.equal(restored.lines, read);
		assert.equal(restored.state, 'waiting');
		assert.equal(restored.note, `This session was cut short: ${read.toLocaleString('en')} of the 300,001 lines given had been read, and those are read again.`);
		await other.check();
		await other.close();
	});

	// Each page is given its batch as text dropped on it, which it reads as
	// a paste, the two within moments of each other; the clipboard itself is
	// tested elsewhere.  Each handing over of lines takes 400 ms, so that
	// the pastes overlap.
	test('two tabs pasting at once each keep their own session, whole', async () => {
		const a = await fresh_page();
		const b = await shared.browser.open(file_url);
		const batches = [plain_batch(20000, { last: '1', seed: 7 }), plain_batch(30000, { last: '1', seed: 8 })];
		for (const page of [a, b])
			await page.evaluate(() => tarnvelk.slow_down(400));
		for (const [i, page] of [a, b].entries()) {
			await page.front();
			await page.evaluate((text) => {
				const data = new DataTransfer();
				data.setData('text/plain', text);
				document.getElementById('screen').dispatchEvent(
					new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
			}, batches[i]);
		}
		assert.equal(await a.evaluate(() => tarnvelk.idle()), false, 'the first paste had ended before the second began');
		await b.wait_idle();
		await a.front();
		await a.wait_idle();
		const texts = [(await state_of(a)).text, (await state_of(b)).text];
		await a.close();
		await b.close();
		const page = await shared.browser.open(file_url);
		await offered(page, /20,000 cases run/);
		await offered(page, /30,000 cases run/);
		await page.save_screenshot(`kept_sessions-${engine}.png`);
		// Each is discarded or restored on its own.
		await click_offered(page, /30,000 cases run/, 'Discard');
		assert.equal((await offer_of(page)).length, 1);
		await click_offered(page, /20,000 cases run/, 'Restore');
		assert.equal((await state_of(page)).text, texts[0]);
		assert.deepEqual(await offer_of(page), []);
		await page.check();
		await page.close();
	});

	test('storage full or refused mid-session: the page says it cannot keep a copy, and the session goes on', async () => {
		const page = await fresh_page();
		await page.type_reply('1 10 1');
		await page.evaluate(() => {
			IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
		});
		await page.type_reply('1');
		await page.type_reply('20 4');
		const shown = await state_of(page);
		assert.match(shown.note, /^The page can no longer keep a copy of the session in this browser \(its storage is full or was refused\)/);
		assert.equal(shown.storage, 'refused');
		// 4 G at 20 Hz is 386 × 4 / (2π × 20)² inch.
		assert.match(shown.text, /rel disp = {2}0\.09777 inch\n abs accel = {8}4 G\n\n\n Another case\?  1=yes 2=no \n$/);
		assert.equal(await page.leave_asks(), true);
		await page.check();
		await page.close();
		// What the copy held before it failed is there still.
		const other = await shared.browser.open(file_url);
		await offered(other, /1 case run, at 10 Hz and 1 G\.$/);
		await other.close();
	});

	test('a copy kept by the page\'s earlier version is dropped with a short note', async () => {
		const page = await fresh_page();
		// The first version's storage: a database of version 1 with a record
		// of its own form, which the page lets go of for the test to make.
		await page.evaluate(async () => {
			await new Promise((resolve) => {
				const deleting = indexedDB.deleteDatabase('tarnvelk');
				deleting.onsuccess = deleting.onerror = resolve;
			});
			await new Promise((resolve) => {
				const request = indexedDB.open('tarnvelk', 1);
				request.onupgradeneeded = () => {
					request.result.createObjectStore('sessions').put({ format: 1, began: Date.now(), records: 1, lines: 2, saved: false }, 'old');
					request.result.createObjectStore('lines').put('1\n10', 'old/0');
				};
				request.onsuccess = () => {
					request.result.close();
					resolve();
				};
			});
		});
		await page.reload();
		await looked(page);
		assert.equal((await state_of(page)).note, 'A session kept by another version of this page could not be read, and was dropped.');
		assert.deepEqual(await offer_of(page), []);
		await page.type_reply('1 10 1');
		assert.equal((await state_of(page)).storage, 'kept');
		await page.check();
		await page.close();
	});

	// 50,001 lines of 1,000 characters, as a report's columns padded with
	// spaces: 16,667 cases.
	test('a paste of 50 MB is read whole, kept, and restored', async () => {
		const page = await fresh_page();
		const lines = ['1'];
		for (let i = 1; i <= 50000; i++)
			lines.push((i % 3 === 1 ? `${10 + i % 1990}.5` : i % 3 === 2 ? '2.25' : '1').padEnd(999, ' '));
		const text = lines.join('\n') + '\n';
		assert.ok(text.length >= 50e6);
		await page.paste(text);
		const pasted = await state_of(page);
		assert.equal(pasted.lines, 50001);
		assert.equal(await page.evaluate(() => tarnvelk.count_in_session('rel disp =')), 16667);
		await page.reload();
		await offered(page, /16,667 cases run/);
		await click_offered(page, /16,667 cases run/, 'Restore');
		assert.equal((await state_of(page)).text, pasted.text);
		await page.check();
		await page.close();
	});

	// The offer writes the date as the reader's language has it.
	test('the offer gives the date and time in the reader\'s own way',
		{ skip: engine !== 'chromium' && 'Chromium alone is given a language here' }, async () => {
			const german = await launch({ lang: 'de-DE' });
			try {
				const page = await fresh_page(german);
				await page.type_reply('1 10 1');
				await page.reload();
				const offer = await offered(page, /1 case run/);
				assert.match(offer[0], /^From \d\d\.\d\d\.\d{4}, \d\d:\d\d: 1 case run, at 10 Hz and 1 G\.$/);
			} finally {
				await german.close();
			}
		});
});
