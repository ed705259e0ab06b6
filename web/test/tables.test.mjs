// SPDX-License-Identifier: MIT
// Tables as engineers hold them, pasted or opened as files as other tools
// write them (web/test/tables/), in the engine TARNVELK_ENGINE names: each
// that is not plainly the dialogue's replies is shown before any of it
// runs, saying why, with its first cases as they would run; once the user
// has chosen, the cases run are the ones meant, held here to the doubles
// of Copy results; and what cannot be read as a table says why, or is
// refused with the reason.  The results expected are worked out here from
// the relation itself: displacement = 386 × acceleration / (2πf)² inch,
// so 1 G at 10 Hz is 0.0977749 inch.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { plain_batch } from './batch.mjs';
import { engine, file_url, shared_browser } from './browser.mjs';

const fixture = (name) => fileURLToPath(new URL('tables/' + name, import.meta.url));

// The cases' doubles as Copy results gives them, with the direction its
// header names: [frequency, quantity given, result] each.
function doubles_of(copied) {
	const [head, ...rows] = copied.replace(/\n$/, '').split('\n').map((row) => row.split('\t'));
	const number = (text) => ({ inf: Infinity, '-inf': -Infinity, nan: NaN })[text] ?? Number(text);
	return {
		direction: head[1] === 'absolute acceleration (G)' ? 1 : 2,
		cases: rows.map((row) => [row[0], row[3], row[4]].map(number)),
	};
}

// The result the program must give for a case, from the relation.
function result_of(frequency, given, direction) {
	const omega_squared = (2 * Math.PI * frequency) ** 2;
	return direction === 1 ? 386 * given / omega_squared : given * omega_squared / 386;
}

const same = (a, b) => Object.is(a, b) || Math.abs(a - b) <= 1e-12 * Math.abs(b);

