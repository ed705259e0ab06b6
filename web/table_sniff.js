// SPDX-License-Identifier: MIT
// Finds how a table's text is written: separator, decimal mark, header, columns.
//
//   sniff_table(text, choices = {}) -> form
//
// text is the table's text, as the page decoded it.  choices holds what
// the user chose, which the form then takes instead of what it would find:
// any of separator, decimal_mark, header_rows, layout, frequency_column,
// quantity_column and direction, named and valued as in the form; and
// words_read_whole, true where the program has read every word of the
// text whole as a number (a dry run), so that words such as "nan" count
// as replies.  The form, a plain object:
//
//   separator        "\t", ";", ",", or " " (the dialogue's own form:
//                    cells apart by spaces or tabs, runs counting as one)
//   separator_name   "tabs", "semicolons", "commas", "spaces"
//   decimal_mark     ".", ",", "mixed" (each cell in its own mark), or
//                    null when the table reads two ways: question then
//                    says how, and read_table reads nothing until chosen
//   question         null, or { about, text, options: [{ label, decimal_mark }] }:
//                    what reads two ways, the question to ask, the answers
//   header_rows      the rows before the first row of numbers, counted
//                    without the blank ones among them
//   blank_rows       rows with nothing in them, wherever they stand
//   columns          [{ index, name, kind, unit, refused, numbers, texts }]
//                    (table_columns.js tells kind, unit and refused)
//   layout           "columns": a case a row, the frequency and the
//                    quantity in the columns frequency_column and
//                    quantity_column (counted from 0, -1 for none); or
//                    "replies": the dialogue's replies in the cells, row
//                    by row, as a batch for the console program is, which
//                    batch.start says where it starts
//   direction        1: acceleration given (G), displacement calculated;
//                    2: displacement given (inch), acceleration calculated;
//                    null where the table does not say
//   batch            { start, fits, valid, menu_answer, end_line,
//                    rows_after_end }:
//                    start is "menu" (the first reply is the menu
//                    answer), "frequency" (the first is a case's
//                    frequency) or null (the cells are not a batch);
//                    fits.menu, .frequency, .quantity and .answer say
//                    whether the cells, fed to the program waiting at
//                    that question, answer every question as a batch
//                    would (a menu answer and each answer to "Another
//                    case?" being 1 or 2, every other reply a number),
//                    and as well as from start; valid, whether they
//                    answer every question from there at all
//                    (table_batch.js)
//   signs            what makes the text other than the dialogue's plain
//                    replies: { header, separator, decimal_comma,
//                    thousands, ambiguous, text_cells }, each a sentence
//                    or "" (table_notes.js words them)
//   notes            sentences that say how the table is read
//   refused          null, or why the table cannot be read at all
//
// A header row is a row above the first row of numbers whose cell in a
// column of numbers is not a number ("Freq (Hz)", or "0-pk" in "Accel (G
// 0-pk)", never a menu answer).  The decimal mark is the one the table's
// numbers show (20,5 or 0.125 show theirs; 1,000 and 1.000 show none, as
// they read both ways, with and without thousands).  Where they show
// none, a table with commas between its cells has a decimal point (its
// quoted "1,000" is 1000), and the dialogue's own form reads 1.000 as the
// program does; any other number that reads both ways is asked about,
// never guessed.

import { batch_fit, batch_row, batch_run } from "./table_batch.js";
import { describe_column } from "./table_columns.js";
import { signs_of, notes_of } from "./table_notes.js";
import { cell_form, grouped_mark, read_cell, why_not_read } from "./table_numbers.js";
import { for_each_row } from "./table_rows.js";

const separator_names = { "\t": "tabs", ";": "semicolons", ",": "commas", " ": "spaces" };
const quote = (text) => "\u201c" + text + "\u201d";
const is_number = (form) => form !== "text" && form !== "empty";
const joined = (cells) => cells.map((cell) => cell.trim()).filter(Boolean).join(" | ");

// ---- The separator.

// Tabs or semicolons in every line that has anything in it are the
// separator; else each way of cutting the first lines is scored by how
// many of its cells are numbers, less those that are not, and the first
// of tab, semicolon, comma, spaces wins a tie.  Excel's "sep=;" line
// names the separator outright.
function find_separator(text) {
	const first = /^sep=(.)\r?\n/.exec(text.slice(0, 8));
	if (first && first[1] in separator_names)
		return first[1];
	const lines = [];
	for (const m of text.slice(0, 1 << 16).matchAll(/[^\r\n]+/g)) {
		if (m[0].trim() !== "")
			lines.push(m[0]);
		if (lines.length === 200)
			break;
	}
	if (lines.length === 0)
		return " ";
	for (const separator of ["\t", ";"])
		if (lines.every((line) => line.includes(separator)))
			return separator;
	let best = " ";
	let best_score = -Infinity;
	for (const separator of ["\t", ";", ",", " "]) {
		let score = 0;
		for_each_row(lines.join("\n"), separator, (cells) => {
			for (const cell of cells) {
				const form = cell_form(cell);
				score += is_number(form) ? 1 : form === "text" ? -1 : 0;
			}
		});
		if (score > best_score) {
			best = separator;
			best_score = score;
		}
	}
	return best;
}

