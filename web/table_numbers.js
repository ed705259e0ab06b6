// SPDX-License-Identifier: MIT
// What a table's cell says as a number, in the forms spreadsheets write.
//
//   cell_form(cell) -> one of the forms below
//   read_cell(cell, decimal_mark) -> the number as the program reads
//       numbers (a decimal point, no thousands separators), or null
//   why_not_read(cell, decimal_mark) -> why read_cell gave null
//   number_note(plain) -> "" or what the program makes of a number
//       beyond what a double holds, or not a number at all
//   trimmed(cell) -> the cell without blanks at its ends
//
// decimal_mark is ".", "," or "mixed" (a table that has both, where
// each cell is read in its own mark and a cell that reads both ways is
// not read).  The forms:
//
//   "empty"        nothing but blanks
//   "integer"      12, -3, 4e5: the same in either mark
//   "point"        12.5, .5, 0.125, 1,000.5, 1,000,000: a decimal point
//   "comma"        12,5, ,5, 0,125, 1.000,5, 1.000.000: a decimal comma
//   "point_or_thousands"  1.000, -12.345: a decimal point, or a point
//                  between thousands (1000, with a decimal comma)
//   "comma_or_thousands"  1,000: a decimal comma, or a comma between
//                  thousands (1000, with a decimal point)
//   "grouped"      1 000, 1 000,5, 1'000.5: thousands apart by a space,
//                  a no-break space (U+00A0, U+202F) or an apostrophe,
//                  which no number's decimals use; decimals, if any, in
//                  the mark that follows (grouped_mark)
//   "special"      inf, -Infinity, nan: what the program reads as an
//                  infinity or as NaN
//   "text"         anything else, such as 100Hz, 1.2.3 or n/a
//
// A group of thousands has three digits, and the first group one to
// three, not starting with 0: so 0,125 and 1,0000 are decimals, never
// thousands.  Exponents go with decimals, never with thousands.

