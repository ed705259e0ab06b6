// SPDX-License-Identifier: MIT
// tarnvelk.html as an engineer's working tool, opened from disk in the
// engine TARNVELK_ENGINE names: batches copied with Ctrl+C and pasted with
// Ctrl+V, of the size and form real ones have, and text that is no batch
// at all.  The screen must be what a console shows when the same lines are
// typed into the native program, and "Save session" must give its bytes;
// text with words the program does not read whole is shown first, and
// here run as it stands.
// Where the expected text is too long to keep, its SHA-256 is kept:
// digests.txt from console_transcript.mjs, and the batch digests that
// every build of the program is held to.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { awkward_batch, pasted_lines, plain_batch, random_text } from './batch.mjs';
import { artefact_dir, engine, shared_browser, transcript, transcript_dir } from './browser.mjs';

const sha256 = (text) => createHash('sha256').update(text, 'utf8').digest('hex');

function read_digests(file) {
	const digests = new Map();
	for (const line of readFileSync(file, 'utf8').split('\n'))
		if (/^[^#\s]+ [0-9a-f]{64}$/.test(line))
			digests.set(...line.split(' '));
	return digests;
}

const console_digests = read_digests(new URL('digests.txt', import.meta.url));
const tests_dir = path.dirname(transcript_dir);
const batch_digests = read_digests(path.join(tests_dir, 'batch_digests.txt'));

const menu = transcript('end_of_input_at_menu').output.toString('latin1');
const ask_frequency = '\n Enter natural frequency (Hz) \n';
// The replies 1 10 1 2, and what they bring after the frequency question.
const one_case = transcript('disp_from_accel_one_case').output.toString('latin1');
const one_case_rest = one_case.slice(menu.length + ask_frequency.length);
const normal_end = 'The session has ended normally (exit status 1).';

// The session's text, the program's output alone (the text outside the
// lines entered) and those lines, and the rest of the page's state.
function read_screen() {
	let output = '';
	const echoes = [];
	for (const { text, typed } of tarnvelk.session_pieces()) {
		if (typed)
			echoes.push(text);
		else
			output += text;
	}
	return {
		screen: tarnvelk.session_text(),
		output,
		echoes,
		state: document.documentElement.dataset.state,
		ended_text: document.getElementById('ended-text').textContent,
		focus: document.activeElement.id,
		reply_value: document.getElementById('reply').value,
	};
}

// Long texts differ where their first differing line says.
function assert_same_text(actual, expected, what) {
	if (actual === expected)
		return;
	const a = actual.split('\n');
	const e = expected.split('\n');
	let line = 0;
	while (a[line] === e[line])
		line++;
	assert.fail(`${what}: line ${line + 1} is ${JSON.stringify(a[line]?.slice(0, 200))}, `
		+ `expected ${JSON.stringify(e[line]?.slice(0, 200))} (${actual.length} characters, `
		+ `expected ${expected.length})`);
}

describe(`tarnvelk.html in ${engine}, pasted batches`, () => {
	const shared = shared_browser();
	const { session } = shared;

	// A screen that is not the console's is kept beside the build, with the
	// command that shows the difference.
	function assert_console_transcript(screen, name) {
		if (sha256(screen) === console_digests.get(name))
			return;
		const kept = path.join(artefact_dir, `paste-${name}-${engine}.txt`);
		writeFileSync(kept, screen);
		assert.fail(`the screen is not the console's transcript of ${name}; compare with\n`
			+ `  node web/test/console_transcript.mjs build/program/tarnvelk ${name} | cmp - ${kept}`);
	}

	test('1,000 cases with awkward lines show as a console shows them, and are saved so',
		() => session(async (page) => {
			await page.paste_as_it_stands(awkward_batch(1000));
			const shown = await page.evaluate(read_screen);
			assert_console_transcript(shown.screen, 'awkward-1000');
			// The batch ends with the answer 2 and three lines never read.
			assert.equal(shown.state, 'ended');
			assert.equal(shown.ended_text, normal_end);
			assert.equal(shown.echoes.at(-1), '2\n');
			const saved = await page.save_session(shared.downloads);
			assert_same_text(saved.toString('utf8'), shown.screen, 'the saved session');
		}));

	test('20,000 cases give the bytes every build gives, and the page goes on',
		() => session(async (page) => {
			const made = spawnSync('python3', [path.join(tests_dir, 'make_batch.py'), '1', '20000', '1'],
				{ encoding: 'utf8', maxBuffer: 1 << 26 });
			assert.equal(made.status, 0, made.stderr);
			await page.paste(made.stdout);
			const shown = await page.evaluate(read_screen);
			assert.equal(createHash('sha256').update(shown.output, 'latin1').digest('hex'),
				batch_digests.get('1'), 'the output differs from every other build\'s');
			assert.deepEqual(shown.echoes, pasted_lines(made.stdout).map((line) => line + '\n'));
			assert.equal(shown.state, 'ended');
			const saved = await page.save_session(shared.downloads);
			assert_same_text(saved.toString('utf8'), shown.screen, 'the saved session');
			// The page goes on: from "Save session" to "Start again", then a case.
			await page.press('Tab');
			assert.equal((await page.evaluate(read_screen)).focus, 'restart');
			await page.press('Enter');
			await page.type_reply('1 10 1 2');
			const again = await page.evaluate(read_screen);
			assert.equal(again.screen, menu + '1 10 1 2\n' + one_case.slice(menu.length));
		}));

	// Each case takes some 290 px of screen: 120,000 cases are past the
	// tallest element any engine lays out (Firefox's 17.9 million px,
	// Chromium's and WebKit's 33.5 million), where the scroll bar stands for
	// rows in proportion.
	test('120,000 cases: the screen reaches the last line and the first, with a few nodes',
		() => session(async (page) => {
			await page.paste(plain_batch(120000, { last: '1' }));
			const view = () => page.evaluate(() => {
				const screen = document.getElementById('screen');
				const box = screen.getBoundingClientRect();
				const reply = document.getElementById('reply').getBoundingClientRect();
				const rows = document.getElementById('rows');
				const range = document.createRange();
				range.selectNodeContents(rows);
				const text = range.getClientRects();
				const walker = document.createTreeWalker(document, NodeFilter.SHOW_ALL);
				let nodes = 1;
				while (walker.nextNode())
					nodes++;
				const session = tarnvelk.session_text();
				return {
					drawn: rows.textContent,
					session_start: session.slice(0, 200),
					session_end: session.slice(-2000),
					text_bottom: text[text.length - 1].bottom,
					screen_bottom: box.bottom,
					reply_visible: reply.top >= 0 && reply.bottom <= innerHeight,
					nodes,
				};
			});
			let shown = await view();
			assert.ok(shown.drawn.length > 0 && shown.session_end.endsWith(shown.drawn),
				`the screen shows ${JSON.stringify(shown.drawn.slice(-100))}, not the newest lines`);
			assert.ok(shown.drawn.endsWith(' Enter natural frequency (Hz) \n'));
			assert.ok(shown.text_bottom <= shown.screen_bottom + 0.5, 'the newest line is below the screen');
			assert.ok(shown.reply_visible, 'the reply field is out of view');
			assert.ok(shown.nodes < 3000, `${shown.nodes} nodes`);
			await page.evaluate(() => document.getElementById('screen').focus());
			await page.press('Home');
			shown = await view();
			assert.ok(shown.session_start.startsWith(shown.drawn.slice(0, 200)),
				`Home shows ${JSON.stringify(shown.drawn.slice(0, 100))}`);
			await page.press('End');
			shown = await view();
			assert.ok(shown.session_end.endsWith(shown.drawn), 'End does not show the newest lines');
			// The browser's Ctrl+F sees only the rows drawn; the page's own
			// search finds the menu, 120,000 cases up.
			await page.chord('Control', 'f');
			await page.type('1=calculate rel disp');
			await page.press('Enter');
			const found = await page.evaluate(() => ({
				selected: document.getSelection().toString(),
				focus: document.activeElement.id,
			}));
			assert.deepEqual(found, { selected: '1=calculate rel disp', focus: 'find' });
			// And a match in the last rows, 120,000 cases down.
			await page.evaluate(() => document.getElementById('reply').focus());
			await page.type_reply('needle');
			await page.chord('Control', 'f');
			await page.type('needle');
			await page.press('Enter');
			assert.equal(await page.evaluate(() => document.getSelection().toString()), 'needle');
		}));

	test('random bytes pasted show what a console shows for the same bytes',
		() => session(async (page) => {
			await page.paste_as_it_stands(random_text(20000));
			assert_console_transcript((await page.evaluate(read_screen)).screen, 'random-text');
		}));

	// A log file with no line breaks: one word of 10 MB, which the program
	// drops as an overlong number, asking the question again once.
	test('a single line of 10 MB is one unreadable reply, and the page goes on',
		() => session(async (page) => {
			const size = 10 * 1024 * 1024;
			await page.paste_as_it_stands(`1\n${'1'.repeat(size)}\n`);
			await page.type_reply('10 1 2');
			// The line is too long to show in a message: the screen comes
			// back with it replaced, wherever it stands whole.
			const shown = await page.evaluate((size) => {
				const screen = tarnvelk.session_text();
				const at = screen.indexOf('1'.repeat(size));
				return {
					state: document.documentElement.dataset.state,
					without_line: at < 0 ? screen.slice(0, 10000)
						: screen.slice(0, at) + '<line>' + screen.slice(at + size),
				};
			}, size);
			assert_same_text(shown.without_line, menu + '1\n' + ask_frequency + '<line>\n'
				+ ask_frequency + '10 1 2\n' + one_case_rest, 'the screen');
			assert.equal(shown.state, 'ended');
		}));

	test('100,000 unreadable words are each dropped and their question asked again',
		() => session(async (page) => {
			const words = 'ten Hz - x2 e ++1 . n/a G kg\n';
			await page.paste_as_it_stands('1\n' + words.repeat(10000));
			await page.type_reply('10 1 2');
			const shown = await page.evaluate(read_screen);
			assert_same_text(shown.screen, menu + '1\n' + ask_frequency
				+ (words + ask_frequency.repeat(10)).repeat(10000) + '10 1 2\n' + one_case_rest,
			'the screen');
			assert.equal(shown.state, 'ended');
		}));
});
