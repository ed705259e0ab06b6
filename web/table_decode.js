// SPDX-License-Identifier: MIT
// Turns a file's bytes into the text of a table, or says why they are none.
//
//   decode_table_bytes(bytes, name) -> { ok: true, text, encoding, bom, line_ends }
//                                    | { ok: false, kind, reason }
//
// bytes is a Uint8Array, name the file's name as the page shows it.
// encoding is "utf-8", "utf-16le", "utf-16be" or "windows-1252"; bom
// whether a byte order mark came first (it is not part of text);
// line_ends is "crlf", "lf", "cr", "mixed" or "none", as the text has
// them (each of CR LF, LF and CR alone ends a line).  kind is "empty",
// "workbook" (a spreadsheet's own file, with how to save it as text),
// "not_text" (bytes that no text holds) or "bad_utf16"; reason is the
// sentence to show.
//
// How the encoding is told: a byte order mark names it; without one,
// bytes that are all well-formed UTF-8 are UTF-8 (plain ASCII is too);
// UTF-16 without a mark is recognised by its zero bytes when the text is
// ASCII, as a table's mostly is.  Anything else is taken as Windows-1252,
// the code page in which Excel in Western Europe and the Americas saves
// "CSV" and Notepad saved "ANSI": there every byte is a character, and
// its headers' "µm" or "m/s²" read as they were written.
//
// Text holds tab, line feed, form feed and carriage return among the
// control characters, and no other: a file with any other (NUL, as in a
// picture, or ^C, as in many a binary file that has no NUL) is refused,
// naming the first such byte and where it stands.

const quote = (text) => "\u201c" + text + "\u201d";

// The two forms a workbook comes in: a ZIP archive of XML (.xlsx, .ods,
// .numbers) and the older OLE compound file (.xls).
function is_zip(bytes) {
	return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b &&
		(bytes[2] === 3 && bytes[3] === 4 || bytes[2] === 5 && bytes[3] === 6);
}

const ole_magic = [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1];

function is_ole(bytes) {
	return bytes.length >= 8 && ole_magic.every((byte, i) => bytes[i] === byte);
}

// The names of an archive's members stand in it as plain ASCII, at its
// start and in its directory at its end.
function archive_mentions(bytes, word) {
	const latin1 = new TextDecoder("latin1");
	const span = 1 << 16;
	const text = bytes.length <= 2 * span ? latin1.decode(bytes)
		: latin1.decode(bytes.subarray(0, span)) + latin1.decode(bytes.subarray(bytes.length - span));
	return text.includes(word);
}

const save_as_excel = "In Excel, choose File \u203a Save As, and as the type " +
	"\u201cCSV UTF-8 (Comma delimited)\u201d or \u201cUnicode Text\u201d; then open that file here. " +
	"Or select the cells, copy them, and paste them here.";
const save_as_calc = "In LibreOffice Calc, choose File \u203a Save As, and as the type " +
	"\u201cText CSV (.csv)\u201d; then open that file here. " +
	"Or select the cells, copy them, and paste them here.";

function workbook_reason(bytes, name) {
	if (is_ole(bytes))
		return quote(name) + " is an Excel 97\u20132003 workbook (.xls) or another Office file, " +
			"not text, and the page reads text. " + save_as_excel;
	if (archive_mentions(bytes, "opendocument.spreadsheet"))
		return quote(name) + " is an OpenDocument spreadsheet (.ods), not text, and the page reads text. " +
			save_as_calc;
	if (archive_mentions(bytes, "xl/workbook"))
		return quote(name) + " is an Excel workbook (.xlsx), not text, and the page reads text. " +
			save_as_excel;
	return quote(name) + " is a ZIP archive, not text, and the page reads text. " +
		"If it is a workbook, save it from its spreadsheet as CSV or as Unicode Text, and open that file.";
}

