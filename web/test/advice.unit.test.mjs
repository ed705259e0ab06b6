// SPDX-License-Identifier: MIT
// The advice beside the reply field (web/advice.js): the first line that
// will read otherwise than it looks, and how many more there are.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { advice_for } from '../advice.js';

test('commas, decimal commas and units, named by their line', () => {
	const cases = [
		['1\n10,1,1\n20,2,1\n', 'Line 2, “10,1,1”: read as 10, and “,1,1” cannot be read, so the replies after it answer ' +
			'other questions. Separate replies with spaces or line breaks, not commas. 1 more line is like it.'],
		['1\r\n\r\n10,5\r\n1\r\n', 'Line 3, “10,5”: read as 10, not 10.5, and “,5” cannot be read. Write 10.5.'],
		['1\r100Hz\r1\r', 'Line 2, “100Hz”: read as 100, and “Hz” cannot be read, so the next question is asked again. ' +
			'Leave out units.'],
		['1\n10\n1e3\n-2.5 +.5\n0x10\n', ''],
	];
	for (const [text, advice] of cases)
		assert.equal(advice_for(text), advice, JSON.stringify(text));
});

test('a batch of a million plain cases takes no advice, and no time to look', () => {
	const text = '1\n' + '1234.5\n0.147\n1\n'.repeat(1000000);
	const began = performance.now();
	assert.equal(advice_for(text + 'ten\n20,5\n'), 'Line 3000003, “20,5”: read as 20, not 20.5, and “,5” cannot be read. Write 20.5.');
	assert.ok(performance.now() - began < 2000, `${performance.now() - began} ms`);
});
