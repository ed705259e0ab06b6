// SPDX-License-Identifier: MIT
// The results as a table (web/results.js), from the cases as the program
// tells them: the columns for either direction, each frequency as the
// number read, and the forms a spreadsheet takes.  A stand-in writes the
// quantities, as the program's own format does in the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { add_numbers, new_number_list } from '../number_list.js';
import { comma_separated, frequency_text, tab_separated, table_head, table_text } from '../results.js';

const cases_of = (rows) => {
	const list = new_number_list();
	add_numbers(list, new Float64Array(rows.flat()));
	return list;
};
const format = (value) => `<${value}>`;

test('columns for either direction, the quantity given first', () => {
	assert.deepEqual(table_head(true), ['natural frequency (Hz)', 'absolute acceleration (G)', 'relative displacement (inch)']);
	assert.deepEqual(table_head(false), ['natural frequency (Hz)', 'relative displacement (inch)', 'absolute acceleration (G)']);
	assert.deepEqual(table_head(null), table_head(true));
});

test('a frequency as the number read, in the fewest digits that give it back', () => {
	const cases = [[0.5, '0.5'], [1000, '1000'], [1234.5, '1234.5'], [0.1 + 0.2, '0.30000000000000004'],
		[1e21, '1e+21'], [-0, '-0'], [Infinity, 'inf'], [-Infinity, '-inf'], [NaN, 'nan']];
	for (const [value, text] of cases)
		assert.equal(frequency_text(value), text);
});

test('tab-separated for the clipboard, CSV with CR LF and quotes for a file', () => {
	const cases = cases_of([[10, 1, 0.09777], [500, 1, 3.911e-5]]);
	assert.equal(table_text(cases, 2, true, format, tab_separated),
		'natural frequency (Hz)\tabsolute acceleration (G)\trelative displacement (inch)\n' +
		'10\t<1>\t<0.09777>\n500\t<1>\t<0.00003911>\n');
	assert.equal(table_text(cases, 1, false, (value) => `${value},0`, comma_separated),
		'natural frequency (Hz),relative displacement (inch),absolute acceleration (G)\r\n10,"1,0","0.09777,0"\r\n');
	assert.equal(table_text(cases_of([]), 0, null, format, comma_separated).split('\r\n').length, 2);
});

test('200,000 rows, as the page copies them, built in parts', () => {
	const count = 200000;
	const list = new_number_list();
	add_numbers(list, new Float64Array(3 * count).fill(2));
	const text = table_text(list, count, true, () => '1', tab_separated);
	assert.equal(text.length, 'natural frequency (Hz)\tabsolute acceleration (G)\trelative displacement (inch)\n'.length + count * '2\t1\t1\n'.length);
});
