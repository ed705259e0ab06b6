// SPDX-License-Identifier: MIT
// The results as tables: CSV with a decimal point and commas, CSV with a
// decimal comma and semicolons, and tab-separated rows to copy; each
// column named with its unit, the values as printed and the exact
// doubles.  The printed values are Python's "%8.4g" of the doubles.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { results_formats, results_csv, results_copy, exact_text } from '../table_results.js';

const cases = [
	{ frequency_hz: 10, given: 1, result: 0.09777494221485596, given_printed: '       1', result_printed: ' 0.09777' },
	{ frequency_hz: 500, given: 1, result: 3.9109976885942386e-05, given_printed: '       1', result_printed: '3.911e-05' },
	{ frequency_hz: 0.1, given: 0.1 + 0.2, result: 293.32482664456785, given_printed: '     0.3', result_printed: '   293.3' },
	{ frequency_hz: 0, given: 1, result: Infinity, given_printed: '       1', result_printed: '     inf' },
	{ frequency_hz: 1e21, given: 5e-324, result: NaN, given_printed: '4.941e-324', result_printed: '    -nan' },
	{ frequency_hz: -0, given: -0, result: 1 / 3, given_printed: '      -0', result_printed: '  0.3333' },
];

test('the two CSV forms are named for the reader to choose', () => {
	assert.deepEqual(results_formats.map((format) => format.name), [
		'CSV (decimal point, comma-separated)',
		'CSV (decimal comma, semicolon-separated \u2014 for spreadsheets in German, French, \u2026)',
	]);
});

test('each form writes the columns with their units, the printed values and the exact doubles', () => {
	assert.equal(results_csv(cases, 1, 'csv'),
		'natural frequency (Hz),absolute acceleration (G),relative displacement (inch),' +
			'exact absolute acceleration (G),exact relative displacement (inch)\r\n' +
		'10,1,0.09777,1,0.09777494221485596\r\n' +
		'500,1,3.911e-05,1,0.000039109976885942386\r\n' +
		'0.1,0.3,293.3,0.30000000000000004,293.32482664456785\r\n' +
		'0,1,inf,1,inf\r\n' +
		'1e+21,4.941e-324,-nan,5e-324,nan\r\n' +
		'-0,-0,0.3333,-0,0.3333333333333333\r\n');
	assert.equal(results_csv(cases, 1, 'csv_decimal_comma'),
		'natural frequency (Hz);absolute acceleration (G);relative displacement (inch);' +
			'exact absolute acceleration (G);exact relative displacement (inch)\r\n' +
		'10;1;0,09777;1;0,09777494221485596\r\n' +
		'500;1;3,911e-05;1;0,000039109976885942386\r\n' +
		'0,1;0,3;293,3;0,30000000000000004;293,32482664456785\r\n' +
		'0;1;inf;1;inf\r\n' +
		'1e+21;4,941e-324;-nan;5e-324;nan\r\n' +
		'-0;-0;0,3333;-0;0,3333333333333333\r\n');
	assert.equal(results_copy(cases.slice(0, 2), 2, ','),
		'natural frequency (Hz)\trelative displacement (inch)\tabsolute acceleration (G)\t' +
			'exact relative displacement (inch)\texact absolute acceleration (G)\n' +
		'10\t1\t0,09777\t1\t0,09777494221485596\n' +
		'500\t1\t3,911e-05\t1\t0,000039109976885942386\n');
	assert.equal(results_copy([], 1), 'natural frequency (Hz)\tabsolute acceleration (G)\trelative displacement (inch)\t' +
		'exact absolute acceleration (G)\texact relative displacement (inch)\n');
});

test('each exact value reads back as the same double, in either decimal mark', () => {
	const read_back = (text) => ({ inf: Infinity, '-inf': -Infinity, nan: NaN })[text] ?? Number(text);
	const doubles = [0.1, 1 / 3, 2 / 3, 1e21, 1e-7, 123456789012345680000, 5e-324, 2.2250738585072014e-308,
		1.7976931348623157e308, -0, 0, Infinity, -Infinity, NaN, 0.09777494221485596, 3.9109976885942386e-05];
	for (const x of doubles) {
		assert.ok(Object.is(read_back(exact_text(x)), x), String(x));
		assert.ok(Object.is(read_back(exact_text(x).replace(',', '.')), x));
		const comma = results_csv([{ frequency_hz: x, given: x, result: x, given_printed: '1', result_printed: '1' }], 1,
			'csv_decimal_comma').split('\r\n')[1].split(';');
		for (const cell of [comma[0], comma[3], comma[4]])
			assert.ok(Object.is(read_back(cell.replace(',', '.')), x), cell);
	}
});
