// SPDX-License-Identifier: MIT
// Files of cases as other tools write them, opened with "Open file…" and
// dropped on the page, in the engine TARNVELK_ENGINE names: the program
// must write what the console program writes when it reads the same file
// from its standard input, the golden transcripts' output, and each line
// must show as the file's text has it.  Files that are no batch, or too
// many, are refused with a reason.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { closeSync, openSync, rmSync, writeFileSync, ftruncateSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { pasted_lines, plain_batch } from './batch.mjs';
import { engine, shared_browser, transcript } from './browser.mjs';

const menu = transcript('end_of_input_at_menu').output.toString('latin1');
const normal_end = 'The session has ended normally (exit status 1).';

// The program's output, the lines shown as entered, and the page's state.
function read_page() {
	const pieces = tarnvelk.session_pieces();
	const note = document.getElementById('note');
	return {
		screen: tarnvelk.session_text(),
		output: btoa(pieces.filter((piece) => !piece.typed).map((piece) => piece.text).join('')),
		echoes: pieces.filter((piece) => piece.typed).map((piece) => piece.text),
		state: document.documentElement.dataset.state,
		busy: document.documentElement.dataset.busy !== undefined,
		advice: document.getElementById('advice').hidden ? '' : document.getElementById('advice').textContent,
		ended: document.getElementById('ended-text').textContent,
		note: note.hidden ? '' : note.textContent,
	};
}

