// SPDX-License-Identifier: MIT
// A file's bytes to the text of a table: each encoding that spreadsheets,
// Notepad and data loggers write, and the files that are no text at all,
// refused with what they are and how to make text of them.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { decode_table_bytes } from '../table_decode.js';

const fixture = (name) => new Uint8Array(readFileSync(new URL('tables/' + name, import.meta.url)));
const bytes = (...parts) => new Uint8Array(parts.flatMap((part) =>
	typeof part === 'string' ? [...Buffer.from(part, 'latin1')] : [...part]));
const utf16 = (text, order) => {
	const le = Buffer.from(text, 'utf16le');
	return new Uint8Array(order === 'le' ? le : le.swap16());
};

test('text in each encoding reads as written, with its line ends', () => {
	const cases = [
		// [what, bytes, encoding, bom, line ends, text]
		['ASCII, LF', bytes('1\n10 1 2\n'), 'utf-8', false, 'lf', '1\n10 1 2\n'],
		['UTF-8 with a mark, CR LF (Notepad)', bytes([0xef, 0xbb, 0xbf], 'f\u00c2\u00b5;x\r\n'), 'utf-8', true, 'crlf', 'f\u00b5;x\r\n'],
		['UTF-16 LE with a mark: Excel\'s Unicode Text', fixture('unicode_text.txt'), 'utf-16le', true, 'crlf',
			'Frequenz (Hz)\tWeg (inch)\r\n10\t0,1\r\n100\t0,01\r\n'],
		['UTF-16 BE with a mark', bytes([0xfe, 0xff], utf16('10\t1\n', 'be')), 'utf-16be', true, 'lf', '10\t1\n'],
		['UTF-16 LE without a mark', utf16('Hz\tG\r\n10\t1\r\n', 'le'), 'utf-16le', false, 'crlf', 'Hz\tG\r\n10\t1\r\n'],
		['Windows-1252 (Excel\'s CSV in Germany)', fixture('european_table.csv'), 'windows-1252', false, 'crlf',
			'Frequenz (Hz);Beschleunigung (g);Bemerkung\r\n10;1;Pr\u00fcfung\r\n1.000;0,5;\r\n2.500,5;0,25;\r\n'],
		['Windows-1252 units', bytes('Weg (\u00b5m);a (m/s\u00b2);\u20ac\n'.replace('\u20ac', '\x80')), 'windows-1252', false, 'lf',
			'Weg (\u00b5m);a (m/s\u00b2);\u20ac\n'],
		['CR alone ends lines (old Mac files)', bytes('1\r10 1 2\r'), 'utf-8', false, 'cr', '1\r10 1 2\r'],
		['every kind of line end', bytes('1\r\n10\n1\r2'), 'utf-8', false, 'mixed', '1\r\n10\n1\r2'],
		['one line, no end', bytes('10 1 2'), 'utf-8', false, 'none', '10 1 2'],
		['tab and form feed are text', bytes('10\t1\f2\n'), 'utf-8', false, 'lf', '10\t1\f2\n'],
	];
	for (const [what, input, encoding, bom, line_ends, text] of cases)
		assert.deepEqual(decode_table_bytes(input, 'cases.txt'), { ok: true, text, encoding, bom, line_ends }, what);
});

test('a workbook is named as one, with how to save it as text', () => {
	const ods = bytes('PK\x03\x04', new Array(26).fill(0), 'mimetypeapplication/vnd.oasis.opendocument.spreadsheet');
	const cases = [
		// [bytes, what it is called, what the advice names]
		[fixture('workbook.xlsx'), 'an Excel workbook (.xlsx)', ['File \u203a Save As', 'CSV UTF-8 (Comma delimited)', 'Unicode Text']],
		[ods, 'an OpenDocument spreadsheet (.ods)', ['LibreOffice Calc', 'Text CSV (.csv)']],
		[bytes([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1], new Array(504).fill(0)),
			'an Excel 97\u20132003 workbook (.xls)', ['CSV UTF-8 (Comma delimited)', 'Unicode Text']],
		[bytes('PK\x03\x04', new Array(26).fill(0), 'word/document.xml'), 'a ZIP archive', ['CSV', 'Unicode Text']],
	];
	for (const [input, name, advice] of cases) {
		const read = decode_table_bytes(input, 'cases.xlsx');
		assert.equal(read.ok, false);
		assert.equal(read.kind, 'workbook');
		assert.match(read.reason, new RegExp('^\u201ccases\\.xlsx\u201d is ' + name.replace(/[().]/g, '\\$&')));
		for (const words of advice)
			assert.ok(read.reason.includes(words), read.reason + ' should say ' + words);
	}
});

test('bytes that no text holds are refused, saying which and where', () => {
	const cases = [
		// [bytes, kind, what the reason says]
		[bytes(''), 'empty', '\u201cx.txt\u201d is empty'],
		[bytes('10\t1\n\x89PNG\x00'), 'not_text', 'control character 0x00 at line 2, character 5'],
		[bytes('1\n10 \x03\xff\xfe 1\n'), 'not_text', 'control character 0x03 at line 2, character 4'],
		[bytes('10\x1b[0m\n'), 'not_text', '0x1b at line 1, character 3'],
		[bytes('10\v1\n'), 'not_text', '0x0b at line 1, character 3'],
		[bytes('caf\xe9 \x81\n'), 'not_text', 'U+0081 at line 1, character 6'],
		[bytes([0xff, 0xfe], utf16('10\t1', 'le'), [0x31]), 'bad_utf16', 'UTF-16 cannot hold'],
	];
	for (const [input, kind, says] of cases) {
		const read = decode_table_bytes(input, 'x.txt');
		assert.equal(read.ok, false, says);
		assert.equal(read.kind, kind, says);
		assert.ok(read.reason.includes(says), read.reason + ' should say ' + says);
	}
});