const points_between_thousands = /^[+-]?[1-9]\d{0,2}(?:\.\d{3})+(?:,\d*)?$/;
const commas_between_thousands = /^[+-]?[1-9]\d{0,2}(?:,\d{3})+(?:\.\d*)?$/;
const blanks_between_thousands = /^[+-]?[1-9]\d{0,2}([ \u00a0\u202f'\u2019])\d{3}(?:\1\d{3})*(?:([.,])\d*)?$/;
const special = /^[+-]?(?:inf(?:inity)?|nan)$/i;

// Whether a cell needs trimming: a blank, or any white space beyond
// ASCII, at either end.
const untrimmed = (cell) => {
	const first = cell.charCodeAt(0);
	const last = cell.charCodeAt(cell.length - 1);
	return first <= 32 || first > 126 || last <= 32 || last > 126;
};

export const trimmed = (cell) => (cell.length > 0 && untrimmed(cell) ? cell.trim() : cell);

const is_digit = (code) => code >= 48 && code <= 57;

// Tables hold millions of cells, mostly plain numbers: those are told by
// a scan of their characters, the rest by the patterns above.
export function cell_form(cell) {
	const text = trimmed(cell);
	const end = text.length;
	if (end === 0)
		return "empty";
	let i = 0;
	if (text.charCodeAt(0) === 43 || text.charCodeAt(0) === 45)
		i++;
	const first_digit = i;
	while (i < end && is_digit(text.charCodeAt(i)))
		i++;
	const whole_digits = i - first_digit;
	let mark = 0;
	let decimals = 0;
	if (i < end && (text.charCodeAt(i) === 46 || text.charCodeAt(i) === 44)) {
		mark = text.charCodeAt(i++);
		const first_decimal = i;
		while (i < end && is_digit(text.charCodeAt(i)))
			i++;
		decimals = i - first_decimal;
	}
	let exponent = false;
	if (whole_digits + decimals > 0 && i < end && (text.charCodeAt(i) | 32) === 101) {
		let j = i + 1;
		if (j < end && (text.charCodeAt(j) === 43 || text.charCodeAt(j) === 45))
			j++;
		const first_exponent_digit = j;
		while (j < end && is_digit(text.charCodeAt(j)))
			j++;
		if (j > first_exponent_digit) {
			i = j;
			exponent = true;
		}
	}
	if (whole_digits + decimals > 0 && i === end) {
		if (mark === 0)
			return "integer";
		if (!exponent && decimals === 3 && whole_digits >= 1 && whole_digits <= 3 &&
				text.charCodeAt(first_digit) !== 48)
			return mark === 46 ? "point_or_thousands" : "comma_or_thousands";
		return mark === 46 ? "point" : "comma";
	}
	if (commas_between_thousands.test(text))
		return "point";
	if (points_between_thousands.test(text))
		return "comma";
	if (blanks_between_thousands.test(text))
		return "grouped";
	if (special.test(text))
		return "special";
	return "text";
}

// The mark in which a grouped number's decimals are written, or "".
export function grouped_mark(cell) {
	const m = blanks_between_thousands.exec(cell.trim());
	return m && m[2] ? m[2] : "";
}

// The characters that group thousands in a cell of a form that has them.
const thousands_chars = /[ \u00a0\u202f'\u2019]/g;

export function read_cell(cell, decimal_mark, form = cell_form(cell)) {
	const text = trimmed(cell);
	const mixed = decimal_mark === "mixed";
	switch (form) {
	case "integer":
	case "special":
		return text;
	case "point":
		return decimal_mark === "," ? null : text.includes(",") ? text.replace(/,/g, "") : text;
	case "comma":
		return decimal_mark === "." ? null : text.includes(".") ? text.replace(/\./g, "").replace(",", ".")
			: text.replace(",", ".");
	case "point_or_thousands":
		return mixed ? null : decimal_mark === "." ? text : text.replace(".", "");
	case "comma_or_thousands":
		return mixed ? null : decimal_mark === "," ? text.replace(",", ".") : text.replace(",", "");
	case "grouped": {
		const mark = grouped_mark(text);
		if (mark !== "" && !mixed && mark !== decimal_mark)
			return null;
		return text.replace(thousands_chars, "").replace(",", ".");
	}
	default:
		return null;
	}
}

const quote = (text) => "\u201c" + text + "\u201d";

export function why_not_read(cell, decimal_mark) {
	const text = cell.trim();
	const form = cell_form(text);
	const mark_name = { ".": "a decimal point", ",": "a decimal comma" };
	switch (form) {
	case "empty":
		return "it is empty";
	case "point_or_thousands":
	case "comma_or_thousands":
		return quote(text) + " reads as two numbers, one with a decimal point and one with a decimal comma, " +
			"and this table has both";
	case "point":
	case "comma":
	case "grouped": {
		const mark = form === "point" ? "." : form === "comma" ? "," : grouped_mark(text);
		return quote(text) + " has " + mark_name[mark] + ", and this table's numbers have " +
			mark_name[decimal_mark];
	}
	default: {
		const unit = /^([+-]?(?:\d+[.,]?\d*|[.,]\d+)(?:[eE][+-]?\d+)?)\s*([a-z\u00b0\u00b5\u03bc"'][^\d]*)$/i.exec(text);
		if (unit)
			return quote(text) + " is not a number: leave out the unit, and write " + quote(unit[1]);
		return quote(text) + " is not a number";
	}
	}
}

// The program reads a number's decimal text as strtod does: a value
// beyond the largest double as an infinity, one below the smallest as 0.
export function number_note(plain) {
	if (plain.length < 16 && !/[a-z]/i.test(plain))
		return "";
	if (special.test(plain))
		return /nan/i.test(plain) ? "is not a number: the program reads it as NaN, and the case's results are NaN"
			: "is infinite: the program reads it as " + (plain[0] === "-" ? "minus " : "") + "infinity";
	const value = Number(plain);
	if (!Number.isFinite(value))
		return "is beyond the largest number a double holds (about 1.8e308): the program reads it as " +
			(value < 0 ? "minus " : "") + "infinity";
	if (value === 0 && /[1-9]/.test(plain.replace(/[eE].*/, "")))
		return "is below the smallest number a double holds (about 4.9e-324): the program reads it as 0";
	return "";
}
