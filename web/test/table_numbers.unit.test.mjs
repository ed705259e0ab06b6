// SPDX-License-Identifier: MIT
// A cell as a number: each form spreadsheets write, read with a decimal
// point, with a decimal comma, and in a table that has both, into the
// program's own syntax; and what a header's words say a column holds.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { cell_form, read_cell, why_not_read, number_note } from '../table_numbers.js';
import { describe_column } from '../table_columns.js';

test('each form of a number reads as its decimal mark says, and no other way', () => {
	const cases = [
		// [cell, form, with a point, with a comma, in a table with both]
		['10', 'integer', '10', '10', '10'],
		[' -3 ', 'integer', '-3', '-3', '-3'],
		['4e5', 'integer', '4e5', '4e5', '4e5'],
		['20.5', 'point', '20.5', null, '20.5'],
		['.5', 'point', '.5', null, '.5'],
		['0.125', 'point', '0.125', null, '0.125'],
		['1.000e3', 'point', '1.000e3', null, '1.000e3'],
		['1,000.5', 'point', '1000.5', null, '1000.5'],
		['1,000,000', 'point', '1000000', null, '1000000'],
		['20,5', 'comma', null, '20.5', '20.5'],
		[',5', 'comma', null, '.5', '.5'],
		['0,125', 'comma', null, '0.125', '0.125'],
		['1,0000', 'comma', null, '1.0000', '1.0000'],
		['1,5E-3', 'comma', null, '1.5E-3', '1.5E-3'],
		['1.000,5', 'comma', null, '1000.5', '1000.5'],
		['1.000.000', 'comma', null, '1000000', '1000000'],
		['1,000', 'comma_or_thousands', '1000', '1.000', null],
		['-12,345', 'comma_or_thousands', '-12345', '-12.345', null],
		['1.000', 'point_or_thousands', '1.000', '1000', null],
		['1\u00a0000', 'grouped', '1000', '1000', '1000'],
		['12\u202f345\u202f678', 'grouped', '12345678', '12345678', '12345678'],
		['1 000,25', 'grouped', null, '1000.25', '1000.25'],
		["1'000.5", 'grouped', '1000.5', null, '1000.5'],
		['inf', 'special', 'inf', 'inf', 'inf'],
		['-Infinity', 'special', '-Infinity', '-Infinity', '-Infinity'],
		['NaN', 'special', 'NaN', 'NaN', 'NaN'],
		['', 'empty', null, null, null],
		['100Hz', 'text', null, null, null],
		['0-pk', 'text', null, null, null],
		['1.2.3', 'text', null, null, null],
		['1,00,000', 'text', null, null, null],
		['1 00', 'text', null, null, null],
		['1e', 'text', null, null, null],
		['.', 'text', null, null, null],
		['0x10', 'text', null, null, null],
	];
	for (const [cell, form, point, comma, mixed] of cases) {
		assert.equal(cell_form(cell), form, cell);
		assert.deepEqual([read_cell(cell, '.'), read_cell(cell, ','), read_cell(cell, 'mixed')], [point, comma, mixed], cell);
	}
});

test('a cell not read says why, and how to write it where it can', () => {
	const cases = [
		['100Hz', '.', '\u201c100Hz\u201d is not a number: leave out the unit, and write \u201c100\u201d'],
		['0,5 g', ',', '\u201c0,5 g\u201d is not a number: leave out the unit, and write \u201c0,5\u201d'],
		['n/a', '.', '\u201cn/a\u201d is not a number'],
		['20.5', ',', '\u201c20.5\u201d has a decimal point, and this table\'s numbers have a decimal comma'],
		['1,000', 'mixed', '\u201c1,000\u201d reads as two numbers, one with a decimal point and one with a decimal comma, and this table has both'],
		['  ', '.', 'it is empty'],
	];
	for (const [cell, mark, reason] of cases)
		assert.equal(why_not_read(cell, mark), reason);
	// The unit's advice, followed, reads.
	assert.equal(read_cell('100', '.'), '100');
	assert.equal(read_cell('0,5', ','), '0.5');
});

