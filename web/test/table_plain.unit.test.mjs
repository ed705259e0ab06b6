// SPDX-License-Identifier: MIT
// Whether a paste or a file runs as it stands, as at a console, or is
// shown first: the program's own dry run says which replies it would read
// only in part; the text's form and the session's place say the rest.
// The dry runs here are what the program does with each text, as its
// manual tells: a reply ends where a number ends, and the rest of the
// word is dropped as unreadable.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { decode_table_bytes } from '../table_decode.js';
import { sniff_table } from '../table_sniff.js';
import { needs_preview } from '../table_plain.js';

const fixture = (name) => decode_table_bytes(new Uint8Array(readFileSync(new URL('tables/' + name, import.meta.url)))).text;
const at_menu = { question: 'menu', direction: null };
const under_way = { question: 'frequency', direction: 1 };
// Every reply of a text read whole, as the dry run of a plain batch says.
const whole = (text) => ({ replies: text.split(/\s+/).filter(Boolean).map((word, i) => ({ line: i + 1, text: word, taken: word.length })) });

test('the dialogue\'s own replies run as they stand, where they fit the session', () => {
	const cases = [
		['a batch, in a new session', '1\n10 1 1\n500 2 2\n', at_menu],
		['one reply a line, as the manual writes a batch', '2\n10\n0.1\n1\n100\n0.01\n2\n', at_menu],
		['columns copied from a spreadsheet, as the page\'s help says', '1\n10.5\t1\t1\n20\t1\t2\n', at_menu],
		['cases alone, into a session under way', '10 1 1\n20 1 2\n', under_way],
		['"another case" and cases, where the session asks it', '1\n10 1 2\n', { question: 'answer', direction: 1 }],
		['a few replies, ending halfway through a case', '1\n10\n', at_menu],
		['answers to "Another case?" other than 1, which go on as 1 does', '1\n10\n1\n0\n500\n1\n3\n20 1 2\n', at_menu],
		['nothing but blanks', '\n \n', at_menu],
	];
	for (const [what, text, session] of cases)
		assert.deepEqual(needs_preview(sniff_table(text), whole(text), session), { preview: false, reasons: [] }, what);
});

test('anything else is shown first, saying why', () => {
	const cases = [
		// [what, text, session, the dry run's replies, the reasons]
		['Excel\'s CSV in Germany', fixture('european_batch.csv'), at_menu,
			[{ line: 1, text: '1;;', taken: 1 }, { line: 2, text: '10;1;1', taken: 2 }],
			['Line 1, \u201c1;;\u201d: the program reads \u201c1\u201d of it, and leaves the rest, \u201c;;\u201d, to the next question; 1 more line like it.',
				'Cells separated by semicolons.', 'Decimal commas, as \u201c20,5\u201d on line 3.']],
		['a header with "0-pk"', fixture('logger.txt'), at_menu, [{ line: 1, text: 'Run', taken: 0 }],
			['Line 1, \u201cRun\u201d: the program cannot read it, and drops it.', '3 header rows, the first \u201cRun 12\u201d.']],
		['a batch pasted into a session under way', fixture('session_batch.txt'), under_way, null,
			['It starts with a menu answer (\u201c1\u201d), and the session has its direction already.']],
		['cases alone, into a new session', '10 1 1\n20 1 2\n', at_menu, null,
			['It starts with a case, and the session waits for the direction (1 or 2).']],
		['"10,1", columns apart by commas', fixture('comma_pairs.csv'), at_menu, [{ line: 1, text: '10,1', taken: 2 }],
			['Line 1, \u201c10,1\u201d: the program reads \u201c10\u201d of it, and leaves the rest, \u201c,1\u201d, to the next question.',
				'Cells separated by commas.']],
		['"1,000", which reads two ways', fixture('thousands_comma.txt'), under_way, [{ line: 1, text: '1,000', taken: 1 }],
			['Line 1, \u201c1,000\u201d: the program reads \u201c1\u201d of it, and leaves the rest, \u201c,000\u201d, to the next question.',
				'\u201c1,000\u201d on line 1 reads as 1000 where a point marks decimals, and as 1 where a comma does.']],
		['"1 000", with no-break spaces', fixture('thousands_blank.txt'), under_way, [{ line: 1, text: '1\u00a0000', taken: 1 }],
			['Line 1, \u201c1\u00a0000\u201d: the program reads \u201c1\u201d of it, and leaves the rest, \u201c\u00a0000\u201d, to the next question.',
				'Thousands separated by no-break spaces, as \u201c1\u00a0000\u201d on line 1; narrow no-break spaces, as \u201c2\u202f000\u201d on line 2.']],
		['two columns of numbers and no more, all read whole', '10\t1\n20\t2\n', at_menu, null,
			['Its numbers are not the replies in order, from the direction (\u201cSelect analysis\u201d) on, as the session waits for.']],
		['a paste into an ended session', '1\n10 1 2\n', { question: 'ended', direction: 1 }, null, ['The session has ended.']],
	];
	for (const [what, text, session, replies, reasons] of cases) {
		const result = needs_preview(sniff_table(text), replies ? { replies } : whole(text), session);
		assert.deepEqual(result, { preview: true, reasons }, what);
	}
});
