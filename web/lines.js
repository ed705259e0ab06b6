// SPDX-License-Identifier: MIT
// The lines fed to the program: a paste, a file or a line typed, in the form the program takes.
//
// This is the one place where text becomes the program's input.  A source
// holds one such input and gives its lines in batches, as the program is
// to read them: for each line the bytes it reads, its line feed included,
// and what the screen echoes for it, which is the same bytes unless the
// line's text differs from them (a line of a file in UTF-16, a CR before
// its line feed, a byte that is not UTF-8).  A batch is
// { bytes, sizes, count }: the bytes of `count` lines, each followed by
// its own echo where it has one, and two sizes for each line in `sizes`,
// its own and its echo's (0 for an echo of its own bytes).
//
// A source tells its `count` of lines and its `size`, in bytes or
// characters, which says whether it is long; a long text is made ready a
// piece at a time, count_some(pieces) saying whether it is done.  It also
// says how to make it again, `kept`, which the copy of the session in the
// browser's storage holds: { kind, encoding } and the data, as `text` for
// a short text, as `pieces` of bytes (a text's UTF-8, or a file's bytes),
// and for a file as the `file` itself where it came as one.  Its lines are
// cut only as they are fed, and counted only when asked, so that a paste
// of millions of lines starts at once and costs little more memory than
// its text.

const encoder = new TextEncoder();

// How the session's input is encoded, which its first bytes decide as the
// program's console does: "bytes" (ASCII or UTF-8), or UTF-16 after a file
// that begins with its mark, whose later lines typed or pasted then go in
// UTF-16 too.
const byte_encoding = 'bytes';

// A batch is cut once it holds this many bytes (and one line at least); a
// long text is made ready this many characters at a time.
const batch_bytes = 1 << 16;
const piece_characters = 1 << 20;

const line_feed = 10;
const carriage_return = 13;

// Room for the sizes of a batch's lines, kept by each source and grown as
// needed, keeping the sizes already in it: the program takes a copy of each
// batch.
function sizes_room(room, count) {
	if (room.length >= 2 * count)
		return room;
	const bigger = new Uint32Array(Math.max(2 * count, 2 * room.length, 256));
	bigger.set(room);
	return bigger;
}

// Whether bytes are all ASCII, with no CR: a line of them echoes itself.
function plain(bytes, from, to) {
	for (let i = from; i < to; i++)
		if (bytes[i] >= 0x80 || bytes[i] === carriage_return)
			return false;
	return true;
}

// Line breaks in UTF-8 bytes: LF, CR LF or CR each end one line.
function count_breaks(bytes) {
	let breaks = 0;
	for (let i = 0; i < bytes.length; i++) {
		const b = bytes[i];
		if (b === line_feed || b === carriage_return && bytes[i + 1] !== line_feed)
			breaks++;
	}
	return breaks;
}

// The lines of a text that ends with a line break, in UTF-8 bytes; each
// line ends at LF, CR LF or CR, whichever tool wrote the text, and goes to
// the program with a line feed alone, as a terminal gives it.  At most
// `limit` lines are given.
function utf8_text_source(bytes, count, limit) {
	let at = 0;
	let given = 0;
	let room = new Uint32Array(0);
	const has_cr = bytes.includes(carriage_return);
	const lines = Math.min(count, limit);
	return {
		next() {
			if (given >= lines || at >= bytes.length)
				return null;
			const wanted = lines - given;
			if (!has_cr) {
				// The lines stand as the program takes them: a run of them.
				let end = at;
				let n = 0;
				const last = bytes.length - 1;
				while (n < wanted && end <= last && (n === 0 || end - at < batch_bytes)) {
					let to = end;
					while (to < last && bytes[to] !== line_feed)
						to++;
					if (2 * n + 2 > room.length)
						room = sizes_room(room, n + 1);
					room[2 * n] = to + 1 - end;
					room[2 * n + 1] = 0;
					n++;
					end = to + 1;
				}
				const batch = { bytes: bytes.subarray(at, end), sizes: room.subarray(0, 2 * n), count: n };
				at = end;
				given += n;
				return batch;
			}
			// Each line's break becomes a line feed.
			const out = new Uint8Array(Math.min(bytes.length - at, batch_bytes + 1024));
			let size = 0;
			let n = 0;
			let out_room = out;
			while (n < wanted && at < bytes.length && (n === 0 || size < batch_bytes)) {
				let to = at;
				while (to < bytes.length && bytes[to] !== line_feed && bytes[to] !== carriage_return)
					to++;
				const length = to - at + 1;
				if (size + length > out_room.length) {
					const bigger = new Uint8Array(Math.max(2 * out_room.length, size + length));
					bigger.set(out_room.subarray(0, size));
					out_room = bigger;
				}
				out_room.set(bytes.subarray(at, to), size);
				out_room[size + length - 1] = line_feed;
				room = sizes_room(room, n + 1);
				room[2 * n] = length;
				room[2 * n + 1] = 0;
				size += length;
				n++;
				at = bytes[to] === carriage_return && bytes[to + 1] === line_feed ? to + 2 : to + 1;
			}
			given += n;
			return { bytes: out_room.subarray(0, size), sizes: room.subarray(0, 2 * n), count: n };
		},
	};
}

