// SPDX-License-Identifier: MIT
// The session's results as a printed table, one row a case, from the numbers the program gave.
//
// The program tells the page each case as numbers (src/platform_web.cpp):
// the frequency, the quantity given and the one worked out.  A row gives
// the frequency as the number the program read, in the fewest digits
// that read back as it, and the two quantities as the program printed
// them ("%8.4g", without its padding), written by the program's own
// format; so the page never reads a number back from the session's text.

import { number_at } from './number_list.js';

const units = {
	acceleration: 'absolute acceleration (G)',
	displacement: 'relative displacement (inch)',
};

// The names of the columns: the quantity given comes before the one worked
// out, the acceleration first where no case has said which was given.
export function table_head(accel_given) {
	return accel_given === false
		? ['natural frequency (Hz)', units.displacement, units.acceleration]
		: ['natural frequency (Hz)', units.acceleration, units.displacement];
}

// A frequency as the number read: the shortest text that reads back as the
// same double, with the C library's words for infinities and NaNs.
export function frequency_text(value) {
	if (Number.isNaN(value))
		return 'nan';
	if (!Number.isFinite(value))
		return value > 0 ? 'inf' : '-inf';
	return Object.is(value, -0) ? '-0' : String(value);
}

// Row i of `cases` (a number list, web/number_list.js, of three numbers a
// case), `format` writing a number as the program prints its results.
export function table_row(cases, i, format) {
	return [frequency_text(number_at(cases, 3 * i)), format(number_at(cases, 3 * i + 1)),
		format(number_at(cases, 3 * i + 2))];
}
