// SPDX-License-Identifier: MIT
// Says in words how a table is read, and what sets it apart from the dialogue's replies.
//
//   signs_of(form, survey, header) -> { header, separator, decimal_comma,
//       thousands, ambiguous, text_cells }, each a sentence or ""
//   notes_of(form, survey, header) -> sentences on how the table is read
//
// form is the form sniff_table found, header its header rows ({ cells,
// line } each), survey what its pass through the table counted:
// blank_rows; widths, a Map from a row's length to { rows, line } (how
// many rows, and the first); forms, how many cells of each form; first,
// a Map from a form to the first cell of it, { line, cell }, with
// "point" and "comma" also for the decimals of grouped numbers;
// thousands, a Map from each blank that groups thousands to its first
// cell; mixed_rows and first_mixed ({ line, cell, other }), the rows cut
// by another separator.

import { read_cell } from "./table_numbers.js";

const separator_names = { "\t": "tabs", ";": "semicolons", ",": "commas", " ": "spaces" };
const quote = (text) => "\u201c" + text + "\u201d";
const count = (n, one, many) => n.toLocaleString("en") + " " + (n === 1 ? one : many);
const joined = (cells) => cells.map((cell) => cell.trim()).filter(Boolean).join(" | ");
const shown = (plain) => String(Number(plain));

export function signs_of(form, s, header) {
	const at = (first) => quote(first.cell) + " on line " + first.line.toLocaleString("en");
	const thousands = thousands_found(form, s);
	const text_cell = s.first.get("text");
	return {
		header: header.length > 0 ? count(header.length, "header row", "header rows") + ", the first " +
			quote(joined(header[0].cells)) : "",
		separator: form.separator === ";" || form.separator === "," ? "cells separated by " + form.separator_name : "",
		decimal_comma: form.decimal_mark === "," || form.decimal_mark === "mixed"
			? "decimal commas" + (s.first.has("comma") ? ", as " + at(s.first.get("comma")) : "") : "",
		thousands: thousands.length ? "thousands separated by " + thousands.map((t) => t.name + ", as " + at(t.first)).join("; ") : "",
		ambiguous: form.question ? form.question.about : "",
		text_cells: text_cell && form.header_rows === 0 ? "text among the numbers: " + at(text_cell) : "",
	};
}

const blank_names = { " ": "spaces", "\u00a0": "no-break spaces", "\u202f": "narrow no-break spaces",
	"'": "apostrophes", "\u2019": "apostrophes" };

// The thousands separators the table's numbers use, as read in its
// decimal mark: { name, first }.
function thousands_found(form, s) {
	const found = [...s.thousands].map(([blank, first]) => ({ name: blank_names[blank], first }));
	const point = s.first.get("point");
	const comma = s.first.get("comma");
	if (form.decimal_mark !== ",") {
		if (point && /,/.test(point.cell))
			found.push({ name: "commas", first: point });
		else if (form.decimal_mark === "." && s.first.has("comma_or_thousands"))
			found.push({ name: "commas", first: s.first.get("comma_or_thousands") });
	}
	if (form.decimal_mark !== ".") {
		if (comma && /\./.test(comma.cell))
			found.push({ name: "points", first: comma });
		else if (form.decimal_mark === "," && s.first.has("point_or_thousands"))
			found.push({ name: "points", first: s.first.get("point_or_thousands") });
	}
	return found;
}