// A line's text in UTF-16, with its line feed.
function utf16_line(line, encoding) {
	const bytes = new Uint8Array(2 * line.length + 2);
	const high = encoding === 'utf-16be' ? 0 : 1;
	for (let i = 0; i <= line.length; i++) {
		const unit = i < line.length ? line.charCodeAt(i) : line_feed;
		bytes[2 * i + high] = unit >> 8;
		bytes[2 * i + 1 - high] = unit & 255;
	}
	return bytes;
}

// Lines given one by one as { read, echo }, echo null where it is the
// bytes read: a batch of them, which the program takes whole.
function batch_of(lines) {
	let size = 0;
	for (const { read, echo } of lines)
		size += read.length + (echo ? echo.length : 0);
	const bytes = new Uint8Array(size);
	const sizes = new Uint32Array(2 * lines.length);
	let at = 0;
	for (const [i, { read, echo }] of lines.entries()) {
		bytes.set(read, at);
		at += read.length;
		sizes[2 * i] = read.length;
		if (echo) {
			bytes.set(echo, at);
			at += echo.length;
			sizes[2 * i + 1] = echo.length;
		}
	}
	return { bytes, sizes, count: lines.length };
}

// Lines made one at a time by line(i), for i below count.
function line_by_line_source(count, line) {
	let given = 0;
	return {
		count,
		size: count,
		next() {
			if (given >= count)
				return null;
			const lines = [];
			for (let size = 0; given < count && (lines.length === 0 || size < batch_bytes); given++) {
				lines.push(line(given));
				size += lines[lines.length - 1].read.length;
			}
			return batch_of(lines);
		},
	};
}

// The lines of a text (a paste, or lines typed) that ends with a line
// break, in the session's encoding; at most `limit` of them.  The text is
// a string, or its UTF-8 bytes (as the copy kept gives them back).  A long
// one is made ready a piece at a time (count_some): encoded in pieces of
// piece_characters, each ending at a line break, and counted; a short one
// at once.
export function text_lines(text, encoding = byte_encoding, limit = Infinity) {
	if (encoding !== byte_encoding) {
		const string = typeof text === 'string' ? text : new TextDecoder().decode(text);
		const lines = string.split(/\r\n|\r|\n/);
		return {
			...line_by_line_source(Math.min(lines.length - 1, limit), (i) =>
				({ read: utf16_line(lines[i], encoding), echo: encoder.encode(lines[i] + '\n') })),
			kept: { kind: 'text', encoding, text: string },
		};
	}
	const pieces = [];
	let breaks = 0;
	let at = 0;
	let ready = false;
	// The next piece, ending after a line break, a CR LF kept whole.
	const next_piece = () => {
		const cut = (find) => {
			let end = find(line_feed, at + piece_characters);
			const cr = find(carriage_return, at + piece_characters);
			if (cr >= 0 && (end < 0 || cr < end))
				end = (typeof text === 'string' ? text.charCodeAt(cr + 1) : text[cr + 1]) === line_feed ? cr + 1 : cr;
			return end < 0 ? text.length : end + 1;
		};
		const end = typeof text === 'string' ? cut((c, from) => text.indexOf(String.fromCharCode(c), from))
			: cut((c, from) => text.indexOf(c, from));
		const piece = typeof text === 'string' ? encoder.encode(text.slice(at, end)) : text.subarray(at, end);
		pieces.push(piece);
		breaks += count_breaks(piece);
		at = end;
		ready = at >= text.length;
	};
	const count_some = (pieces_wanted) => {
		for (let n = 0; n < pieces_wanted && !ready; n++)
			next_piece();
		return ready;
	};
	const source = {
		get count() {
			count_some(Infinity);
			return Math.min(breaks, limit);
		},
		count_some,
		size: text.length,
		encoding,
		// A short text is kept as it is, a long one as its pieces.
		get kept() {
			count_some(Infinity);
			return typeof text === 'string' && text.length <= piece_characters
				? { kind: 'text', encoding, text } : { kind: 'text', encoding, pieces };
		},
		next: null,
	};
	let piece_at = 0;
	let given = 0;
	let feeding = null;
	source.next = () => {
		count_some(Infinity);
		while (given < limit && piece_at <= pieces.length) {
			const batch = feeding?.next() ?? null;
			if (batch !== null) {
				given += batch.count;
				return batch;
			}
			if (piece_at === pieces.length)
				break;
			feeding = utf8_text_source(pieces[piece_at++], Infinity, limit - given);
		}
		return null;
	};
	return source;
}

