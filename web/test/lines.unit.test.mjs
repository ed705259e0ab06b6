// SPDX-License-Identifier: MIT
// The lines fed to the program (web/lines.js): what the program reads of a
// paste, a file or a line typed, and what the screen echoes for each line,
// batch after batch, and the same again from the copy kept.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { byte_lines, file_encoding, file_lines, lines_from_kept, text_lines } from '../lines.js';

const decode = (bytes) => Buffer.from(bytes).toString('latin1');

// Every batch of a source, as the program gets it: for each line, what it
// reads and what is echoed, both as Latin-1 text.
function fed(source) {
	const lines = [];
	for (let batch; (batch = source.next()) !== null;) {
		let at = 0;
		for (let i = 0; i < batch.count; i++) {
			const size = batch.sizes[2 * i];
			const echo_size = batch.sizes[2 * i + 1];
			const read = decode(batch.bytes.subarray(at, at + size));
			at += size;
			const echo = echo_size === 0 ? read : decode(batch.bytes.subarray(at, at + echo_size));
			at += echo_size;
			lines.push({ read, echo });
		}
		assert.equal(at, batch.bytes.length, 'a batch holds bytes of no line');
	}
	return lines;
}

// The same from what the copy kept holds: a text as given, or as bytes.
function kept_again(source, limit) {
	const { kind, encoding, text, file, pieces } = source.kept;
	const data = text ?? Buffer.concat((pieces ?? []).map((piece) => Buffer.from(piece)));
	assert.equal(file, source.kept.file);
	return lines_from_kept({ kind, encoding, data: typeof data === 'string' ? data : new Uint8Array(data) }, limit);
}

describe('a paste', () => {
	// The lines end at LF, CR LF or CR, as tools write them, and reach the
	// program with a line feed alone, each echoed as it reads.
	const cases = [
		{ text: '1\n10 1 1\n', lines: ['1\n', '10 1 1\n'] },
		{ text: '1\r\n10\r20\n\n', lines: ['1\n', '10\n', '20\n', '\n'] },
		{ text: '10.5\t1\t1\r\n', lines: ['10.5\t1\t1\n'] },
		{ text: '\r\r\n\n', lines: ['\n', '\n', '\n'] },
		{ text: 'café 10\n', lines: ['caf\u00c3\u00a9 10\n'] },
	];
	for (const { text, lines } of cases) {
		test(JSON.stringify(text), () => {
			const source = text_lines(text);
			assert.equal(source.count, lines.length);
			assert.deepEqual(fed(source), lines.map((line) => ({ read: line, echo: line })));
			assert.deepEqual(fed(kept_again(text_lines(text))), lines.map((line) => ({ read: line, echo: line })));
		});
	}

	// A batch of a spreadsheet's column: several batches, and pieces made
	// ready one at a time, give every line once, in order.
	test('150,001 lines in CR LF, made ready a piece at a time, come whole and in order', () => {
		const numbers = Array.from({ length: 150001 }, (_, i) => `${i * 7 % 1000003}.25\t1\t1`);
		const text = numbers.join('\r\n') + '\r\n';
		const source = text_lines(text);
		let pieces = 0;
		while (!source.count_some(1))
			pieces++;
		assert.ok(pieces >= 2, `made ready in ${pieces + 1} pieces`);
		assert.equal(source.count, numbers.length);
		const lines = fed(source);
		assert.equal(lines.length, numbers.length);
		assert.ok(lines.every(({ read, echo }, i) => read === numbers[i] + '\n' && echo === read));
		// As restored: no further than the lines counted as read.
		const again = fed(kept_again(text_lines(text), 123457));
		assert.equal(again.length, 123457);
		assert.equal(again.at(-1).read, numbers[123456] + '\n');
	});

	// After a file in UTF-16, typed and pasted lines go in UTF-16 too, and
	// are echoed as the text they are.
	test('in a session read as UTF-16', () => {
		assert.deepEqual(fed(text_lines('1\n10\r\n', 'utf-16le')), [
			{ read: '1\0\n\0', echo: '1\n' },
			{ read: '1\x000\0\n\0', echo: '10\n' },
		]);
		assert.deepEqual(fed(text_lines('1\n', 'utf-16be')), [{ read: '\x001\0\n', echo: '1\n' }]);
	});
});