export function notes_of(form, s, header) {
	const notes = [];
	const on = (line) => "line " + line.toLocaleString("en");
	notes.push(form.separator === " " ? "Cells separated by spaces or tabs, as the dialogue's replies are."
		: "Cells separated by " + form.separator_name + ".");
	const point = s.first.get("point");
	const comma = s.first.get("comma");
	if (form.decimal_mark === "mixed" && point && comma)
		notes.push("Both decimal marks: a point in " + quote(point.cell) + " (" + on(point.line) + ") and a comma in " +
			quote(comma.cell) + " (" + on(comma.line) + "). Each number is read in its own; one that reads " +
			"both ways, such as 1,000, is not read.");
	else if (form.decimal_mark === "," && comma)
		notes.push("A decimal comma, as in " + quote(comma.cell) + " (" + on(comma.line) + ").");
	else if (form.decimal_mark === "." && point)
		notes.push("A decimal point, as in " + quote(point.cell) + " (" + on(point.line) + ").");
	// A number that reads both ways, read as a decimal in the table's mark;
	// read with thousands, the note on thousands says so.
	const two_ways = s.first.get(form.decimal_mark === "." ? "point_or_thousands" : "comma_or_thousands");
	if (two_ways && (form.decimal_mark === "." || form.decimal_mark === ","))
		notes.push(quote(two_ways.cell) + " (" + on(two_ways.line) + ") is read as " +
			shown(read_cell(two_ways.cell, form.decimal_mark)) + ", with the table's decimal " +
			(form.decimal_mark === "." ? "point." : "comma."));
	for (const { name, first } of thousands_found(form, s))
		notes.push("Thousands separated by " + name + ": " + quote(first.cell) + " (" + on(first.line) + ") is " +
			shown(read_cell(first.cell, form.decimal_mark === null ? "." : form.decimal_mark)) + ".");
	if (form.layout === "columns" && !form.refused) {
		const named = (index) => "column " + (index + 1) + (form.columns[index].name ? ", " + quote(form.columns[index].name) : "");
		const given = { 1: "the acceleration (G)", 2: "the displacement (inch)" }[form.direction] || "the quantity";
		if (form.frequency_column >= 0 && form.quantity_column >= 0)
			notes.push("The frequency (Hz) from " + named(form.frequency_column) + ", and " + given + " from " +
				named(form.quantity_column) + (form.direction ? "." : ": the table does not say whether it holds " +
				"accelerations (G) or displacements (inch)."));
	}
	if (form.header_rows > 0)
		notes.push(count(form.header_rows, "header row", "header rows") + ", from " + on(header[0].line) +
			", not read as numbers.");
	if (s.blank_rows > 0)
		notes.push(count(s.blank_rows, "blank row", "blank rows") + ", skipped.");
	if (s.widths.size > 1 && form.layout === "columns") {
		const widths = [...s.widths].sort((a, b) => b[1].rows - a[1].rows);
		notes.push("Rows of different lengths: " + widths.slice(0, 3).map(([width, { rows, line }], i) =>
			count(rows, "row", "rows") + " of " + count(width, "cell", "cells") + (i > 0 ? " (the first on " + on(line) + ")" : ""))
			.join(", ") + (widths.length > 3 ? ", and others" : "") + ".");
	}
	for (const column of form.refused ? [] : form.columns) {
		const name = "Column " + (column.index + 1) + (column.name ? ", " + quote(column.name) + "," : "");
		if (column.numbers === 0 && column.texts === 0)
			notes.push(name + " is empty.");
		else if (column.texts > column.numbers && column.first_text)
			notes.push(name + " holds text, not numbers, such as " + quote(column.first_text.cell) + ".");
	}
	if (s.mixed_rows > 0)
		notes.push(count(s.mixed_rows, "line is", "lines are") + " separated otherwise than by " + form.separator_name +
			", such as " + on(s.first_mixed.line) + ", " + quote(s.first_mixed.cell) + ", with " +
			separator_names[s.first_mixed.other] + ": " + (s.mixed_rows === 1 ? "it is" : "they are") + " not read.");
	if (form.layout === "replies") {
		const batch = form.batch;
		notes.push("The dialogue's replies, in cells: " + (batch.start === "menu"
			? "the direction (" + batch.menu_answer + ") first, then "
			: "no direction, only ") + "each case's frequency, quantity and answer to \u201cAnother case?\u201d.");
		if (batch.rows_after_end > 0)
			notes.push(count(batch.rows_after_end, "line", "lines") + " after the answer 2 on " + on(batch.end_line) +
				(batch.rows_after_end === 1 ? " is" : " are") + " not read, as the program would not read " +
				(batch.rows_after_end === 1 ? "it." : "them."));
	}
	return notes;
}
