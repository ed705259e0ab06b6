// SPDX-License-Identifier: MIT
// The session's text (web/session_text.js): its bytes and the lines read in
// it, however it is added to, and its rows on a screen of a given width,
// from any row, held to rows cut here from the whole text.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
	after_last_echo, append_text, bytes_of, chunk_bytes, find_bytes, new_session_text, row_count, row_of, rows_from,
	text_parts, text_pieces, text_string,
} from '../session_text.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// A session as the program writes it: output, then each line read echoed
// where it was read; given as [output, line, output, line, ...].
function session_of(pieces, { cut = Infinity } = {}) {
	const text = new_session_text();
	let pending = [];
	const flush = () => {
		const bytes = [];
		const echoes = [];
		let at = 0;
		for (const { piece, echo } of pending) {
			if (echo)
				echoes.push(at);
			const encoded = encoder.encode(piece);
			bytes.push(encoded);
			at += encoded.length;
		}
		const joined = new Uint8Array(at);
		let offset = 0;
		for (const b of bytes) {
			joined.set(b, offset);
			offset += b.length;
		}
		append_text(text, joined, echoes);
		pending = [];
	};
	for (const [i, piece] of pieces.entries()) {
		pending.push({ piece, echo: i % 2 === 1 });
		if (pending.length >= cut)
			flush();
	}
	flush();
	return text;
}

// The rows of a text cut here: each line into rows of `columns`
// characters, the last row of a line ending it.
function rows_by_hand(string, columns) {
	const rows = [];
	const lines = string.split('\n');
	if (lines.at(-1) === '')
		lines.pop();
	for (const line of lines) {
		const characters = [...line];
		for (let from = 0; from === 0 || from < characters.length; from += columns)
			rows.push(characters.slice(from, from + columns).join(''));
	}
	return rows;
}

const row_texts = (text, columns, first, count) =>
	rows_from(text, columns, first, count).map(({ start, end }) => decoder.decode(bytes_of(text, start, end)));

const menu = '\n tarnvelk   ver 1.0   May 29, 2007 \n\n  Select analysis:  \n';
const pieces = [menu, '1\n', '\n Enter natural frequency (Hz) \n', '10\n', '\n Enter absolute acceleration (G) \n',
	'1\n', '\n\n  rel disp =  0.09777 inch\n abs accel =        1 G\n\n\n Another case?  1=yes 2=no \n'];

test('the text, its lines read, and what follows the last, however it is added to', () => {
	const whole = pieces.join('');
	for (const cut of [1, 2, 3, Infinity]) {
		const text = session_of(pieces, { cut });
		assert.equal(text_string(text), whole);
		assert.deepEqual(text_pieces(text), pieces.map((piece, i) => ({ text: piece, typed: i % 2 === 1 })));
		assert.equal(decoder.decode(bytes_of(text, after_last_echo(text), text.length)), pieces.at(-1));
	}
});

test('rows from any row, at any width, long lines and letters beyond ASCII cut into rows', () => {
	const lines = [];
	for (let i = 0; i < 3000; i++)
		lines.push(i % 97 === 0 ? 'é'.repeat(50 + i % 7) + 'x'.repeat(30) : i % 41 === 0 ? String(i).repeat(40) : `line ${i}`);
	const string = lines.join('\n') + '\nunfinished';
	const text = session_of([string]);
	for (const columns of [80, 13]) {
		const expected = rows_by_hand(string, columns);
		assert.equal(row_count(text, columns), expected.length);
		for (const first of [0, 1, 1023, 1024, 1500, expected.length - 5])
			assert.deepEqual(row_texts(text, columns, first, 40), expected.slice(first, first + 40), `${columns} columns, row ${first}`);
		// The row of a place in the text, by the line that holds it.
		const at = encoder.encode(lines.slice(0, 2000).join('\n') + '\n').length;
		assert.equal(expected[row_of(text, columns, at)], rows_by_hand(lines[2000], columns)[0]);
	}
});

test('text across chunks: the parts, and a search that finds what straddles two', () => {
	const text = new_session_text();
	const filler = new Uint8Array(chunk_bytes - 3).fill(0x2e);
	append_text(text, filler);
	append_text(text, encoder.encode('needle in a haystack\n'));
	append_text(text, encoder.encode('and a second needle\n'));
	assert.equal(text_parts(text).length, 2);
	assert.equal(text_parts(text).reduce((size, part) => size + part.length, 0), text.length);
	const needle = encoder.encode('needle');
	const first = find_bytes(text, needle, 0);
	assert.equal(first, chunk_bytes - 3);
	assert.equal(decoder.decode(bytes_of(text, first, first + 6)), 'needle');
	assert.equal(find_bytes(text, needle, first + 1), chunk_bytes - 3 + 'needle in a haystack\nand a second '.length);
	assert.equal(find_bytes(text, encoder.encode('thimble'), 0), -1);
});

test('the whole text as one string, a character cut by the end of a chunk', () => {
	const text = new_session_text();
	append_text(text, new Uint8Array(chunk_bytes - 1).fill(0x2e));
	append_text(text, encoder.encode('\u00e9t\u00e9 = 1 Hz\n'));
	assert.equal(text_string(text), '.'.repeat(chunk_bytes - 1) + '\u00e9t\u00e9 = 1 Hz\n');
});