test('numbers beyond a double, and not numbers, are said to be so', () => {
	const cases = [
		['10', ''],
		['1e308', ''],
		['5e-324', ''],
		['123456789012345678901234567890', ''],
		['1e400', 'is beyond the largest number a double holds (about 1.8e308): the program reads it as infinity'],
		['-1.5e309', 'is beyond the largest number a double holds (about 1.8e308): the program reads it as minus infinity'],
		['1' + '0'.repeat(400), 'is beyond the largest number a double holds (about 1.8e308): the program reads it as infinity'],
		['1e-400', 'is below the smallest number a double holds (about 4.9e-324): the program reads it as 0'],
		['0e-400', ''],
		['nan', 'is not a number: the program reads it as NaN, and the case\'s results are NaN'],
		['-inf', 'is infinite: the program reads it as minus infinity'],
		['Infinity', 'is infinite: the program reads it as infinity'],
	];
	for (const [plain, note] of cases)
		assert.equal(number_note(plain), note, plain);
});

test('a header\'s words say what its column holds, and a unit the program does not take is refused', () => {
	const cases = [
		// [header, kind, unit, refused: a piece of the reason, or null]
		['Freq (Hz)', 'frequency', 'Hz', null],
		['Frequency', 'frequency', '', null],
		['f [Hz]', 'frequency', 'Hz', null],
		['f / Hz', 'frequency', 'Hz', null],
		['Frequenz [HZ]', 'frequency', 'Hz', null],
		['natural frequency (Hz)', 'frequency', 'Hz', null],
		['Accel (G 0-pk)', 'acceleration', 'G', null],
		['Acceleration (g)', 'acceleration', 'g', null],
		['Beschleunigung (g)', 'acceleration', 'g', null],
		['Accel X (G)', 'acceleration', 'G', null],
		['a (g rms)', 'acceleration', 'g', null],
		['Displacement (in)', 'displacement', 'in', null],
		['Disp (inch)', 'displacement', 'inch', null],
		['Weg (Zoll)', 'displacement', 'zoll', null],
		['x (in)', 'displacement', 'in', null],
		['More', null, '', null],
		['Time (s)', null, '', null],
		['Channel 2', null, '', null],
		['', null, '', null],
		['Freq (kHz)', 'frequency', 'kHz', 'multiply the column by 1000'],
		['Speed (rpm)', 'frequency', 'rpm', 'divide the column by 60'],
		['Vel (rpm)', 'velocity', 'rpm', 'its header names a velocity in rpm, which is a unit of frequency'],
		['RPM', 'frequency', 'rpm', 'divide the column by 60'],
		['Disp (mm)', 'displacement', 'mm', 'divide the column by 25.4'],
		['Displacement in mm', 'displacement', 'mm', 'divide the column by 25.4'],
		['Disp (cm)', 'displacement', 'cm', 'divide the column by 2.54'],
		['Weg (\u00b5m)', 'displacement', '\u00b5m', 'divide the column by 25400'],
		['Weg [\u03bcm]', 'displacement', '\u00b5m', 'divide the column by 25400'],
		['Disp (mils)', 'displacement', 'mils', 'divide the column by 1000'],
		['a (m/s\u00b2)', 'acceleration', 'm/s\u00b2', 'divide the column by 9.8044'],
		['Accel m/s^2', 'acceleration', 'm/s\u00b2', 'divide the column by 9.8044'],
		['Beschleunigung (m/s2)', 'acceleration', 'm/s\u00b2', 'divide the column by 9.8044'],
		['Accel (mg)', 'acceleration', 'mg', 'divide the column by 1000'],
		['Vel (in/s)', 'velocity', 'in/s', 'a velocity is neither'],
		['Accel (mm)', 'acceleration', 'mm', 'its header names an acceleration in mm, which is a unit of displacement'],
	];
	for (const [header, kind, unit, refused] of cases) {
		const column = describe_column(header);
		assert.deepEqual([column.kind, column.unit], [kind, unit], header);
		if (refused === null)
			assert.equal(column.refused, null, header);
		else
			assert.ok(column.refused?.includes(refused), header + ': ' + column.refused);
	}
});
