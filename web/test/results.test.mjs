// SPDX-License-Identifier: MIT
// The results of a session taken out of tarnvelk.html as a table, in the
// engine TARNVELK_ENGINE names: "Copy results" puts tab-separated rows on
// the clipboard, read back here by a paste as a spreadsheet reads it, and
// the two "Save results" buttons save the same rows as CSV, with a decimal
// point and commas, and with a decimal comma and semicolons.  Each row
// must hold the frequency the program took, the two values it printed for
// the case, and the same two exact.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { awkward_batch, awkward_cases } from './batch.mjs';
import { artefact_dir, engine, shared_browser } from './browser.mjs';

// The local date and time, as save names give them, down to the minute.
const stamp_of = (now) => [now.getFullYear(), now.getMonth() + 1, now.getDate()]
	.map((n) => String(n).padStart(2, '0')).join('-');

describe(`tarnvelk.html in ${engine}, the results as a table`, () => {
	const shared = shared_browser();
	const { session } = shared;

	test('1,000 cases with awkward lines give 1,001 rows that agree with the transcript',
		() => session(async (page) => {
			const day = stamp_of(new Date());
			await page.paste_as_it_stands(awkward_batch(1000));
			const transcript = await page.evaluate(() => tarnvelk.session_text());
			await page.click_on('#copy-results');
			const copied = await page.read_clipboard();
			const saved = await page.save_file(shared.downloads, '#save-results',
				/^tarnvelk-results-\d{4}-\d\d-\d\d-\d{4}\.csv$/);
			const saved_comma = await page.save_file(shared.downloads, '#save-results-comma',
				/^tarnvelk-results-decimal-comma-\d{4}-\d\d-\d\d-\d{4}\.csv$/);

			assert.ok(copied.endsWith('\n'), 'the last row has no line end');
			const rows = copied.slice(0, -1).split('\n').map((row) => row.split('\t'));
			assert.equal(rows.length, 1001);
			assert.deepEqual(rows[0], ['natural frequency (Hz)', 'absolute acceleration (G)', 'relative displacement (inch)',
				'exact absolute acceleration (G)', 'exact relative displacement (inch)']);
			// The exact values give the printed ones.
			for (const row of rows.slice(1))
				for (const [exact, printed] of [[row[3], row[1]], [row[4], row[2]]])
					assert.ok(Math.abs(Number(exact) / Number(printed) - 1) < 5e-4, row.join(' '));
			// The frequencies as the program read them from the batch,
			// "1234,5" as 1234, in the fewest digits that give the same number
			// ("1000.0" as 1000); the values as the transcript printed them,
			// case by case.
			const printed = [...transcript.matchAll(/rel disp = +(\S+) inch\n abs accel = +(\S+) G/g)];
			assert.equal(printed.length, 1000);
			const expected = awkward_cases(1000).map(({ f }, i) =>
				[String(Number(i % 8 === 5 ? f.split('.')[0] : f)), printed[i][2], printed[i][1]]);
			assert.deepEqual(rows.slice(1).map((row) => row.slice(0, 3)), expected);
			// The accelerations given, to the four digits printed.
			for (const [i, { q }] of awkward_cases(1000).entries())
				assert.ok(Math.abs(rows[i + 1][1] / q - 1) < 5e-4, `case ${i + 1}: ${rows[i + 1][1]} for ${q}`);

			assert.ok(saved.name.startsWith(`tarnvelk-results-${day}-`), saved.name);
			// RFC 4180's CSV: commas, and CR LF after each row; for a
			// spreadsheet in German or French, semicolons and decimal commas.
			assert.equal(saved.bytes.toString('utf8'), copied.replaceAll('\t', ',').replaceAll('\n', '\r\n'));
			assert.equal(saved_comma.bytes.toString('utf8'),
				copied.replaceAll('.', ',').replaceAll('\t', ';').replaceAll('\n', '\r\n'));
		}));

	// Worked out by hand: acceleration = displacement × (2π f)² / 386.  The
	// menu takes the 2 of "2.5", which leaves .5, the frequency 0.5.
	test('a session of displacements typed with units, commas and words', () => session(async (page) => {
		for (const line of ['2.5 2e-3', '1', '10Hz 0.1', '1', '20,5', '0.01', '1', 'ten', '30', '', '1e-3 2'])
			await page.type_reply(line);
		await page.click_on('#copy-results');
		const rows = (await page.read_clipboard()).split('\n').map((row) => row.split('\t'));
		assert.deepEqual(rows.map((row) => row.slice(0, 3).join('\t')).join('\n'),
			'natural frequency (Hz)\trelative displacement (inch)\tabsolute acceleration (G)\n' +
			'0.5\t0.002\t5.114e-05\n10\t0.1\t1.023\n20\t0.01\t0.4091\n30\t0.001\t0.09205\n');
		// The exact columns: the displacement as read, and the acceleration
		// to the last bits.
		for (const [frequency, , , exact_given, exact_result] of rows.slice(1, -1)) {
			const expected = Number(exact_given) * (2 * Math.PI * Number(frequency)) ** 2 / 386;
			assert.ok(Math.abs(Number(exact_result) / expected - 1) < 1e-14, `${exact_result} for ${expected}`);
		}
		assert.deepEqual(rows.slice(1, -1).map((row) => Number(row[3])), [0.002, 0.1, 0.01, 0.001]);
		assert.match(await page.evaluate(() => document.getElementById('note').textContent),
			/^4 cases copied as a table/);
	}));

	// Each case takes one line: 1,000 cases cannot fit on fewer than ten
	// pages, and the page's screen alone would fit on one or two.
	test('1,000 cases print on at most 30 A4 pages, as a table without the controls',
		{ skip: engine !== 'chromium' && 'Chromium alone prints to PDF here' },
		(t) => session(async (page) => {
			await page.paste_as_it_stands(awkward_batch(1000));
			const pdf = Buffer.from(await page.pdf());
			writeFileSync(path.join(artefact_dir, 'results-1000-cases.pdf'), pdf);
			const pages = pdf.toString('latin1').match(/\/Type\s*\/Page\b/g).length;
			t.diagnostic(`1,000 cases print on ${pages} A4 pages`);
			assert.ok(pages > 10 && pages <= 30, `${pages} pages`);
			assert.equal(await page.evaluate(() => document.getElementById('printed').rows.length), 0,
				'the printout stays in the page');
		}));

	// The session and the spreadsheet's rows as the web page's document
	// shows them.
	test('the table of doc/web.md', () => session(async (page) => {
		const doc = readFileSync(new URL('../../doc/web.md', import.meta.url), 'utf8');
		const lines = doc.match(/The session of the picture above, ([^]*?), pasted into/)[1]
			.match(/`[^`]*`/g).map((reply) => reply.slice(1, -1));
		const rows = doc.match(/^\| \d+ \|.*\|$/gm)
			.map((row) => row.split('|').slice(2, -1).map((cell) => cell.trim()).join('\t'));
		for (const line of lines)
			await page.type_reply(line);
		await page.click_on('#copy-results');
		assert.equal(await page.read_clipboard(), rows.join('\n') + '\n');
	}));

	test('Ctrl+S saves the session under the date and time', () => session(async (page) => {
		const day = stamp_of(new Date());
		await page.type_reply('1 10 1');
		const saved = await page.save_file(shared.downloads, () => page.chord('Control', 's'),
			/^tarnvelk-session-.*\.txt$/);
		assert.match(saved.name, new RegExp(`^tarnvelk-session-${day}-\\d{4}\\.txt$`));
		assert.equal(saved.bytes.toString('utf8'), await page.evaluate(() => tarnvelk.session_text()));
		assert.equal(await page.leave_asks(), false, 'the session saved still counts as unsaved');
	}));
});