// Lines that bring a new session to a question where another stands, for
// a dry run of what that one is to read: a text of replies in the
// session's encoding, and in UTF-16 after the byte order mark with which
// such a session began.
export function setup_lines(text, encoding = byte_encoding) {
	if (encoding === byte_encoding)
		return text_lines(text);
	const lines = text.split('\n').slice(0, -1);
	const mark = encoding === 'utf-16be' ? [0xfe, 0xff] : [0xff, 0xfe];
	return line_by_line_source(Math.max(lines.length, 1), (i) => {
		const line = utf16_line(lines[i] ?? '', encoding);
		if (i > 0)
			return { read: line, echo: null };
		const read = new Uint8Array(line.length + 2);
		read.set(mark);
		read.set(line, 2);
		return { read, echo: null };
	});
}

// The encoding a file's first bytes give: a UTF-16 byte order mark, or
// bytes as they are.
export function file_encoding(bytes) {
	return bytes[0] === 0xff && bytes[1] === 0xfe ? 'utf-16le'
		: bytes[0] === 0xfe && bytes[1] === 0xff ? 'utf-16be' : byte_encoding;
}

// The lines of a file, as the console program reads it from its standard
// input: its bytes as they are, a byte order mark and CR LF line ends
// included.  Each line ends after its line feed, or after a CR that no
// line feed follows, as old Macintosh programs end lines; the end of the
// file ends the last line, as it ends the last number at a console, so a
// line without a line feed gets one.  Each line echoes its text: without
// the mark, the CR, or the line feed.  At most `limit`
// lines are given.  The copy kept holds `file` (a Blob of the bytes) where
// given, as the browser stores a file without the page copying it.  A
// long file is counted a piece at a time (count_some), its lines cut as
// they are fed.
export function file_lines(bytes, limit = Infinity, file = null) {
	const encoding = file_encoding(bytes);
	const unit = encoding === byte_encoding ? 1 : 2;
	const feed = encoding === 'utf-16be' ? [0, line_feed] : encoding === 'utf-16le' ? [line_feed, 0] : [line_feed];
	const text_of = new TextDecoder(encoding === byte_encoding ? 'utf-8' : encoding);
	const has_cr = bytes.includes(carriage_return);
	// Where the line from `from` ends: after its line feed, or after a CR
	// that no line feed follows, or at the end.
	const is_unit = (at, unit_byte) => unit === 1 ? bytes[at] === unit_byte
		: bytes[at] === (encoding === 'utf-16le' ? unit_byte : 0) && bytes[at + 1] === (encoding === 'utf-16le' ? 0 : unit_byte);
	const lone_cr = (at) => is_unit(at, carriage_return) && !is_unit(at + unit, line_feed);
	const line_end = (from) => {
		if (unit === 1) {
			const at = bytes.indexOf(line_feed, from);
			const end = at < 0 ? bytes.length : at + 1;
			if (!has_cr)
				return end;
			for (let cr = bytes.indexOf(carriage_return, from); cr >= 0 && cr < end; cr = bytes.indexOf(carriage_return, cr + 1))
				if (lone_cr(cr))
					return cr + 1;
			return end;
		}
		for (let at = from; at + 1 < bytes.length; at += 2)
			if (is_unit(at, line_feed) || lone_cr(at))
				return at + 2;
		return bytes.length;
	};
	// The line from `from` to `to`: its bytes, and its echo where that is
	// not the same bytes.
	const line = (from, to) => {
		const finished = to - from >= unit && bytes[to - unit] === feed[0] && bytes[to - 1] === feed[unit - 1];
		if (unit === 1 && finished && plain(bytes, from, to))
			return { read: bytes.subarray(from, to), echo: null };
		let read = bytes.subarray(from, to);
		if (!finished) {
			read = new Uint8Array(to - from + unit);
			read.set(bytes.subarray(from, to));
			read.set(feed, to - from);
		}
		const text = text_of.decode(bytes.subarray(from, finished ? to - unit : to)).replace(/\r$/, '');
		return { read, echo: encoder.encode(text + '\n') };
	};
	let ends = 0;
	let counted_to = 0;
	let count = null;
	const count_some = (pieces_wanted) => {
		for (let n = 0; n < pieces_wanted && count === null; n++) {
			const to = Math.min(bytes.length, counted_to + (1 << 20));
			if (unit === 1) {
				for (let i = counted_to; i < to; i++)
					if (bytes[i] === line_feed || bytes[i] === carriage_return && bytes[i + 1] !== line_feed)
						ends++;
			} else {
				for (let i = counted_to; i + 1 < to; i += 2)
					if (is_unit(i, line_feed) || lone_cr(i))
						ends++;
			}
			counted_to = to;
			if (counted_to >= bytes.length) {
				const n = bytes.length;
				const ends_with_feed = n >= unit && n % unit === 0 && (is_unit(n - unit, line_feed) || is_unit(n - unit, carriage_return));
				count = Math.min(ends + (n > 0 && !ends_with_feed ? 1 : 0), limit);
			}
		}
		return count !== null;
	};
	let at = 0;
	let given = 0;
	let room = new Uint32Array(0);
	return {
		get count() {
			count_some(Infinity);
			return count;
		},
		count_some,
		size: bytes.length,
		kept: { kind: 'file', encoding, file, pieces: [bytes] },
		encoding,
		next() {
			if (given >= limit || at >= bytes.length)
				return null;
			const first = at;
			const lines = [];
			for (let size = 0; given + lines.length < limit && at < bytes.length && (lines.length === 0 || size < batch_bytes);) {
				const to = line_end(at);
				lines.push(line(at, to));
				size += to - at;
				at = to;
			}
			given += lines.length;
			// Lines that all echo themselves go as the file has them.
			if (lines.every(({ echo }) => echo === null)) {
				room = sizes_room(room, lines.length);
				lines.forEach(({ read }, i) => {
					room[2 * i] = read.length;
					room[2 * i + 1] = 0;
				});
				return { bytes: bytes.subarray(first, at), sizes: room.subarray(0, 2 * lines.length), count: lines.length };
			}
			return batch_of(lines);
		},
	};
}

