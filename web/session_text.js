// SPDX-License-Identifier: MIT
// The session's text: its bytes, where each line read stands, and its rows at a width.
//
// The text is kept as UTF-8 bytes in chunks of a megabyte, never as many
// strings: a million cases are 160 MB of text, and cost about that.  The
// program's output is ASCII; a line read may be any text.  Lines are
// counted in blocks of block_lines, each knowing where it starts and its
// longest line, which is all that cutting the text into rows needs while
// no line is wider than the screen.  Where the lines read (their echoes)
// begin is kept too: each runs to the end of its line.

import { add_numbers, new_number_list, number_at } from './number_list.js';

export const chunk_bytes = 1 << 20;
const block_lines = 1024;
const line_feed = 10;

export function new_session_text() {
	return {
		chunks: [],
		length: 0,
		// Blocks of lines: where each starts, how many lines it has ended,
		// and its longest line in bytes; the last block is still growing.
		// A line no longer than a row in bytes is no longer in characters.
		block_starts: [],
		block_lines_ended: [],
		block_longest: [],
		line_start: 0,
		lines: 0,
		// Where each echo begins, in order.
		echo_starts: new_number_list('offsets'),
		// The rows, for the width they were cut to: the first row of each
		// block, counted up to rows_block.
		columns: 0,
		block_rows: [],
		rows_block: 0,
	};
}

// Adds bytes to the text; echo_starts (optional) are where in them an
// echo begins.
export function append_text(text, bytes, echo_starts = []) {
	add_numbers(text.echo_starts, echo_starts, text.length);
	count_lines(text, bytes);
	for (let from = 0; from < bytes.length;) {
		const inside = text.length % chunk_bytes;
		if (inside === 0)
			text.chunks.push(new Uint8Array(chunk_bytes));
		const n = Math.min(chunk_bytes - inside, bytes.length - from);
		text.chunks[text.chunks.length - 1].set(bytes.subarray(from, from + n), inside);
		text.length += n;
		from += n;
	}
}

// The blocks for the lines in bytes, which go at the text's end.
function count_lines(text, bytes) {
	if (text.block_starts.length === 0)
		open_block(text, 0);
	let last = text.block_starts.length - 1;
	let longest = text.block_longest[last];
	let ended = text.block_lines_ended[last];
	let line_start = text.line_start - text.length;
	let lines = 0;
	for (let i = 0; i < bytes.length; i++) {
		if (bytes[i] !== line_feed)
			continue;
		if (i - line_start > longest)
			longest = i - line_start;
		line_start = i + 1;
		lines++;
		if (++ended === block_lines) {
			text.block_longest[last] = longest;
			text.block_lines_ended[last] = ended;
			open_block(text, text.length + i + 1);
			last++;
			longest = 0;
			ended = 0;
		}
	}
	text.block_longest[last] = Math.max(longest, bytes.length - line_start);
	text.block_lines_ended[last] = ended;
	text.line_start = text.length + line_start;
	text.lines += lines;
}

function open_block(text, start) {
	text.block_starts.push(start);
	text.block_lines_ended.push(0);
	text.block_longest.push(0);
}

// The byte at an offset.
function byte_at(text, at) {
	return text.chunks[Math.floor(at / chunk_bytes)][at % chunk_bytes];
}

// The bytes from `from` to `to`: a view where they lie in one chunk, else
// a copy.
export function bytes_of(text, from, to) {
	const first = Math.floor(from / chunk_bytes);
	if (Math.floor((to - 1) / chunk_bytes) === first || to <= from)
		return text.chunks[first]?.subarray(from % chunk_bytes, from % chunk_bytes + Math.max(0, to - from)) ?? new Uint8Array(0);
	const copy = new Uint8Array(to - from);
	for (let at = from; at < to;) {
		const chunk = Math.floor(at / chunk_bytes);
		const n = Math.min(to - at, (chunk + 1) * chunk_bytes - at);
		copy.set(text.chunks[chunk].subarray(at % chunk_bytes, at % chunk_bytes + n), at - from);
		at += n;
	}
	return copy;
}

