// SPDX-License-Identifier: MIT
// Reads a table's cases, as its form says, and writes them as the dialogue's replies.
//
//   read_table(text, form, session, preview_size = 10)
//       -> { ok, reason, needs, direction, cases, preview, skipped, notes, replies }
//
// form is what sniff_table gave, with the user's choices in it; session
// says where the session stands: { question, direction }, question being
// "menu", "frequency", "quantity", "answer" (the program waits for that
// reply) or "ended", direction the menu answer taken (1 or 2), or null
// before it.  It gives:
//
//   ok, reason   whether the cases can run; if not, the sentence that
//                says why (the counts and the preview are there even so)
//   needs        "direction" or "decimal_mark" when that choice is all
//                that is missing, else null
//   direction    1 (acceleration given) or 2 (displacement given)
//   cases        how many cases will run
//   preview      the first preview_size cases as the program will read
//                them: [{ line, frequency, quantity }], the numbers as
//                text in the program's own syntax
//   skipped      { rows, examples: [{ line, reason }] }: the rows of
//                the table that give no case, and why, the first five
//   notes        sentences on numbers that the program reads otherwise
//                than they look (1e400 as infinity, nan as NaN)
//   replies      the text to feed the program, a line a case: "10 1 1",
//                the last with 2; before them the menu answer, where the
//                session waits for it, or 1, where it waits to be told
//                whether another case follows.  Numbers have a decimal
//                point and no thousands separators, so that the
//                transcript shows what the program was given.

import { next_question } from "./table_batch.js";
import { read_cell, why_not_read, number_note, trimmed } from "./table_numbers.js";
import { for_each_row } from "./table_rows.js";

const quote = (text) => "\u201c" + text + "\u201d";
const count = (n, one, many) => n.toLocaleString("en") + " " + (n === 1 ? one : many);
const given_name = { 1: "accelerations (G)", 2: "displacements (inch)" };
const kind_plural = { frequency: "frequencies", acceleration: "accelerations", displacement: "displacements",
	velocity: "velocities" };

function column_name(column) {
	return "Column " + (column.index + 1) + (column.name ? ", " + quote(column.name) + "," : "");
}

// Why the chosen columns cannot give the cases, or "".
function columns_fault(form, direction) {
	const frequency = form.columns[form.frequency_column];
	const quantity = form.columns[form.quantity_column];
	if (!frequency)
		return "No column of numbers is there for the frequency: choose one.";
	if (!quantity || quantity === frequency)
		return "No second column of numbers is there for the quantity: choose one.";
	for (const [column, wanted] of [[frequency, "frequency"], [quantity, ""]]) {
		if (column.refused)
			return column_name(column) + " cannot be read: " + column.refused + ".";
		if (wanted === "frequency" && column.kind !== null && column.kind !== "frequency")
			return column_name(column) + " holds " + kind_plural[column.kind] + ", not frequencies.";
	}
	if (quantity.kind === "frequency")
		return column_name(quantity) + " holds frequencies, not accelerations or displacements.";
	const wanted = direction === 1 ? "acceleration" : "displacement";
	if (direction && quantity.kind !== null && quantity.kind !== wanted)
		return column_name(quantity) + " holds " + kind_plural[quantity.kind] + ", and the direction chosen takes " +
			given_name[direction] + ".";
	return "";
}

// Why the session cannot take the cases, or "".
function session_fault(session, direction) {
	if (session.question === "ended")
		return "The session has ended: start a new one to run these cases.";
	if (session.question === "quantity")
		return "The session waits for the quantity of a case under way: answer it, or start a new session, " +
			"before running these cases.";
	if (session.question !== "menu" && session.direction !== direction)
		return "These cases give " + given_name[direction] + ", and this session was started for " +
			given_name[session.direction] + ": start a new session to run them.";
	return "";
}

// The notes on the numbers read: the first of each kind, and how many
// more are like it.
function number_notes() {
	const seen = new Map();
	return {
		check(plain, line) {
			const note = number_note(plain);
			if (note === "")
				return;
			const first = seen.get(note);
			if (first)
				first.more++;
			else
				seen.set(note, { text: "Line " + line.toLocaleString("en") + ", " + quote(plain) + ", " + note + ".", more: 0 });
		},
		list() {
			return [...seen.values()].map(({ text, more }) => text + (more ? " " + count(more, "more number is", "more numbers are") +
				" like it." : ""));
		},
	};
}