// UTF-16 without a byte order mark: an ASCII text has a zero in every
// other byte, and no zero elsewhere.
function unmarked_utf16(bytes) {
	const length = Math.min(bytes.length, 4096) & ~1;
	if (length < 4)
		return null;
	let low_zero = 0;
	let high_zero = 0;
	for (let at = 0; at < length; at += 2) {
		low_zero += bytes[at] === 0;
		high_zero += bytes[at + 1] === 0;
	}
	if (high_zero === length / 2 && low_zero === 0)
		return "utf-16le";
	if (low_zero === length / 2 && high_zero === 0)
		return "utf-16be";
	return null;
}

function encoding_of(bytes) {
	if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf)
		return { encoding: "utf-8", bom: 3 };
	if (bytes[0] === 0xff && bytes[1] === 0xfe)
		return { encoding: "utf-16le", bom: 2 };
	if (bytes[0] === 0xfe && bytes[1] === 0xff)
		return { encoding: "utf-16be", bom: 2 };
	const utf16 = unmarked_utf16(bytes);
	if (utf16)
		return { encoding: utf16, bom: 0 };
	return { encoding: "utf-8", bom: 0 };
}

// Windows-1252 is ISO 8859-1 but for 0x80 to 0x9f, where it has the euro
// sign, curly quotes and such; five of those bytes stand for nothing, and
// stay the control characters they are in ISO 8859-1.  (Browsers' decoder
// for it does the same; Node's decodes ISO 8859-1.)
const cp1252_high = "\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f" +
	"\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178";

function windows_1252(bytes) {
	return new TextDecoder("latin1").decode(bytes)
		.replace(/[\u0080-\u009f]/g, (c) => cp1252_high[c.charCodeAt(0) - 0x80]);
}

// Control characters other than tab, line feed, form feed and carriage
// return, and the C1 controls, which no text of a table holds either.
const not_text = /[\u0000-\u0008\u000b\u000e-\u001f\u007f-\u009f]/;

function line_ends_of(text) {
	const crlf = text.includes("\r\n");
	const lf = /(^|[^\r])\n/.test(text);
	const cr = /\r(?!\n)/.test(text);
	const kinds = crlf + lf + cr;
	return kinds > 1 ? "mixed" : crlf ? "crlf" : lf ? "lf" : cr ? "cr" : "none";
}

// Where the nth character stands: its line and the place in the line.
function place_of(text, at) {
	const before = text.slice(0, at);
	const lines = before.split(/\r\n|\r|\n/);
	return "line " + lines.length.toLocaleString("en") + ", character " +
		(lines[lines.length - 1].length + 1).toLocaleString("en");
}

const hex = (code) => (code < 0x80 ? "0x" + code.toString(16).padStart(2, "0")
	: "U+" + code.toString(16).toUpperCase().padStart(4, "0"));

export function decode_table_bytes(bytes, name = "The file") {
	if (bytes.length === 0)
		return { ok: false, kind: "empty", reason: quote(name) + " is empty: there is nothing to read." };
	if (is_zip(bytes) || is_ole(bytes))
		return { ok: false, kind: "workbook", reason: workbook_reason(bytes, name) };
	let { encoding, bom } = encoding_of(bytes);
	const body = bytes.subarray(bom);
	let text;
	try {
		text = new TextDecoder(encoding, { fatal: true, ignoreBOM: true }).decode(body);
	} catch {
		if (encoding !== "utf-8")
			return { ok: false, kind: "bad_utf16", reason: quote(name) + " starts as UTF-16 text, " +
				"but holds bytes that UTF-16 cannot hold: it is damaged, or not text." };
		encoding = "windows-1252";
		text = windows_1252(body);
	}
	const bad = not_text.exec(text);
	if (bad) {
		const code = bad[0].charCodeAt(0);
		return { ok: false, kind: "not_text", reason: quote(name) + " is not text: it holds the control character " +
			hex(code) + " at " + place_of(text, bad.index) + ", which text never holds." };
	}
	return { ok: true, text, encoding, bom: bom > 0, line_ends: line_ends_of(text) };
}