// The end of the line at `from`: the offset of its line feed, or the
// text's length for the unfinished last line.
export function line_end(text, from) {
	for (let at = from; at < text.length;) {
		const chunk = Math.floor(at / chunk_bytes);
		const inside = at % chunk_bytes;
		const limit = Math.min(chunk_bytes, text.length - chunk * chunk_bytes);
		const found = text.chunks[chunk].subarray(0, limit).indexOf(line_feed, inside);
		if (found >= 0)
			return chunk * chunk_bytes + found;
		at = chunk * chunk_bytes + limit;
	}
	return text.length;
}

// The text's pieces for a Blob: views of the chunks, no copy.
export function text_parts(text) {
	return text.chunks.map((chunk, i) => chunk.subarray(0, Math.min(chunk_bytes, text.length - i * chunk_bytes)));
}

// The whole text as a string, decoded in one piece: Firefox keeps a
// string joined from pieces as a copy of its own, the pieces besides.
export function text_string(text) {
	return new TextDecoder().decode(bytes_of(text, 0, text.length));
}

// The text as pieces of output and of lines read: [{ text, typed }].
export function text_pieces(text) {
	const decoder = new TextDecoder();
	const pieces = [];
	let at = 0;
	for (let i = 0; i < text.echo_starts.length; i++) {
		const start = number_at(text.echo_starts, i);
		const end = Math.min(text.length, line_end(text, start) + 1);
		if (start > at)
			pieces.push({ text: decoder.decode(bytes_of(text, at, start)), typed: false });
		pieces.push({ text: decoder.decode(bytes_of(text, start, end)), typed: true });
		at = end;
	}
	if (at < text.length)
		pieces.push({ text: decoder.decode(bytes_of(text, at, text.length)), typed: false });
	return pieces;
}

// Where the last line read ends: the text after it is what the program
// has written since, the question it now asks.
export function after_last_echo(text) {
	const count = text.echo_starts.length;
	if (count === 0)
		return 0;
	return Math.min(text.length, line_end(text, number_at(text.echo_starts, count - 1)) + 1);
}

// The characters of bytes, which are UTF-8.
function characters(bytes) {
	let count = 0;
	for (let i = 0; i < bytes.length; i++)
		if ((bytes[i] & 0xc0) !== 0x80)
			count++;
	return count;
}

// Rows a line from `start` to `end` takes at `columns` characters a row.
function line_rows(text, start, end, columns) {
	const length = end - start <= columns ? end - start : characters(bytes_of(text, start, end));
	return Math.max(1, Math.ceil(length / columns));
}

// Rows of block b.
function rows_of_block(text, b, columns) {
	const last = b === text.block_starts.length - 1;
	const unfinished = last && text.line_start < text.length ? 1 : 0;
	if (text.block_longest[b] <= columns)
		return text.block_lines_ended[b] + unfinished;
	let rows = 0;
	const end = last ? text.length : text.block_starts[b + 1];
	for (let from = text.block_starts[b]; from < end;) {
		const to = line_end(text, from);
		rows += line_rows(text, from, Math.min(to, end), columns);
		from = to + 1;
	}
	return rows;
}

// The rows of the whole text at `columns` characters a row.
export function row_count(text, columns) {
	if (columns !== text.columns) {
		text.columns = columns;
		text.block_rows = [];
		text.rows_block = 0;
	}
	const blocks = text.block_starts.length;
	if (blocks === 0)
		return 0;
	// Every block before the last is counted once; the last again each time.
	for (let b = text.rows_block; b < blocks; b++)
		text.block_rows[b + 1] = (text.block_rows[b] ?? 0) + rows_of_block(text, b, columns);
	text.block_rows[0] = 0;
	text.rows_block = blocks - 1;
	return text.block_rows[blocks];
}

// The block that holds a row, or an offset: of the first `count` values
// in `starts`, the last that is not past `value`.
function block_of(starts, value, count = starts.length) {
	let low = 0;
	let high = count - 1;
	while (low < high) {
		const middle = (low + high + 1) >> 1;
		if (starts[middle] <= value)
			low = middle;
		else
			high = middle - 1;
	}
	return low;
}