// Each form: how it comes (a fixture opened, a file written as given, or a
// paste, after replies typed), what the preview must say (sentences that
// start so, among its reasons, notes and verdict), the choices made in it,
// and then the cases and the direction that run, with the summary; or
// that it cannot run as read, or is refused, and why.
const forms = [
	{ what: 'Excel\'s CSV in Germany: semicolons, decimal commas, the replies in cells', open: 'european_batch.csv',
		says: ['Line 1, \u201c1;;\u201d: the program reads \u201c1\u201d of it, and leaves the rest, \u201c;;\u201d, to the next question',
			'Cells separated by semicolons.', 'Decimal commas, as \u201c20,5\u201d on line 3.',
			'As it stands, the program would run 1 case, the first 10 Hz and 20 G'],
		cases: [[10, 1], [20.5, 0.5], [500, 1]], direction: 1,
		summary: '\u201ceuropean_batch.csv\u201d, read as a table (cells separated by semicolons, decimal commas, the dialogue\u2019s ' +
			'replies in order): 3 cases run.' },
	{ what: 'a data logger\'s export, its header "Accel (G 0-pk)"', open: 'logger.txt',
		says: ['Line 1, \u201cRun\u201d: the program cannot read it, and drops it', '3 header rows, the first \u201cRun 12\u201d.',
			'The frequency (Hz) from column 1, \u201cFreq (Hz)\u201d, and the acceleration (G) from column 2, \u201cAccel (G 0-pk)\u201d.',
			'Column 3, \u201cMore\u201d, holds text, not numbers'],
		cases: [[10, 1], [20, 2], [500, 1]], direction: 1 },
	{ what: 'the header with "0-pk" above its row, pasted', paste: 'Freq (Hz)\tAccel (G 0-pk)\tMore\n1\t10\tx\n',
		says: ['1 header row, the first \u201cFreq (Hz) | Accel (G 0-pk) | More\u201d.'],
		cases: [[1, 10]], direction: 1, summary: /^The lines pasted, read as a table \(cells separated by tabs, 1 header row skipped\): 1 case run\.$/ },
	{ what: 'a batch pasted into a session under way', typed: ['1', '10 1 1'], paste: '1\n10 1 1\n500 2 2\n',
		says: ['It starts with a menu answer (\u201c1\u201d), and the session has its direction already.'],
		cases: [[10, 1], [10, 1], [500, 2]], direction: 1 },
	{ what: '"10,1": two columns apart by commas', open: 'comma_pairs.csv', choose: { 'preview-direction': '1' },
		says: ['Line 1, \u201c10,1\u201d: the program reads \u201c10\u201d of it', 'Cells separated by commas.',
			'Say what the table gives with each frequency: accelerations (G), or displacements (inch).'],
		cases: [[10, 1], [20, 0.5]], direction: 1 },
	{ what: '"1,000": a comma between thousands, chosen as one thousand', open: 'thousands_comma.txt',
		choose: { 'preview-decimal': '.', 'preview-direction': '1' },
		says: ['\u201c1,000\u201d on line 1 reads as 1000 where a point marks decimals, and as 1 where a comma does. Which does this table use?'],
		cases: [[1000, 1], [2000, 2]], direction: 1 },
	{ what: '"1 000": thousands apart by no-break spaces', open: 'thousands_blank.txt', choose: { 'preview-direction': '1' },
		says: ['Thousands separated by no-break spaces, as \u201c1\u00a0000\u201d on line 1'],
		cases: [[1000, 1], [2000, 2]], direction: 1 },
	{ what: 'Excel\'s "Unicode Text" in Germany: UTF-16 with tabs, decimal commas, displacements', open: 'unicode_text.txt',
		says: ['A decimal comma, as in \u201c0,1\u201d (line 2).'], cases: [[10, 0.1], [100, 0.01]], direction: 2 },
	{ what: 'Excel\'s CSV in Windows-1252, points between thousands', open: 'european_table.csv',
		says: ['Thousands separated by points: \u201c1.000\u201d (line 3) is 1000.'],
		cases: [[10, 1], [1000, 0.5], [2500.5, 0.25]], direction: 1 },
	{ what: 'a workbook, refused with how to save it as text', open: 'workbook.xlsx',
		refused: /^\u201cworkbook\.xlsx\u201d is an Excel workbook \(\.xlsx\), not text, and the page reads text\. In Excel, choose File \u203a Save As/ },
	{ what: 'the workbook saved as CSV, as that says', open: 'workbook_saved_as_csv.csv',
		cases: [[10, 1], [20.5, 0.5], [500, 1]], direction: 1,
		summary: /^\u201cworkbook_saved_as_csv\.csv\u201d, read as a table \(cells separated by commas, 1 header row skipped\): 3 cases run\.$/ },
	// Bad input: read with the reason shown, or not run, with it.
	{ what: 'ragged rows', write: 'Freq (Hz);Accel (g)\n10;1\n20\n30;3;extra\n',
		says: ['Rows of different lengths', 'Read as a table: 2 cases. 1 row gives no case: line 3, the quantity: it is empty.'],
		cases: [[10, 1], [30, 3]], direction: 1 },
	{ what: 'an empty column', write: 'f (Hz);;a (g)\n10;;1\n20;;2\n', says: ['Column 2 is empty.'],
		cases: [[10, 1], [20, 2]], direction: 1 },
	{ what: 'a column of text', write: 'Freq (Hz)\tNote\n10\tok\n',
		says: ['No second column of numbers is there for the quantity: choose one.'], cases: null },
	{ what: 'mixed separators', write: '10\t1\n20;2\n30\t3\n', choose: { 'preview-direction': '1' },
		says: ['1 line is separated otherwise than by tabs, such as line 2, \u201c20;2\u201d, with semicolons: it is not read.'],
		cases: [[10, 1], [30, 3]], direction: 1 },
	{ what: 'a header only', write: 'Freq (Hz);Accel (g)\r\n',
		says: ['It holds a header and no rows of numbers: \u201cFreq (Hz) | Accel (g)\u201d.'], cases: null },
	{ what: 'quoted cells with separators and a line break inside', write: '"Freq, Hz","Accel,\nG"\r\n"10,5","1"\r\n"20","0,5"\r\n',
		says: ['A decimal comma, as in \u201c10,5\u201d (line 3).'], cases: [[10.5, 1], [20, 0.5]], direction: 1 },
	{ what: 'a semicolon CSV with decimal points', write: 'Freq (Hz);Accel (g)\n10.5;1\n20;0.5\n',
		says: ['A decimal point, as in \u201c10.5\u201d (line 2).'], cases: [[10.5, 1], [20, 0.5]], direction: 1 },
	{ what: 'cells of 1e400 and nan', write: 'f (Hz)\ta (g)\n1e400\t1\n10\tnan\n',
		says: ['Line 2, \u201c1e400\u201d, is beyond the largest number a double holds (about 1.8e308): the program reads it as infinity.',
			'Line 3, \u201cnan\u201d, is not a number: the program reads it as NaN, and the case\'s results are NaN.'],
		cases: [[Infinity, 1], [10, NaN]], direction: 1 },
	{ what: 'a column in kHz, refused with how to make it Hz', write: 'Freq (kHz);Accel (g)\n0,01;1\n',
		says: ['Column 1, \u201cFreq (kHz)\u201d, cannot be read: it is in kHz, and the program takes frequencies in hertz: ' +
			'nothing is converted. To run it, multiply the column by 1000 in the spreadsheet and write its unit as Hz, then open the table again.'],
		cases: null },
];

