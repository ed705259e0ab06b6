// SPDX-License-Identifier: MIT
// In every engine, the program in the page writes the console program's
// bytes: every golden transcript, NUL bytes and invalid UTF-8 included,
// and a session longer than the console's 64 KiB buffers.  The program
// gets each transcript's bytes as they are, which no keyboard could type,
// in a new session of one page.  A page's input never ends, so where a
// console program would end at the end of the input, the page's waits,
// having written the same.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { all_transcripts, file_url, launch, transcript } from './browser.mjs';

let browser;
let page;

before(async () => {
	browser = await launch();
	page = await browser.open(file_url);
});

after(async () => {
	try {
		await page?.check();
	} finally {
		await browser?.close();
	}
});

// A new session given the input's bytes; what the program wrote (the
// screen without the lines it read), and how the session stands.  Bytes
// cross into the page and back as base64, which is quick for megabytes.
async function run(input) {
	const result = await page.evaluate(async (input_base64) => {
		const bytes = Uint8Array.from(atob(input_base64), (c) => c.charCodeAt(0));
		const lines = [];
		for (let from = 0, to; (to = bytes.indexOf(10, from)) >= 0; from = to + 1)
			lines.push(bytes.subarray(from, to));
		tarnvelk.run_byte_lines(lines);
		while (!tarnvelk.idle())
			await new Promise((resolve) => setTimeout(resolve, 10));
		const output = tarnvelk.session_pieces().filter((piece) => !piece.typed).map((piece) => piece.text).join('');
		return {
			output: btoa(output),
			state: document.documentElement.dataset.state,
			ended: document.getElementById('ended-text').textContent,
		};
	}, input.toString('base64'));
	return { ...result, output: Buffer.from(result.output, 'base64') };
}

// latin1 keeps every byte as one character, so a mismatch shows as a diff.
function assert_same_bytes(actual, expected) {
	assert.equal(actual.toString('latin1'), expected.toString('latin1'));
}

const normal_end = 'The session has ended normally (exit status 1).';

// Input that stops inside a line is left out: the page hands the program
// whole lines only, and a console program's number ends at the end of the
// input, which never comes in a page.
for (const t of all_transcripts().filter((t) => t.input.length === 0 || t.input.at(-1) === 0x0a)) {
	test(`transcript ${t.name}`, async () => {
		const { output, state, ended } = await run(t.input);
		assert_same_bytes(output, t.output);
		assert.equal(state, t.name.startsWith('end_of_input') ? 'waiting' : 'ended');
		if (state === 'ended')
			assert.equal(ended, normal_end);
	});
}

test('a session longer than the console buffers, run twice in one page', async () => {
	// After the menu reply 1, each case "10 1 1" writes what the one-case
	// transcript writes after its menu, then the last case answers 2.
	const menu = transcript('end_of_input_at_menu').output;
	const one_case = transcript('disp_from_accel_one_case').output.subarray(menu.length);
	const cases = 12000;
	const input = Buffer.from('1\n' + '10\n1\n1\n'.repeat(cases - 1) + '10\n1\n2\n');
	assert.ok(input.length > 64 * 1024);
	const expected = Buffer.concat([menu, ...Array(cases).fill(one_case)]);
	for (let i = 0; i < 2; i++) {
		const { output, state, ended } = await run(input);
		assert.ok(output.equals(expected), `run ${i + 1} differs`);
		assert.equal(state, 'ended');
		assert.equal(ended, normal_end);
	}
});

// A second instance of the program, as the page makes one to try a file's
// lines before the session reads them: made in moments, beside the
// session, which it leaves as it was, it gives what the session gives for
// the same lines.
test('a second instance of the program runs apart from the session on the screen', async () => {
	const idle = () => page.evaluate(async () => {
		while (!tarnvelk.idle())
			await new Promise((resolve) => setTimeout(resolve, 10));
	});
	const text = transcript('several_cases_any_answer_but_2_goes_on').input.toString('latin1');
	await page.evaluate(() => tarnvelk.run_byte_lines([new TextEncoder().encode('1')]));
	await idle();
	const before = await page.evaluate(() => tarnvelk.session_text());
	const apart = await page.evaluate((text) => tarnvelk.run_apart(text), text);
	assert.equal(await page.evaluate(() => tarnvelk.session_text()), before, 'the session changed');
	assert.ok(apart.ms < 5000, `${apart.ms} ms`);
	await page.evaluate((text) => tarnvelk.run_byte_lines(text.split('\n').slice(0, -1)
		.map((line) => new TextEncoder().encode(line))), text);
	await idle();
	assert.equal(apart.screen, await page.evaluate(() => tarnvelk.session_text()));
	assert.deepEqual([apart.lines_read, apart.exit_status, apart.cases],
		[text.split('\n').length - 1, 1, apart.screen.split('rel disp =').length - 1]);
});

// The program tells the page each reply it reads only in part, a number
// followed by more of its word, or drops as unreadable, with its line (the
// first on each line):
// so a dry run in an instance apart says which lines would not read as
// they look.  The words are read as the manual says: a reply is the
// number at the start of a word, the rest is left to the next question.
test('a dry run tells each reply read in part or dropped, and the direction chosen', async () => {
	const long_word = '7'.repeat(70000) + 'x';
	const cases = [
		// [input, the replies noted as { line, text, taken }, cases, direction]
		['2 10 0.1 2\n', [], 1, 2],
		['2\n', [], 0, 2],
		['1.5\n10\n2\n', [[1, '1.5', 1]], 1, 1],
		['1\n10,5 1 2\n', [[2, '10,5', 2]], 1, 1],
		['1\n100Hz\n1\n2\n', [[2, '100Hz', 3]], 1, 1],
		['1\nten 10\n1e+x 1 2\n', [[2, 'ten', 0], [3, '1e+x', 0]], 1, 1],
		['1\n10 1 1;\n', [[2, '1;', 1]], 1, 1],
		['1\n10 1 1\u00a0000\n', [[2, '1\u00a0000', 1]], 1, 1],
		['1\n10;1;1\n20;1;2\n', [[2, '10;1;1', 2], [3, '20;1;2', 2]], 1, 1],
	];
	for (const [input, replies, count, direction] of cases) {
		const dry = await page.evaluate((input) => tarnvelk.dry_run(input), input);
		assert.deepEqual(dry.replies, replies.map(([line, text, taken]) => ({ line, text, taken })), JSON.stringify(input));
		assert.deepEqual([dry.cut, dry.cases, dry.direction], [replies.length, count, direction], JSON.stringify(input));
	}
	// A word longer than the console's buffer is one reply dropped, whose
	// start the note keeps; from a session under way, lines count from the
	// text's first.
	const dry = await page.evaluate((input) => tarnvelk.dry_run(input, { question: 'answer', direction: 2 }),
		`1\n${long_word} 10 1 2\n`);
	assert.equal(dry.replies.length, 1);
	assert.deepEqual({ ...dry.replies[0], text: dry.replies[0].text.slice(0, 64) },
		{ line: 2, text: '7'.repeat(64), taken: 0 });
	assert.ok(dry.replies[0].text.endsWith('\u2026'));
	assert.deepEqual([dry.cases, dry.direction, dry.lines_read, dry.exit_status], [1, 2, 2, 1]);
});
