// SPDX-License-Identifier: MIT
// The copy of a session kept in the browser (web/kept_records.js): what is
// fed again to restore it, after a crash in the middle of a paste too;
// records that do not hold together, or from another version of the page;
// and how the offer describes a session, in the reader's own way of
// writing dates.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { kept_description, new_kept_input, new_kept_session, restore_plan, sound_session, worth_offering }
	from '../kept_records.js';

const session = (fields) => ({ ...new_kept_session(new Date(2026, 11, 13, 9, 30).getTime()), ...fields });
const input = (lines, read, data = 'x\n') => ({ ...new_kept_input({ kind: 'text', encoding: 'bytes' }, lines), read, data });

describe('what a restore feeds', () => {
	test('every input done with, as far as each was read', () => {
		// A paste of 5 lines of which 3 were read before the answer 2, then
		// nothing: lines after the end are never read.
		const kept = session({ lines_read: 4, inputs: 2 });
		assert.deepEqual(restore_plan(kept, [input(1, 1), input(5, 3)]).map(({ lines }) => lines), [1, 3]);
	});
	test('a paste cut short by a crash: the lines counted, and no line of those after it', () => {
		// 1 line typed, then 3,000,001 pasted of which 204,772 were kept as
		// read when the browser died; a line typed after it was queued.
		const kept = session({ lines_read: 204773, lines_given: 3000003, feeding: true, inputs: 3 });
		const plan = restore_plan(kept, [input(1, 1), input(3000001, null), input(1, null)]);
		assert.deepEqual(plan.map(({ lines }) => lines), [1, 204772, 0]);
	});
	test('records that do not hold the lines counted give nothing', () => {
		assert.equal(restore_plan(session({ lines_read: 5, inputs: 1 }), [input(3, 3)]), null);
		assert.equal(restore_plan(session({ lines_read: 1, inputs: 2 }), [input(1, 1)]), null);
		assert.equal(restore_plan(session({ lines_read: 1, inputs: 1 }), [{ ...input(1, 1), data: 7 }]), null);
	});
});

test('a record of another version of the page, or damaged, is not sound', () => {
	assert.equal(sound_session(session({})), true);
	// The page's first version kept { format, began, records, lines, saved }.
	assert.equal(sound_session({ format: 1, began: 0, records: 1, lines: 3, saved: false }), false);
	assert.equal(sound_session({ format: 99, began: Date.now() }), false);
	assert.equal(sound_session(session({ lines_read: -1 })), false);
	assert.equal(sound_session(session({ first_case: [1, 2] })), false);
	assert.equal(sound_session(null), false);
});

test('a session is offered while a line read is not in a save known to be written', () => {
	assert.equal(worth_offering(session({ lines_read: 0 })), false);
	assert.equal(worth_offering(session({ lines_read: 8, saved_lines: 8 })), false);
	assert.equal(worth_offering(session({ lines_read: 9, saved_lines: 8 })), true);
	assert.equal(worth_offering(session({ lines_read: 8, downloaded: 1 })), true);
});

describe('the offer', () => {
	const format = (value) => value.toPrecision(4).replace(/\.?0+$/, '');
	const kept = session({ lines_read: 3002, lines_given: 3002, cases: 1000, first_case: [10, 1, 0.09777],
		last_case: [500, 2.5, 1.955e-4], accel_given: true });
	test('when, in the reader\'s own way, the cases, the first and the last', () => {
		assert.equal(kept_description(kept, format, 'en-GB'),
			'From 13 Dec 2026, 09:30: 1,000 cases run, the first at 10 Hz and 1 G, the last at 500 Hz and 2.5 G.');
		assert.match(kept_description(kept, format, 'de-DE'), /^From 13\.12\.2026, 09:30: /);
		assert.match(kept_description(kept, format, 'en-US'), /^From Dec 13, 2026, 9:30[\s\u202f]AM: /);
	});
	test('one case, none, a paste cut short, a download', () => {
		assert.match(kept_description({ ...kept, cases: 1, accel_given: false }, format, 'en-GB'), /: 1 case run, at 10 Hz and 1 inch\.$/);
		assert.match(kept_description({ ...kept, cases: 0, lines_read: 1 }, format, 'en-GB'), /: no case run, 1 line read\.$/);
		assert.match(kept_description({ ...kept, feeding: true, lines_read: 204773, lines_given: 3000003 }, format, 'en-GB'),
			/ 500 Hz and 2\.5 G; cut short, 204,773 of 3,000,003 lines read\.$/);
		assert.match(kept_description({ ...kept, downloaded: 1 }, format, 'en-GB'),
			/\. It was given as a download, which the page cannot tell was saved\.$/);
	});
});