// The byte where a line's k-th character starts, for a line of UTF-8.
function character_offset(text, start, end, k) {
	if (k === 0)
		return start;
	let seen = 0;
	for (let at = start; at < end; at++) {
		if ((byte_at(text, at) & 0xc0) !== 0x80) {
			if (seen === k)
				return at;
			seen++;
		}
	}
	return end;
}

// `count` rows from row `first`: for each, where its text starts and ends
// (short of the line feed), where its line starts and ends, and whether
// its line goes on in the next row.
export function rows_from(text, columns, first, count) {
	const total = row_count(text, columns);
	const rows = [];
	if (first >= total)
		return rows;
	let b = block_of(text.block_rows, first, text.block_starts.length);
	let left = first - text.block_rows[b];
	let from = text.block_starts[b];
	let next_block = b + 1 < text.block_starts.length ? text.block_starts[b + 1] : Infinity;
	while (rows.length < count && from < text.length) {
		if (from >= next_block) {
			b++;
			next_block = b + 1 < text.block_starts.length ? text.block_starts[b + 1] : Infinity;
		}
		const to = line_end(text, from);
		// Lines wholly above the first row are passed over.
		if (left > 0 && text.block_longest[b] <= columns) {
			left--;
			from = to + 1;
			continue;
		}
		let line_rows_here = 1;
		let ascii = true;
		if (text.block_longest[b] > columns && to - from > columns) {
			const length = characters(bytes_of(text, from, to));
			ascii = length === to - from;
			line_rows_here = Math.max(1, Math.ceil(length / columns));
		}
		if (left >= line_rows_here) {
			left -= line_rows_here;
			from = to + 1;
			continue;
		}
		const place = (k) => ascii ? Math.min(to, from + k) : character_offset(text, from, to, k);
		for (; left < line_rows_here && rows.length < count; left++) {
			const end = left === line_rows_here - 1 ? to : place((left + 1) * columns);
			rows.push({ start: place(left * columns), end, line_start: from, line_end: to,
				goes_on: left < line_rows_here - 1 });
		}
		left = 0;
		from = to + 1;
	}
	return rows;
}

// The row that holds the byte at `at`.
export function row_of(text, columns, at) {
	row_count(text, columns);
	const b = block_of(text.block_starts, at);
	let row = text.block_rows[b];
	for (let from = text.block_starts[b]; ;) {
		const to = line_end(text, from);
		if (at <= to || to >= text.length) {
			const k = at - from <= columns ? at - from : characters(bytes_of(text, from, at));
			return row + Math.floor(k / columns);
		}
		row += text.block_longest[b] <= columns ? 1 : line_rows(text, from, to, columns);
		from = to + 1;
	}
}

// Where an echo begins on the line from line_start to line_stop, or -1.
export function echo_on_line(text, line_start, line_stop) {
	let low = 0;
	let high = text.echo_starts.length - 1;
	let found = -1;
	while (low <= high) {
		const middle = (low + high) >> 1;
		if (number_at(text.echo_starts, middle) <= line_stop) {
			found = middle;
			low = middle + 1;
		} else {
			high = middle - 1;
		}
	}
	const start = found >= 0 ? number_at(text.echo_starts, found) : -1;
	return start >= line_start ? start : -1;
}

// The first place at or after `from` where `wanted` (bytes) stands, or -1.
export function find_bytes(text, wanted, from) {
	if (wanted.length === 0)
		return -1;
	for (let at = from; at + wanted.length <= text.length;) {
		const chunk = Math.floor(at / chunk_bytes);
		const limit = Math.min(chunk_bytes, text.length - chunk * chunk_bytes);
		const found = text.chunks[chunk].subarray(0, limit).indexOf(wanted[0], at % chunk_bytes);
		if (found < 0) {
			at = chunk * chunk_bytes + limit;
			continue;
		}
		at = chunk * chunk_bytes + found;
		let same = at + wanted.length <= text.length;
		for (let k = 1; same && k < wanted.length; k++)
			same = byte_at(text, at + k) === wanted[k];
		if (same)
			return at;
		at++;
	}
	return -1;
}