// Lines given as bytes, each without its line feed, fed as they are: what
// no keyboard could type, for a check of the program's bytes.  Each
// echoes its text as UTF-8 shows it.
export function byte_lines(lines, limit = Infinity) {
	const joined = new Uint8Array(lines.reduce((size, line) => size + line.length + 1, 0));
	let at = 0;
	for (const line of lines) {
		joined.set(line, at);
		at += line.length;
		joined[at++] = line_feed;
	}
	return raw_lines(joined, limit);
}

// The same from the lines' bytes joined, each ended by its line feed.
function raw_lines(bytes, limit) {
	const ends = [];
	for (let at = bytes.indexOf(line_feed); at >= 0; at = bytes.indexOf(line_feed, at + 1))
		ends.push(at + 1);
	const text_of = new TextDecoder();
	return {
		...line_by_line_source(Math.min(ends.length, limit), (i) => {
			const from = i === 0 ? 0 : ends[i - 1];
			const read = bytes.subarray(from, ends[i]);
			let ascii = true;
			for (let k = from; k < ends[i]; k++)
				ascii = ascii && bytes[k] < 0x80;
			return { read, echo: ascii ? null : encoder.encode(text_of.decode(read.subarray(0, read.length - 1)) + '\n') };
		}),
		kept: { kind: 'raw', encoding: byte_encoding, pieces: [bytes] },
	};
}

// A source made again from an input kept, { kind, encoding, data }, the
// data a string or bytes, giving at most `limit` lines; null for a kind
// this page does not know.
export function lines_from_kept(kept, limit = Infinity) {
	if (kept.kind === 'text')
		return text_lines(kept.data, kept.encoding, limit);
	if (kept.kind === 'file')
		return file_lines(kept.data, limit);
	if (kept.kind === 'raw')
		return raw_lines(kept.data, limit);
	return null;
}
