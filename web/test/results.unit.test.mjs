// SPDX-License-Identifier: MIT
// The results as a printed table (web/results.js), from the cases as the
// program tells them: the columns for either direction, and each
// frequency as the number read; and a long session's table for a
// spreadsheet (web/table_results.js) built in parts.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { add_numbers, new_number_list } from '../number_list.js';
import { frequency_text, table_head } from '../results.js';
import { results_parts } from '../table_results.js';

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

test('200,000 rows, as the page copies them, built in parts', () => {
	const count = 200000;
	const case_at = () => ({ frequency_hz: 2, given: 1, result: 0.5, given_printed: '       1', result_printed: '     0.5' });
	const parts = results_parts(count, case_at, 1, 'copy');
	assert.ok(parts.length > 10, `${parts.length} parts`);
	assert.equal(parts.join('').length, parts[0].length + count * '2\t1\t0.5\t1\t0.5\n'.length);
});