describe('a file', () => {
	// Bytes as the file has them, mark and CR included; the last line ends
	// at the end of the file, and a CR alone ends a line, each such line
	// given a line feed; each echoes its text.
	const cases = [
		{
			what: 'saved by Notepad: UTF-8 with a mark, CR LF, no line break at the end',
			bytes: Buffer.from('\ufeff1\r\n10\r\n1', 'utf8'),
			encoding: 'bytes',
			lines: [{ read: '\xef\xbb\xbf1\r\n', echo: '1\n' }, { read: '10\r\n', echo: '10\n' }, { read: '1\n', echo: '1\n' }],
		},
		{
			what: 'written by PowerShell 5: UTF-16 with a mark, CR LF',
			bytes: Buffer.from('\ufeff1\r\n10\r\n', 'utf16le'),
			encoding: 'utf-16le',
			lines: [{ read: '\xff\xfe1\0\r\0\n\0', echo: '1\n' }, { read: '1\x000\0\r\0\n\0', echo: '10\n' }],
		},
		{
			what: 'UTF-16 big-endian, the last line unfinished',
			bytes: Buffer.concat([Buffer.from([0xfe, 0xff]), Buffer.from('2\n3', 'utf16le').swap16()]),
			encoding: 'utf-16be',
			lines: [{ read: '\xfe\xff\x002\0\n', echo: '2\n' }, { read: '\x003\0\n', echo: '3\n' }],
		},
		{
			what: 'CR alone, as old Macintosh programs end lines, beside CR LF',
			bytes: Buffer.from('1\r10\r1\r\n2\r'),
			encoding: 'bytes',
			lines: [{ read: '1\r\n', echo: '1\n' }, { read: '10\r\n', echo: '10\n' }, { read: '1\r\n', echo: '1\n' },
				{ read: '2\r\n', echo: '2\n' }],
		},
		{
			what: 'CR alone in UTF-16',
			bytes: Buffer.from('\ufeff1\r2\r', 'utf16le'),
			encoding: 'utf-16le',
			lines: [{ read: '\xff\xfe1\0\r\0\n\0', echo: '1\n' }, { read: '2\0\r\0\n\0', echo: '2\n' }],
		},
		{
			what: 'plain LF lines',
			bytes: Buffer.from('1\n500 1\n'),
			encoding: 'bytes',
			lines: [{ read: '1\n', echo: '1\n' }, { read: '500 1\n', echo: '500 1\n' }],
		},
	];
	for (const { what, bytes, encoding, lines } of cases) {
		test(what, () => {
			const source = file_lines(new Uint8Array(bytes));
			assert.equal(file_encoding(new Uint8Array(bytes)), encoding);
			assert.equal(source.count, lines.length);
			assert.deepEqual(fed(source), lines);
			assert.deepEqual(fed(kept_again(file_lines(new Uint8Array(bytes)))), lines);
		});
	}

	test('a long file comes in batches, every line once', () => {
		const text = Array.from({ length: 50000 }, (_, i) => `${i}.5\t1\t1`).join('\n') + '\n';
		const source = file_lines(new Uint8Array(Buffer.from(text)));
		while (!source.count_some(1))
			;
		assert.equal(source.count, 50000);
		const lines = fed(source);
		assert.equal(lines.map(({ read }) => read).join(''), text);
	});
});

test('lines of bytes that are no UTF-8 are read as they are and echoed as UTF-8 shows them', () => {
	assert.deepEqual(fed(byte_lines([new Uint8Array([0x31]), new Uint8Array([0xff, 0x32]), new Uint8Array([0])])), [
		{ read: '1\n', echo: '1\n' },
		{ read: '\xff2\n', echo: '\xef\xbf\xbd2\n' },
		{ read: '\0\n', echo: '\0\n' },
	]);
});
