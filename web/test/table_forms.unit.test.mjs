// SPDX-License-Identifier: MIT
// Tables as other tools write them, read from their bytes to the replies
// the program is fed: each must give the cases its writer meant, or say
// why it cannot, and how it was read.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { decode_table_bytes } from '../table_decode.js';
import { sniff_table } from '../table_sniff.js';
import { read_table } from '../table_read.js';

const fixture = (name) => new Uint8Array(readFileSync(new URL('tables/' + name, import.meta.url)));
const fresh = { question: 'menu', direction: null };

// A file or a paste, read in the session given with the choices given.
function read(input, session = fresh, choices = {}) {
	const text = typeof input === 'string' ? input : decode_table_bytes(input).text;
	const form = sniff_table(text, choices);
	return { form, ...read_table(text, form, session) };
}

const pairs = (read) => read.preview.map((c) => [c.frequency, c.quantity]);

test('each form from the field gives the cases its writer meant', () => {
	const cases = [
		// [what, input, session, choices, the form found, the replies fed]
		['Excel\'s CSV in Germany: the dialogue\'s replies in cells', fixture('european_batch.csv'), fresh, {},
			{ separator: ';', decimal_mark: ',', header_rows: 0, layout: 'replies', direction: 1 },
			'1\n10 1 1\n20.5 0.5 1\n500 1 2\n'],
		['a data logger\'s export: a title, a blank line, the header with "0-pk"', fixture('logger.txt'), fresh, {},
			{ separator: '\t', decimal_mark: '.', header_rows: 3, blank_rows: 1, layout: 'columns',
				frequency_column: 0, quantity_column: 1, direction: 1 },
			'1\n10 1 1\n20 2 1\n500 1 2\n'],
		['the header alone above the rows, its "0-pk" no menu answer', 'Freq (Hz)\tAccel (G 0-pk)\tMore\n1\t10\tx\n', fresh, {},
			{ header_rows: 1, frequency_column: 0, quantity_column: 1, direction: 1 }, '1\n1 10 2\n'],
		['a batch pasted into a session under way: its menu answer left out', fixture('session_batch.txt'),
			{ question: 'frequency', direction: 1 }, {},
			{ separator: ' ', layout: 'replies', direction: 1 }, '10 1 1\n500 2 2\n'],
		['the same batch in a new session', fixture('session_batch.txt'), fresh, {},
			{ layout: 'replies', direction: 1 }, '1\n10 1 1\n500 2 2\n'],
		['the same, waiting to be told whether another case follows', fixture('session_batch.txt'),
			{ question: 'answer', direction: 1 }, {}, { layout: 'replies' }, '1\n10 1 1\n500 2 2\n'],
		['"10,1": comma-separated columns, 10 Hz and 1 G', fixture('comma_pairs.csv'), fresh, { direction: 1 },
			{ separator: ',', decimal_mark: '.', layout: 'columns', frequency_column: 0, quantity_column: 1 },
			'1\n10 1 1\n20 0.5 2\n'],
		['"1,000" chosen as one thousand', fixture('thousands_comma.txt'), fresh, { decimal_mark: '.', direction: 1 },
			{ separator: '\t', layout: 'replies' }, '1\n1000 1 1\n2000 2 2\n'],
		['"1,000" chosen as one', fixture('thousands_comma.txt'), fresh, { decimal_mark: ',', direction: 1 },
			{ separator: '\t' }, '1\n1.000 1 1\n2.000 2 2\n'],
		['"1 000", thousands apart by no-break spaces', fixture('thousands_blank.txt'), fresh, { direction: 1 },
			{ separator: '\t', decimal_mark: '.' }, '1\n1000 1 1\n2000 2 2\n'],
		['Excel\'s Unicode Text in Germany: UTF-16, tabs, decimal commas, displacements', fixture('unicode_text.txt'),
			fresh, {}, { separator: '\t', decimal_mark: ',', header_rows: 1, direction: 2 }, '2\n10 0.1 1\n100 0.01 2\n'],
		['Excel\'s CSV in Germany with thousands points, in Windows-1252', fixture('european_table.csv'), fresh, {},
			{ separator: ';', decimal_mark: ',', header_rows: 1, frequency_column: 0, quantity_column: 1, direction: 1 },
			'1\n10 1 1\n1000 0.5 1\n2500.5 0.25 2\n'],
		['the workbook, saved as CSV as the page advises', fixture('workbook_saved_as_csv.csv'), fresh, {},
			{ separator: ',', header_rows: 1, direction: 1 }, '1\n10 1 1\n20.5 0.5 1\n500 1 2\n'],
		['a thousand quoted in a comma CSV, as Excel in America writes it', '"Freq (Hz)","Accel (g)"\r\n"1,000",1\r\n',
			fresh, {}, { separator: ',', decimal_mark: '.', question: null }, '1\n1000 1 2\n'],
		['Excel\'s "sep=" line names the separator', 'sep=;\r\nFreq (Hz);Accel (g)\r\n10,5;1\r\n', fresh, {},
			{ separator: ';', decimal_mark: ',', header_rows: 2 }, '1\n10.5 1 2\n'],
	];
	for (const [what, input, session, choices, form, replies] of cases) {
		const result = read(input, session, choices);
		for (const [key, value] of Object.entries(form))
			assert.deepEqual(result.form[key], value, what + ': ' + key);
		assert.equal(result.reason, '', what);
		assert.equal(result.replies, replies, what);
	}
});

