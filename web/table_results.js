// SPDX-License-Identifier: MIT
// Writes a session's cases as a table that any spreadsheet reads as numbers.
//
//   results_formats                 the two CSV forms: [{ id, name,
//                                   separator, decimal_mark }]
//   results_csv(cases, direction, format_id) -> the CSV file's text
//   results_copy(cases, direction, decimal_mark = ".") -> tab-separated
//                                   rows for the clipboard
//   results_parts(count, case_at, direction, form) -> the same text as
//                                   parts, case_at(i) giving case i, and
//                                   form a format's id or "copy": a
//                                   million cases are never a million
//                                   rows at once
//   exact_text(x)                   the shortest text that reads back
//                                   as the double x
//
// cases is [{ frequency_hz, given, result, given_printed, result_printed }]:
// the case's frequency, the quantity given and the result as doubles,
// and the last two as the program printed them ("%8.4g", blanks or not).
// direction is the menu answer: 1, acceleration given and displacement
// calculated; 2, the other way.  The first row names the columns, each
// with its unit: the frequency, the quantity given and the result, as
// printed; then the quantity given and the result exact.
//
// A spreadsheet set to German, French and most other European languages
// takes a comma for the decimal mark and a semicolon between cells, and
// would take 1.955e-05 for the number 1955e-05 or for text: the second
// CSV is written for it, each number's point turned into a comma.  Both
// are RFC 4180 CSV, CR LF at each row's end, in ASCII, so no spreadsheet
// misreads the encoding.  A spreadsheet holds no infinity and no NaN:
// those cells hold the program's "inf" and "nan", as text.

export const results_formats = [
	{ id: "csv", name: "CSV (decimal point, comma-separated)", separator: ",", decimal_mark: "." },
	{ id: "csv_decimal_comma",
		name: "CSV (decimal comma, semicolon-separated \u2014 for spreadsheets in German, French, \u2026)",
		separator: ";", decimal_mark: "," },
];

const column_names = {
	frequency: "natural frequency (Hz)",
	acceleration: "absolute acceleration (G)",
	displacement: "relative displacement (inch)",
};

// Number.prototype.toString gives the shortest decimal text that reads
// back as the same double; the sign of a zero, which it drops, is kept.
export function exact_text(x) {
	if (Number.isNaN(x))
		return "nan";
	if (x === Infinity || x === -Infinity)
		return x > 0 ? "inf" : "-inf";
	return Object.is(x, -0) ? "-0" : String(x);
}

const header = (direction) => {
	const [given, result] = direction === 1 ? ["acceleration", "displacement"] : ["displacement", "acceleration"];
	return [column_names.frequency, column_names[given], column_names[result],
		"exact " + column_names[given], "exact " + column_names[result]];
};

const row_of = (c) => [exact_text(c.frequency_hz), c.given_printed.trim(), c.result_printed.trim(),
	exact_text(c.given), exact_text(c.result)];

// A cell in quotes where it holds a separator, a quote or a line break.
function csv_cell(text, separator) {
	return text.includes(separator) || /["\r\n]/.test(text) ? "\"" + text.replace(/"/g, "\"\"") + "\"" : text;
}

const rows_per_part = 10000;

export function results_parts(count, case_at, direction, form) {
	const format = results_formats.find((f) => f.id === form);
	const separator = format ? format.separator : "\t";
	const decimal_mark = format ? format.decimal_mark : form === "copy_decimal_comma" ? "," : ".";
	const line_end = format ? "\r\n" : "\n";
	const mark = decimal_mark === "," ? (text) => text.replace(".", ",") : (text) => text;
	const line = (cells) => cells.map((cell) => format ? csv_cell(mark(cell), separator) : mark(cell)).join(separator) + line_end;
	const parts = [line(header(direction))];
	for (let from = 0; from < count; from += rows_per_part) {
		let part = "";
		for (let i = from; i < Math.min(count, from + rows_per_part); i++)
			part += line(row_of(case_at(i)));
		parts.push(part);
	}
	return parts;
}

export function results_csv(cases, direction, format_id) {
	return results_parts(cases.length, (i) => cases[i], direction, format_id).join("");
}

// Line feeds alone, as WebKit's clipboard keeps no CR.
export function results_copy(cases, direction, decimal_mark = ".") {
	return results_parts(cases.length, (i) => cases[i], direction, decimal_mark === "," ? "copy_decimal_comma" : "copy")
		.join("");
}