export function read_table(text, form, session = { question: "menu", direction: null }, preview_size = 10) {
	const direction = form.direction ?? (session.question !== "menu" ? session.direction : null) ?? null;
	const preview = [];
	const skipped = { rows: 0, examples: [] };
	const notes = number_notes();
	const replies = replies_buffer();
	let cases = 0;
	const result = (fault, needs = null) => ({
		ok: fault === "", reason: fault, needs, direction, cases, preview, skipped,
		notes: notes.list(), replies: fault === "" ? replies.text(direction, session) : "",
	});
	if (form.refused)
		return result(form.refused);
	if (form.decimal_mark === null)
		return result(form.question.text, "decimal_mark");
	const skip = (line, reason) => {
		skipped.rows++;
		if (skipped.examples.length < 5)
			skipped.examples.push({ line, reason });
	};
	const add = (line, frequency, quantity) => {
		notes.check(frequency, line);
		notes.check(quantity, line);
		if (preview.length < preview_size)
			preview.push({ line, frequency, quantity });
		replies.add(cases++ === 0 ? "" : " 1\n", frequency, quantity);
	};
	let fault = "";
	if (form.layout === "replies")
		fault = read_replies(text, form, skip, add);
	else {
		fault = columns_fault(form, direction);
		read_columns(text, form, skip, add);
	}
	if (fault !== "")
		return result(fault);
	if (cases === 0)
		return result("No row gives a case" + (skipped.examples.length ? ": line " +
			skipped.examples[0].line.toLocaleString("en") + ", " + skipped.examples[0].reason + "." : "."));
	if (direction === null)
		return result("Say what the table gives with each frequency: accelerations (G), or displacements (inch).",
			"direction");
	return result(session_fault(session, direction));
}

// The cases' replies, "10 1" a case, the answer 1 between cases and 2
// after the last, as ASCII bytes: a string a case, or a string built a
// piece at a time, would cost a million strings for a million cases.
function replies_buffer() {
	let bytes = new Uint8Array(1 << 16);
	let length = 0;
	const put = (text) => {
		if (length + text.length > bytes.length) {
			const more = new Uint8Array(Math.max(bytes.length * 2, length + text.length));
			more.set(bytes.subarray(0, length));
			bytes = more;
		}
		for (let i = 0; i < text.length; i++)
			bytes[length++] = text.charCodeAt(i);
	};
	return {
		add(before, frequency, quantity) {
			put(before);
			put(frequency);
			put(" ");
			put(quantity);
		},
		text(direction, session) {
			const first = session.question === "menu" ? direction + "\n" : session.question === "answer" ? "1\n" : "";
			return first + new TextDecoder("latin1").decode(bytes.subarray(0, length)) + " 2\n";
		},
	};
}

// A case a row, from the chosen columns, after the header.
function read_columns(text, form, skip, add) {
	const mark = form.decimal_mark;
	const other_separator = form.separator === " " ? /[;,]/ : new RegExp("[" + ["\t", ";", ","]
		.filter((s) => s !== form.separator).join("") + "]");
	let header = form.header_rows;
	for_each_row(text, form.separator, (cells, line) => {
		if (cells.every(blank))
			return;
		if (header > 0) {
			header--;
			return;
		}
		const frequency_cell = cells[form.frequency_column] ?? "";
		const quantity_cell = cells[form.quantity_column] ?? "";
		const frequency = read_cell(frequency_cell, mark);
		const quantity = read_cell(quantity_cell, mark);
		if (frequency !== null && quantity !== null) {
			add(line, frequency, quantity);
			return;
		}
		const lone = cells.filter((cell) => cell.trim() !== "");
		if (lone.length === 1 && other_separator.test(lone[0]) && read_cell(lone[0], mark) === null)
			skip(line, "separated otherwise than by " + form.separator_name);
		else if (frequency === null)
			skip(line, "the frequency: " + why_not_read(frequency_cell, mark));
		else
			skip(line, "the quantity: " + why_not_read(quantity_cell, mark));
	});
}

const blank = (cell) => trimmed(cell) === "";

// The cells, in order, as the replies of a batch: the menu answer, if
// the batch starts with it, then each case's frequency, quantity and
// answer, up to the answer 2.  A reply that cannot be read fails the
// whole, as every reply after it would answer another question.
function read_replies(text, form, skip, add) {
	if (!form.batch.start)
		return "These cells are not the dialogue's replies in order: read them as columns.";
	let question = form.batch.start;
	let frequency = null;
	let quantity = null;
	let case_line = 0;
	let fault = "";
	for_each_row(text, form.separator, (cells, line) => {
		for (const cell of cells) {
			if (blank(cell))
				continue;
			if (question === "answer" || question === "menu") {
				if (question === "answer") {
					add(case_line, frequency, quantity);
					frequency = quantity = null;
					if (cell.trim() === "2")
						return false;
				}
			} else {
				const plain = read_cell(cell, form.decimal_mark);
				if (plain === null) {
					fault = "Line " + line.toLocaleString("en") + ": " + why_not_read(cell, form.decimal_mark) +
						", and the replies after it would answer other questions.";
					return false;
				}
				if (question === "frequency") {
					frequency = plain;
					case_line = line;
				} else
					quantity = plain;
			}
			question = next_question[question];
		}
		return true;
	});
	if (fault === "" && frequency !== null && quantity !== null)
		add(case_line, frequency, quantity);
	else if (fault === "" && frequency !== null)
		skip(case_line, "the last case has a frequency and no quantity");
	return fault;
}
