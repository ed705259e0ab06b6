// SPDX-License-Identifier: MIT
// Up and Down through the replies read (web/history.js), as a shell's
// history: the newest thousand, each once in a row, and the line being
// typed kept below the newest.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { forget_draft, history_size, new_history, recall, remember } from '../history.js';

test('Up and Down walk the lines read, and come back to the line being typed', () => {
	const history = new_history();
	remember(history, ['1', '', '10', '10', '1']);
	const steps = [[-1, '1'], [-1, '10'], [-1, '1'], [-1, null], [1, '10'], [1, '1'], [1, 'x'], [1, null]];
	for (const [i, [step, expected]] of steps.entries())
		assert.equal(recall(history, step, 'x'), expected, `step ${i + 1}`);
	// A line entered is no longer a draft to come back to.
	recall(history, -1, 'typed');
	forget_draft(history);
	remember(history, ['2']);
	assert.equal(recall(history, -1, ''), '2');
	assert.equal(recall(history, 1, '?'), '');
});

test('it keeps the newest thousand lines', () => {
	const history = new_history();
	remember(history, Array.from({ length: 1500 }, (_, i) => String(i)));
	remember(history, ['last']);
	assert.equal(history_size, 1000);
	let oldest = null;
	for (let line; (line = recall(history, -1, '')) !== null;)
		oldest = line;
	assert.equal(oldest, '501');
});
