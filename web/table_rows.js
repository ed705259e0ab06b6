// SPDX-License-Identifier: MIT
// Cuts a table's text into rows of cells, one row at a time.
//
//   for_each_row(text, separator, on_row)
//
// calls on_row(cells, line) for each row, in order, with its cells (an
// array of strings, as written, blanks kept) and the number of the line
// it starts on, counting from 1; on_row may return false to stop.
// separator is "\t", ";" or ",", which separate cells as CSV does (RFC
// 4180: a cell that starts with a double quote runs to the next lone
// double quote, separators and line breaks included, and "" in it is
// one double quote), or " ", which stands for the dialogue's own form:
// cells apart by any run of spaces and tabs.  CR LF, LF and CR alone
// each end a line.  Rows are not kept, so a table of millions of rows
// costs no more memory than its text.

// A run of the characters that part the dialogue's replies on a line.
const is_blank = (code) => code === 32 || code === 9 || code === 11 || code === 12;

function split_blanks(text, from, end, cells) {
	for (let at = from; at < end;) {
		while (at < end && is_blank(text.charCodeAt(at)))
			at++;
		const start = at;
		while (at < end && !is_blank(text.charCodeAt(at)))
			at++;
		if (at > start)
			cells.push(text.slice(start, at));
	}
	if (cells.length === 0)
		cells.push("");
}

// Where the next of a character stands from `from` on, kept from one
// call to the next, so that a character that is rare or absent costs one
// search of the text in all, not one a line.
function finder(text, char) {
	let found = -1;
	let searched = -1;
	return (from) => {
		if (from > searched || (found >= 0 && found < from)) {
			found = text.indexOf(char, from);
			searched = found < 0 ? text.length : found;
		}
		return found < 0 ? text.length : found;
	};
}

// After the line break at `at`: CR LF is one break.
const after_break = (text, at) => (text.charCodeAt(at) === 13 && text.charCodeAt(at + 1) === 10 ? at + 2 : at + 1);

// A row with quoted cells, from `from`: its cells, and where the next
// row starts.  A quote that is never closed is taken as a character of
// its cell.
function quoted_row(text, from, separator, line_end, cells) {
	let at = from;
	for (;;) {
		let cell = "";
		let quoted = false;
		if (text[at] === "\"") {
			let closed = -1;
			for (let i = at + 1; ;) {
				const q = text.indexOf("\"", i);
				if (q < 0)
					break;
				if (text[q + 1] === "\"") {
					i = q + 2;
					continue;
				}
				closed = q;
				break;
			}
			if (closed >= 0) {
				cell = text.slice(at + 1, closed).replace(/""/g, "\"");
				at = closed + 1;
				quoted = true;
			}
		}
		let end = line_end(at);
		const next = text.slice(at, end).indexOf(separator);
		if (next >= 0)
			end = at + next;
		cells.push(quoted ? cell + text.slice(at, end) : text.slice(at, end));
		at = end;
		if (at < text.length && text[at] === separator) {
			at++;
			continue;
		}
		return at < text.length ? after_break(text, at) : at;
	}
}

export function for_each_row(text, separator, on_row) {
	const next_lf = finder(text, "\n");
	const next_cr = finder(text, "\r");
	const next_quote = finder(text, "\"");
	const next_separator = finder(text, separator);
	const line_end = (from) => Math.min(next_lf(from), next_cr(from));
	let line = 1;
	for (let from = 0; from < text.length;) {
		const end = line_end(from);
		let next = end < text.length ? after_break(text, end) : end;
		const cells = [];
		let spanned = 0;
		if (separator === " ")
			split_blanks(text, from, end, cells);
		else if (next_quote(from) < end) {
			next = quoted_row(text, from, separator, line_end, cells);
			const breaks = text.slice(from, next).match(/\r\n|\r|\n/g);
			spanned = breaks ? breaks.length - 1 : 0;
		} else
			for (let at = from; ;) {
				const cut = Math.min(next_separator(at), end);
				cells.push(text.slice(at, cut));
				if (cut === end)
					break;
				at = cut + 1;
			}
		if (on_row(cells, line) === false)
			return;
		line += 1 + spanned;
		from = next;
	}
}