// Files dropped on the screen as a file manager drops them: a drop event
// whose data holds the files.
function drop_files(files) {
	const transfer = new DataTransfer();
	for (const { name, base64 } of files) {
		const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
		transfer.items.add(new File([bytes], name, { type: 'text/plain' }));
	}
	document.getElementById('screen').dispatchEvent(
		new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
}

// The text of a file as an editor shows it: decoded by its mark, which is
// no character, its lines split at CR LF or LF.
function lines_of(bytes) {
	const text = bytes[0] === 0xff && bytes[1] === 0xfe ? bytes.subarray(2).toString('utf16le')
		: bytes.subarray(bytes[0] === 0xef ? 3 : 0).toString('utf8');
	return text.replace(/\r?\n$/, '').split(/\r?\n/);
}

// The plain file ends without a line break, as Notepad leaves files.
const good_files = [
	{ name: 'batch_saved_by_notepad_as_utf8_with_a_mark' },
	{ name: 'batch_written_by_powershell_5_as_utf16' },
	{ name: 'several_cases_any_answer_but_2_goes_on', cut: 1 },
];

describe(`tarnvelk.html in ${engine}, files of cases`, () => {
	const shared = shared_browser();
	const { session } = shared;

	const file_of = (name, bytes) => {
		const file = path.join(shared.downloads, name);
		writeFileSync(file, bytes);
		return file;
	};

	// Waits until the page has read the file and says how it went.
	async function read_after(page, what) {
		await what();
		let shown;
		do {
			await page.wait_idle();
			shown = await page.evaluate(read_page);
		} while (shown.state !== 'ended' && shown.note === '' && shown.echoes.length === 0);
		await page.wait_idle();
		shown = await page.evaluate(read_page);
		return { ...shown, output: Buffer.from(shown.output, 'base64').toString('latin1') };
	}

	for (const { name, cut = 0 } of good_files) {
		const t = transcript(name);
		const bytes = t.input.subarray(0, t.input.length - cut);
		const file_name = `${name}.txt`;
		for (const how of ['Open file', 'a drop']) {
			test(`${name} by ${how} gives the console's transcript`, async () => {
				let shown;
				await session(async (page) => {
					shown = await read_after(page, how === 'Open file'
						? () => page.choose_file('#file', file_of(file_name, bytes))
						: () => page.evaluate(drop_files, [{ name: file_name, base64: bytes.toString('base64') }]));
				});
				assert.equal(shown.output, t.output.toString('latin1'));
				assert.deepEqual(shown.echoes, lines_of(bytes).map((line) => line + '\n'));
				assert.equal(shown.state, 'ended');
				assert.equal(shown.ended, normal_end);
				// Each line stands after the question it answered, as pasted.
				if (how === 'Open file') {
					await session(async (pasted) => {
						await pasted.paste(lines_of(bytes).join('\n') + '\n');
						assert.equal((await pasted.evaluate(read_page)).screen, shown.screen);
					});
				}
			});
		}
	}

	test('Ctrl+O opens the file dialogue', { skip: engine !== 'chromium' && 'puppeteer waits for the dialogue in Chromium' },
		() => session(async (page) => {
			const t = transcript('batch_saved_by_notepad_as_utf8_with_a_mark');
			const shown = await read_after(page, () => page.choose_file_after(
				() => page.chord('Control', 'o'), file_of('notepad.txt', t.input)));
			assert.equal(shown.output, t.output.toString('latin1'));
		}));

	// A file is a session's input: one on the screen with replies not
	// saved is dropped only when the user says so.
	test('a file opened over replies not saved asks first', () => session(async (page) => {
		await page.type_reply('1 10 1');
		const t = transcript('batch_saved_by_notepad_as_utf8_with_a_mark');
		await page.choose_file('#file', file_of('notepad.txt', t.input));
		let shown;
		while (!(shown = await page.evaluate(() => ({
			asked: !document.getElementById('discard').hidden,
			focus: document.activeElement.id,
		}))).asked)
			await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 20)));
		assert.equal(shown.focus, 'keep');
		assert.deepEqual((await page.evaluate(read_page)).echoes, ['1 10 1\n']);
		shown = await read_after(page, () => page.click_on('#discard'));
		await page.wait_for_state('ended');
		shown = await page.evaluate(read_page);
		assert.equal(Buffer.from(shown.output, 'base64').toString('latin1'), t.output.toString('latin1'));
	}));

	// Each handing over of lines takes 25 ms here, so that the file takes
	// seconds in every engine, and an Escape from a loaded driver finds it
	// still being read.
	test('a long file shows its progress, and Escape stops it', () => session(async (page) => {
		await page.evaluate(() => tarnvelk.slow_down(25));
		await page.choose_file('#file', file_of('long.txt', plain_batch(100000)));
		let progress = '';
		while (!/ of [\d,]+ lines read/.test(progress = await page.evaluate(() => document.documentElement.dataset.busy !== undefined
			? document.getElementById('progress').textContent : '')))
			await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 5)));
		await page.press('Escape');
		await page.wait_idle();
		assert.match(progress, /^[\d,]+ cases run, [\d,]+ of 300,001 lines read\. Escape stops\.$/);
		const shown = await page.evaluate(read_page);
		assert.equal(shown.state, 'waiting');
		assert.match(shown.advice, /^“long\.txt”, read as the dialogue’s own replies: [\d,]+ cases run; [\d,]+ lines were not read\.$/);
	}));

	// After a file in UTF-16, typed replies reach the program in UTF-16 too.
	test('a session begun by a UTF-16 file reads what is typed after it', () => session(async (page) => {
		const utf16 = Buffer.from('\ufeff1\r\n10\r\n1\r\n', 'utf16le');
		await read_after(page, () => page.choose_file('#file', file_of('first.txt', utf16)));
		await page.type_reply('1');
		await page.type_reply('20');
		await page.type_reply('4');
		const shown = await page.evaluate(read_page);
		// 4 G at 20 Hz is 386 × 4 / (2π × 20)² inch.
		assert.match(Buffer.from(shown.output, 'base64').toString('latin1'),
			/rel disp = {2}0\.09777 inch[^]*rel disp = {2}0\.09777 inch/);
		assert.deepEqual(shown.echoes, ['1\n', '10\n', '1\n', '1\n', '20\n', '4\n']);
	}));

	// A file of another kind, or none at all, is refused, and the session
	// waits at its menu as before: a file is not text where it holds a
	// byte no text holds, NUL or another control character.
	const refused = [
		{ what: 'an empty file', make: () => Buffer.alloc(0), note: /^“bad\.txt” is empty/ },
		{ what: '10 MB of random bytes', make: () => randomBytes(10 << 20), note: /^“bad\.txt” is not text: it holds / },
		{ what: 'a picture', make: null, note: /^“bad\.txt” is not text: it holds / },
		{ what: 'a binary file with no NUL byte', make: () => Buffer.from('1\r\n10\x03\x02\r\n'),
			note: /^“bad\.txt” is not text: it holds the control character 0x03 at line 2, character 3, which text never holds\.$/ },
	];
	for (const { what, make, note } of refused) {
		test(`${what} is refused with a reason`, () => session(async (page) => {
			const bytes = make ? make() : await page.screenshot();
			const shown = await read_after(page, () => page.choose_file('#file', file_of('bad.txt', bytes)));
			assert.match(shown.note, note);
			assert.equal(shown.output, menu);
			assert.equal(shown.state, 'waiting');
		}));
	}

	test('a file of 200 MB is refused before it is read', () => session(async (page) => {
		const file = path.join(shared.downloads, 'huge.txt');
		const handle = openSync(file, 'w');
		ftruncateSync(handle, 200 << 20);
		closeSync(handle);
		const shown = await read_after(page, () => page.choose_file('#file', file));
		rmSync(file);
		assert.equal(shown.note, '“huge.txt” was not read: it is 200 MB, and the page reads files of up to 64 MB. The console program reads a file of any size.');
		assert.equal(shown.output, menu);
	}));

	test('two files dropped at once are refused', () => session(async (page) => {
		const batch = Buffer.from(plain_batch(3)).toString('base64');
		const shown = await read_after(page, () => page.evaluate(drop_files,
			[{ name: 'a.txt', base64: batch }, { name: 'b.txt', base64: batch }]));
		assert.equal(shown.note, '2 files were dropped, and none was read: drop one file at a time.');
		assert.equal(shown.output, menu);
	}));

	// The paste is slowed down, as above, to last while the file is dropped.
	test('a file dropped while a paste runs is refused, and the paste goes on', () => session(async (page) => {
		await page.evaluate(() => tarnvelk.slow_down(10));
		await page.copy(plain_batch(100000));
		await page.evaluate(() => document.getElementById('reply').focus());
		await page.chord('Control', 'v');
		await page.evaluate(drop_files, [{ name: 'a.txt', base64: Buffer.from(plain_batch(3)).toString('base64') }]);
		const during = await page.evaluate(read_page);
		assert.equal(during.busy, true, 'the paste had ended before the drop');
		assert.match(during.note, /^The page is still reading lines: wait for it, or stop it with Escape, then open “a\.txt” again\.$/);
		await page.wait_idle();
		const shown = await page.evaluate(read_page);
		assert.equal(shown.state, 'ended');
		assert.equal(Buffer.from(shown.output, 'base64').toString('latin1').split('rel disp =').length - 1, 100000);
	}));

	// Lines that read otherwise than they look are shown before they run;
	// run as they stand, the program reads them as the console program
	// does, and the page says how beside the field, outside the session.
	// The example of a batch with commas: "10,1,1" then "20,2,1" give
	// 1.955 inch at 20 G.
	const rest_of = (line, word, taken, more = '') => `Line ${line}, “${word}”: the program reads “${word.slice(0, taken)}” ` +
		`of it, and leaves the rest, “${word.slice(taken)}”, to the next question${more}.`;
	const notices = [
		{ how: 'pasted', text: '1\n10,1,1\n20,2,1\n', shows: /rel disp = {4}1\.955 inch\n abs accel = {7}20 G/,
			advice: 'The lines pasted, run as they stand: 1 case run. ' + rest_of(2, '10,1,1', 2, '; 1 more line like it') },
		{ how: 'opened', text: '1\r\n\r\n10,5\r\n1\r\n', shows: /rel disp = {2}0\.09777 inch/,
			advice: '“cases.csv”, run as it stands: 1 case run. ' + rest_of(3, '10,5', 2) },
		{ how: 'pasted', text: '1\n100Hz\n1\n', shows: /rel disp = 0\.0009777 inch/,
			advice: 'The lines pasted, run as they stand: 1 case run. ' + rest_of(2, '100Hz', 3) },
		{ how: 'opened', text: '1\n100Hz\n1\n', shows: /rel disp = 0\.0009777 inch/,
			advice: '“cases.csv”, run as it stands: 1 case run. ' + rest_of(2, '100Hz', 3) },
		{ how: 'pasted', text: plain_batch(1000, { last: '1' }), advice: '1,000 cases run.', shows: /Another case/ },
	];
	for (const { how, text, advice, shows } of notices) {
		const shown_first = advice.includes('Line');
		test(`${JSON.stringify(text.slice(0, 20))} ${how}: ${shown_first ? 'shown first, then a notice' : 'run at once'}`,
			() => session(async (page) => {
				if (how === 'pasted')
					await page.paste(text);
				else
					await page.choose_file('#file', file_of('cases.csv', text));
				// A file is read before it is checked: wait for the preview,
				// or for the run that names it.
				let preview;
				while ((preview = await page.preview()) === null && how === 'opened' &&
					!(await page.evaluate(read_page)).advice.includes('cases.csv'))
					await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 20)));
				await page.wait_idle();
				assert.equal(preview !== null, shown_first, 'the preview');
				if (shown_first) {
					assert.equal(await page.evaluate(() => tarnvelk.lines_read()), 0, 'a line ran before the choice');
					await page.click_on('#preview-as-it-stands');
					await page.wait_idle();
				}
				const shown = await page.evaluate(read_page);
				assert.equal(shown.advice, advice);
				assert.deepEqual(shown.echoes, pasted_lines(text).map((line) => line + '\n'));
				assert.match(Buffer.from(shown.output, 'base64').toString('latin1'), shows);
				assert.ok(!shown.screen.includes('Line 2'), 'the notice is in the session');
			}));
	}

	test('lines after the end are counted as not read', () => session(async (page) => {
		await page.paste('1 10 1\n2\n5\n6\n');
		const shown = await page.evaluate(read_page);
		assert.equal(shown.state, 'ended');
		assert.equal(shown.advice, '1 case run; 2 lines were not read.');
	}));

	// The README's picture: the session of its example, from a file saved
	// by Notepad.  A WebDriver screenshot shows only the window, so that is
	// made tall enough.
	test('a file opened is kept as a screenshot', () => session(async (page) => {
		const text = '\ufeff1\r\n10\r\n1\r\n1\r\n500 1\r\n2\r\n';
		await read_after(page, () => page.choose_file('#file', file_of('cases.txt', Buffer.from(text))));
		// Without the offer of a session that an earlier test left.
		await page.evaluate(() => document.getElementById('kept').hidden || document.getElementById('discard-all').click());
		await page.save_screenshot(`file_opened-${engine}.png`);
	}, { width: 760, height: 1040 }));
});