test('the preview shows the first cases as they will run, with the lines they come from', () => {
	const result = read(fixture('logger.txt'));
	assert.deepEqual(result.preview, [
		{ line: 5, frequency: '10', quantity: '1' },
		{ line: 6, frequency: '20', quantity: '2' },
		{ line: 7, frequency: '500', quantity: '1' },
	]);
	assert.equal(result.cases, 3);
	assert.deepEqual(result.form.columns.map((c) => [c.name, c.kind, c.unit]),
		[['Freq (Hz)', 'frequency', 'Hz'], ['Accel (G 0-pk)', 'acceleration', 'G'], ['More', null, '']]);
	assert.ok(result.form.notes.includes('The frequency (Hz) from column 1, \u201cFreq (Hz)\u201d, and the acceleration (G) ' +
		'from column 2, \u201cAccel (G 0-pk)\u201d.'), result.form.notes.join('\n'));
	assert.ok(result.form.notes.includes('3 header rows, from line 1, not read as numbers.'));
	assert.ok(result.form.notes.includes('1 blank row, skipped.'));
	assert.ok(result.form.notes.includes('Column 3, \u201cMore\u201d, holds text, not numbers, such as \u201cok\u201d.'));
});

test('what cannot run says why, and what choice would let it', () => {
	const cases = [
		// [what, input, session, choices, needs, the reason, in part]
		['"10,1" says nothing of what its second column holds', fixture('comma_pairs.csv'), fresh, {}, 'direction',
			'Say what the table gives with each frequency: accelerations (G), or displacements (inch).'],
		['"1,000" reads two ways', fixture('thousands_comma.txt'), fresh, { direction: 1 }, 'decimal_mark',
			'\u201c1,000\u201d on line 1 reads as 1000 where a point marks decimals, and as 1 where a comma does.'],
		['a batch for the other direction, into a session under way', fixture('session_batch.txt'),
			{ question: 'frequency', direction: 2 }, {}, null,
			'These cases give accelerations (G), and this session was started for displacements (inch): start a new session'],
		['a session waiting for a quantity', fixture('session_batch.txt'), { question: 'quantity', direction: 1 }, {}, null,
			'The session waits for the quantity of a case under way'],
		['a session ended', fixture('session_batch.txt'), { question: 'ended', direction: 1 }, {}, null,
			'The session has ended: start a new one'],
		['a column in kHz', 'Freq (kHz);Accel (g)\n0,01;1\n', fresh, {}, null,
			'Column 1, \u201cFreq (kHz)\u201d, cannot be read: it is in kHz, and the program takes frequencies in hertz'],
		['a column of displacements for acceleration given', 'f (Hz)\tDisp (in)\n10\t0.1\n', fresh, { direction: 1 }, null,
			'Column 2, \u201cDisp (in)\u201d, holds displacements, and the direction chosen takes accelerations (G).'],
		['a frequency column that holds accelerations', 'f (Hz)\ta (g)\n10\t1\n', fresh, { frequency_column: 1, quantity_column: 0 },
			null, 'Column 2, \u201ca (g)\u201d, holds accelerations, not frequencies.'],
	];
	for (const [what, input, session, choices, needs, reason] of cases) {
		const result = read(input, session, choices);
		assert.equal(result.ok, false, what);
		assert.equal(result.needs, needs, what);
		assert.ok(result.reason.startsWith(reason), what + ': ' + result.reason);
		assert.equal(result.replies, '', what);
	}
	// The cases are shown even so.
	assert.deepEqual(pairs(read(fixture('comma_pairs.csv'))), [['10', '1'], ['20', '0.5']]);
});