// ---- The table, read once through.

function survey(text, separator, words_read_whole = false) {
	const s = {
		rows: 0, blank_rows: 0, widths: new Map(), columns: [],
		forms: { integer: 0, point: 0, comma: 0, point_or_thousands: 0, comma_or_thousands: 0, grouped: 0,
			special: 0, text: 0 },
		first: new Map(), thousands: new Map(), mixed_rows: 0, first_mixed: null,
		runs: ["menu", "frequency", "quantity", "answer"].map(batch_run),
	};
	const others = ["\t", ";", ","].filter((other) => other !== separator);
	const count_form = (form, line, cell) => {
		if (s.forms[form]++ === 0)
			s.first.set(form, { line, cell: cell.trim() });
	};
	const forms = [];
	for_each_row(text, separator, (cells, line) => {
		s.rows++;
		let width = 0;
		forms.length = cells.length;
		for (let i = 0; i < cells.length; i++) {
			const form = forms[i] = cell_form(cells[i]);
			if (form === "empty")
				continue;
			width = i + 1;
			count_form(form, line, cells[i]);
			if (i < 256) {
				while (s.columns.length <= i)
					s.columns.push({ numbers: 0, texts: 0, first_texts: [] });
				const column = s.columns[i];
				if (form === "text") {
					column.texts++;
					if (column.first_texts.length < 8)
						column.first_texts.push({ line, cell: cells[i].trim() });
				} else
					column.numbers++;
			}
			if (form === "grouped") {
				const cell = cells[i].trim();
				const blank = cell.match(/[ \u00a0\u202f'\u2019]/)[0];
				if (!s.thousands.has(blank))
					s.thousands.set(blank, { line, cell });
				const mark = { ".": "point", ",": "comma" }[grouped_mark(cell)];
				if (mark)
					count_form(mark, line, cell);
			}
		}
		if (width === 0) {
			s.blank_rows++;
			return;
		}
		const seen = s.widths.get(cells.length);
		if (seen)
			seen.rows++;
		else
			s.widths.set(cells.length, { rows: 1, line });
		if (width === 1 && forms[0] === "text" && others.some((other) => cells[0].includes(other))) {
			s.mixed_rows++;
			s.first_mixed ??= { line, cell: cells[0].trim(), other: others.find((other) => cells[0].includes(other)) };
		}
		// A word that the program reads whole as a number ("nan", "0x1p3")
		// is a reply like any number, where the program has said so.
		const replies = words_read_whole ? forms.map((form) => form === "text" ? "number" : form) : forms;
		for (const run of s.runs)
			batch_row(run, cells, replies, line);
	});
	s.runs = Object.fromEntries(s.runs.map((run) => [run.start, run]));
	return s;
}

// ---- The decimal mark.

function decimal_mark_of(s, separator) {
	const point = s.forms.point > 0;
	const comma = s.forms.comma > 0;
	if (point && comma)
		return ".,";
	if (point)
		return ".";
	if (comma)
		return ",";
	if (separator === ",")
		return ".";
	const two_ways_comma = s.forms.comma_or_thousands;
	const two_ways_point = s.forms.point_or_thousands;
	if (two_ways_comma === 0 && (two_ways_point === 0 || separator === " "))
		return ".";
	return null;
}

const shown = (plain) => String(Number(plain));

function decimal_question(s) {
	const example = s.first.get("comma_or_thousands") || s.first.get("point_or_thousands");
	const { cell, line } = example;
	const as_point = shown(read_cell(cell, "."));
	const as_comma = shown(read_cell(cell, ","));
	const about = quote(cell) + " on line " + line.toLocaleString("en") + " reads as " + as_point +
		" where a point marks decimals, and as " + as_comma + " where a comma does";
	return {
		about,
		text: about + ". Which does this table use?",
		options: [
			{ label: quote(cell) + " is " + as_point + ": a point marks decimals" +
				(cell.includes(",") ? ", and commas separate thousands" : ""), decimal_mark: "." },
			{ label: quote(cell) + " is " + as_comma + ": a comma marks decimals" +
				(cell.includes(".") ? ", and points separate thousands" : ""), decimal_mark: "," },
		],
	};
}

// ---- The header.

// Whether a row is one of numbers: a number in some column of numbers,
// and nothing else in any.
function is_data_row(forms, numeric) {
	let numbers = 0;
	for (let i = 0; i < forms.length; i++) {
		if (!numeric[i] || forms[i] === "empty")
			continue;
		if (forms[i] === "text")
			return false;
		numbers++;
	}
	return numbers > 0;
}

// The header rows' cells, up to the first row of numbers or as many
// header rows as were chosen.
function header_of(text, separator, numeric, chosen_rows) {
	const rows = [];
	for_each_row(text, separator, (cells, line) => {
		const forms = cells.map(cell_form);
		if (forms.every((form) => form === "empty"))
			return true;
		if (chosen_rows === undefined ? is_data_row(forms, numeric) : rows.length >= chosen_rows)
			return false;
		rows.push({ cells, line });
		return true;
	});
	return rows;
}

// A column's name: its cells in the header rows that name columns (two
// or more cells; a title has one), top to bottom, as "Freq" over "Hz".
function column_names(header, width) {
	const naming = header.filter((row) => row.cells.filter((cell) => cell.trim() !== "").length >= 2);
	const names = [];
	for (let i = 0; i < width; i++)
		names.push(naming.map((row) => (row.cells[i] || "").trim()).filter(Boolean).join(" "));
	return names;
}

// ---- The columns.

function propose_columns(columns, choices) {
	const numeric = columns.filter((column) => column.numbers > 0 && column.numbers > column.texts);
	const kind_is = (kinds) => (column) => kinds.includes(column.kind);
	let frequency = choices.frequency_column;
	if (frequency === undefined)
		frequency = (numeric.find(kind_is(["frequency"])) || numeric.find(kind_is([null])) || { index: -1 }).index;
	let quantity = choices.quantity_column;
	if (quantity === undefined) {
		const rest = numeric.filter((column) => column.index !== frequency);
		quantity = (rest.find(kind_is(["acceleration", "displacement"])) ||
			rest.find((column) => column.kind === null && column.index > frequency) || { index: -1 }).index;
	}
	return { frequency, quantity };
}

// ---- The form.

export function sniff_table(text, choices = {}) {
	const separator = choices.separator ?? find_separator(text);
	const s = survey(text, separator, choices.words_read_whole);
	const found_mark = decimal_mark_of(s, separator);
	const decimal_mark = choices.decimal_mark ?? (found_mark === ".," ? "mixed" : found_mark);
	// A column of numbers has more numbers than text, or as many where a
	// header tops a single row; the header's cells then count no longer.
	let numeric = s.columns.map((column) => column.numbers > 0 && column.numbers >= column.texts);
	const header = header_of(text, separator, numeric, choices.header_rows);
	for (const row of header) {
		row.cells.forEach((cell, i) => {
			const form = cell_form(cell);
			if (i < s.columns.length && form !== "empty")
				s.columns[i][form === "text" ? "texts" : "numbers"]--;
		});
		const width = s.widths.get(row.cells.length);
		if (--width.rows === 0)
			s.widths.delete(row.cells.length);
	}
	numeric = s.columns.map((column) => column.numbers > 0 && column.numbers > column.texts);
	const names = column_names(header, s.columns.length);
	const columns = s.columns.map((column, index) => ({
		index, name: names[index], ...describe_column(names[index]), numbers: column.numbers, texts: column.texts,
		first_text: column.first_texts.find((first) => header.length === 0 || first.line > header[header.length - 1].line) || null,
	}));
	const { start, fits, valid } = batch_fit(s.runs);
	const layout = choices.layout ?? (start && header.length === 0 ? "replies" : "columns");
	const { frequency, quantity } = propose_columns(columns, choices);
	const quantity_kind = quantity >= 0 ? columns[quantity].kind : null;
	let direction = choices.direction ?? null;
	if (direction === null && layout === "replies" && start === "menu")
		direction = Number(s.runs.menu.menu_answer);
	if (direction === null && layout === "columns")
		direction = quantity_kind === "acceleration" ? 1 : quantity_kind === "displacement" ? 2 : null;
	const batch = {
		start,
		fits,
		valid,
		menu_answer: s.runs.menu.ok ? s.runs.menu.menu_answer : "",
		end_line: start ? s.runs[start].end_line : 0,
		rows_after_end: start ? s.runs[start].rows_after_end : 0,
	};
	const form = {
		separator, separator_name: separator_names[separator], decimal_mark,
		question: decimal_mark === null ? decimal_question(s) : null,
		header_rows: header.length, blank_rows: s.blank_rows, columns, layout,
		frequency_column: frequency, quantity_column: quantity, direction, batch,
		signs: null, notes: [], refused: null,
	};
	if (s.rows === s.blank_rows)
		form.refused = "It holds no numbers: every line is blank.";
	else if (!numeric.some(Boolean) && header.length === 1)
		form.refused = "It holds a header and no rows of numbers: " + quote(joined(header[0].cells)) + ".";
	else if (!numeric.some(Boolean)) {
		const cell = header[1].cells.find((cell) => cell.trim() !== "");
		form.refused = "It holds no rows of numbers: line " + header[1].line.toLocaleString("en") + ", " +
			why_not_read(cell, ".") + ".";
	}
	form.signs = signs_of(form, s, header);
	form.notes = notes_of(form, s, header);
	return form;
}