describe(`tarnvelk.html in ${engine}, tables`, () => {
	const shared = shared_browser();
	let page = null;

	// What the page shows once it has taken the file or the paste: the
	// preview, or the note that refuses it, or the end of its run, which
	// names it (an earlier form's note or summary may still stand).
	async function shown_after(page, name) {
		for (;;) {
			await page.wait_idle();
			const shown = await page.evaluate(() => ({
				note: document.getElementById('note').hidden ? '' : document.getElementById('note').textContent,
				advice: document.getElementById('advice').textContent,
			}));
			const preview = await page.preview();
			if (preview !== null || shown.note.includes(name) || shown.advice.includes(name))
				return { ...shown, preview };
			await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 20)));
		}
	}

	async function take(form) {
		await page.evaluate(() => tarnvelk.run_byte_lines([]));
		await page.wait_idle();
		for (const line of form.typed ?? [])
			await page.type_reply(line);
		if (form.paste) {
			await page.paste(form.paste);
			return shown_after(page, 'The lines pasted');
		}
		// Each file written has a name of its own, which the page's words
		// about it name.
		const file = form.open ? fixture(form.open) : path.join(shared.downloads, `table_${forms.indexOf(form) + 1}.csv`);
		if (form.write)
			writeFileSync(file, form.write);
		await page.choose_file('#file', file);
		return shown_after(page, '\u201c' + path.basename(file) + '\u201d');
	}

	for (const form of forms) {
		test(form.what, async () => {
			page ??= await shared.browser.open(file_url, { width: 760, height: 1200 });
			const shown = await take(form);
			if (form.refused) {
				assert.match(shown.note, form.refused);
				assert.ok(!shown.preview, 'a preview of it');
				assert.equal(await page.evaluate(() => tarnvelk.lines_read()), 0, 'a line of it was read');
				return;
			}
			const { preview } = shown;
			assert.ok(preview !== null, `no preview: ${shown.note || shown.advice}`);
			assert.equal(await page.evaluate(() => tarnvelk.lines_read()), (form.typed ?? []).length, 'a line ran before the choice');
			const said = [preview.title, ...preview.reasons, ...preview.notes, preview.question, preview.verdict, preview.as_is];
			for (const sentence of form.says ?? [])
				assert.ok(said.some((text) => text.startsWith(sentence) || text.includes(' ' + sentence)),
					`the preview should say:\n${sentence}\nbut says:\n${said.join('\n')}`);
			for (const [id, value] of Object.entries(form.choose ?? {}))
				await page.evaluate((id, value) => {
					const select = document.getElementById(id);
					select.value = value;
					select.dispatchEvent(new Event('change'));
				}, id, value);
			const chosen = await page.preview();
			if (form.cases === null) {
				assert.equal(chosen.run, '', 'it can run as read');
				return;
			}
			// The preview shows the first cases as they will run.
			const fed = form.cases.slice((form.typed ?? []).length ? 1 : 0);
			assert.deepEqual(chosen.cases.map(([, frequency, quantity]) => [Number(frequency), Number(quantity)]), fed);
			assert.equal(chosen.run, `Run ${fed.length} ${fed.length === 1 ? 'case' : 'cases'} as read`);
			await page.click_on('#preview-run');
			await page.wait_idle();
			const summary = await page.evaluate(() => document.getElementById('advice').textContent);
			if (form.summary)
				assert.ok(typeof form.summary === 'string' ? summary === form.summary : form.summary.test(summary), summary);
			else
				assert.match(summary, / read as a table \(.*\): [\d,]+ cases? run\.$/);
			await page.click_on('#copy-results');
			const results = doubles_of(await page.read_clipboard());
			assert.equal(results.direction, form.direction);
			assert.equal(results.cases.length, form.cases.length);
			results.cases.forEach(([frequency, given, result], i) => {
				const [meant_frequency, meant_given] = form.cases[i];
				const where = `case ${i + 1}: ${[frequency, given, result].join(' ')}`;
				assert.ok(Object.is(frequency, meant_frequency) && Object.is(given, meant_given), where);
				assert.ok(same(result, result_of(meant_frequency, meant_given, form.direction)), where);
				if (meant_frequency === 10 && meant_given === 1 && form.direction === 1)
					assert.equal(result.toPrecision(6), '0.0977749', where);
			});
		});
	}

	// A long paste is checked by a dry run of its start only, so that a
	// million plain cases start at once; past that, the program watches
	// each line as it runs, and stops the paste at the first that does not
	// read as it looks, saying so.
	test('a long plain paste runs at once, and stops at a line further on that does not read as it looks', async () => {
		page ??= await shared.browser.open(file_url, { width: 760, height: 1200 });
		await page.evaluate(() => tarnvelk.run_byte_lines([]));
		await page.wait_idle();
		await page.paste(plain_batch(20000, { last: '1' }) + '10\nten\n1\n2\n');
		assert.equal(await page.preview(), null, 'the paste is shown first');
		const shown = await page.evaluate(() => ({
			advice: document.getElementById('advice').textContent,
			lines_read: tarnvelk.lines_read(),
			question: document.getElementById('question').textContent.trim(),
		}));
		assert.deepEqual(shown, {
			advice: '20,000 cases run; 2 lines were not read. Line 60,003, \u201cten\u201d: the program cannot read it, ' +
				'and drops it. The page stopped after that line.',
			lines_read: 60003,
			question: 'Enter absolute acceleration (G)',
		});
	});

	// The page of the first form, for the document's picture.
	test('the preview of a European CSV is kept as a screenshot', async () => {
		await take(forms[0]);
		await page.save_screenshot(`table_preview-${engine}.png`);
		await page.close();
		page = null;
	});
});