test('bad input is read with the reason shown, or refused with it', () => {
	const cases = [
		// [what, text, choices, the replies fed ('' when refused), a note or reason it must give]
		['ragged rows', 'Freq (Hz);Accel (g)\n10;1\n20\n30;3;extra\n', {}, '1\n10 1 1\n30 3 2\n',
			'Rows of different lengths: 1 row of 2 cells, 1 row of 1 cell (the first on line 3), 1 row of 3 cells (the first on line 4).'],
		['an empty column', 'f (Hz);;a (g)\n10;;1\n20;;2\n', {}, '1\n10 1 1\n20 2 2\n', 'Column 2 is empty.'],
		['a column of text', 'Freq (Hz)\tNote\n10\tok\n', { direction: 1 }, '',
			'No second column of numbers is there for the quantity: choose one.'],
		['mixed separators', '10\t1\n20;2\n30\t3\n', { direction: 1 }, '1\n10 1 1\n30 3 2\n',
			'1 line is separated otherwise than by tabs, such as line 2, \u201c20;2\u201d, with semicolons: it is not read.'],
		['a header only', 'Freq (Hz);Accel (g)\r\n', {}, '',
			'It holds a header and no rows of numbers: \u201cFreq (Hz) | Accel (g)\u201d.'],
		['quoted cells with separators and a line break inside', '"Freq, Hz","Accel,\nG"\r\n"10,5","1"\r\n"20","0,5"\r\n', {},
			'1\n10.5 1 1\n20 0.5 2\n', 'A decimal comma, as in \u201c10,5\u201d (line 3).'],
		['quoted cells: the header that spans two lines starts on the first', '"Freq, Hz","Accel,\nG"\r\n"10,5","1"\r\n', {},
			'1\n10.5 1 2\n', '1 header row, from line 1, not read as numbers.'],
		['a semicolon CSV with decimal points', 'Freq (Hz);Accel (g)\n10.5;1\n20;0.5\n', {}, '1\n10.5 1 1\n20 0.5 2\n',
			'A decimal point, as in \u201c10.5\u201d (line 2).'],
		['both decimal marks', 'f (Hz);a (g)\n10.5;1\n20;0,5\n1,000;1\n', {}, '1\n10.5 1 1\n20 0.5 2\n',
			'Both decimal marks: a point in \u201c10.5\u201d (line 2) and a comma in \u201c0,5\u201d (line 3).'],
		['1e400 and nan', 'f (Hz)\ta (g)\n1e400\t1\n10\tnan\n', {}, '1\n1e400 1 1\n10 nan 2\n',
			'Line 2, \u201c1e400\u201d, is beyond the largest number a double holds (about 1.8e308): the program reads it as infinity.'],
		['1e400 and nan, their second note', 'f (Hz)\ta (g)\n1e400\t1\n10\tnan\n', {}, '1\n1e400 1 1\n10 nan 2\n',
			'Line 3, \u201cnan\u201d, is not a number: the program reads it as NaN, and the case\'s results are NaN.'],
		['units in the cells', 'f (Hz);a (g)\n10 Hz;1 g\n', {}, '',
			'It holds no rows of numbers: line 2, \u201c10 Hz\u201d is not a number: leave out the unit, and write \u201c10\u201d.'],
		['a batch with lines after its end', '1\n10 1 2\n20 1 2\n', {}, '1\n10 1 2\n',
			'1 line after the answer 2 on line 2 is not read, as the program would not read it.'],
		['nothing but blanks', ' \n\t\n', {}, '', 'It holds no numbers: every line is blank.'],
	];
	for (const [what, text, choices, replies, says] of cases) {
		const result = read(text, fresh, choices);
		assert.equal(result.replies, replies, what + ': ' + result.reason);
		const said = [result.reason, ...result.form.notes, ...result.notes];
		assert.ok(said.some((sentence) => sentence.startsWith(says)), what + ' should say:\n' + says + '\nbut says:\n' + said.join('\n'));
	}
	const ragged = read('Freq (Hz);Accel (g)\n10;1\n20\n30;3;extra\n');
	assert.deepEqual(ragged.skipped, { rows: 1, examples: [{ line: 3, reason: 'the quantity: it is empty' }] });
});

test('a million rows are read in one pass each, in the memory of their text', (t) => {
	const rows = 1000000;
	const parts = ['Frequenz (Hz);Beschleunigung (g)\r\n'];
	for (let i = 1; i <= rows; i++)
		parts.push(i + ',5;0,' + (i % 997) + '\r\n');
	const text = parts.join('');
	const start = performance.now();
	const form = sniff_table(text);
	const sniffed = performance.now();
	const result = read_table(text, form, fresh);
	t.diagnostic('sniff ' + Math.round(sniffed - start) + ' ms, read ' + Math.round(performance.now() - sniffed) + ' ms');
	assert.equal(result.cases, rows);
	// Each row, "1,5;0,1" and CR LF, becomes "1.5 0.1 1" and LF.
	assert.equal(result.replies.length, '1\n'.length + text.length - parts[0].length + rows);
	assert.ok(result.replies.startsWith('1\n1.5 0.1 1\n2.5 0.2 1\n'));
	assert.ok(result.replies.endsWith('\n1000000.5 0.' + (rows % 997) + ' 2\n'));
});
