// SPDX-License-Identifier: MIT
// The records of a session kept: whether they hold together, what a restore feeds, what the offer says.
//
// The program gives the same output for the same lines, so a session is
// kept as its input: each paste, file or line typed as one record, written
// once, before the program reads from it, and a record of the session
// that counts the lines read and the cases run, written again as they
// grow.  A session is restored by feeding its inputs again, as far as the
// lines counted.  Each record notes the format it is written in; one in
// another format, or that does not hold together, is dropped.

import { frequency_text } from './results.js';

const kept_format = 2;

// A new session's record.
export function new_kept_session(began) {
	return {
		format: kept_format,
		began,
		updated: began,
		// Lines read and shown, and lines handed over in all.
		lines_read: 0,
		lines_given: 0,
		// Whether an input was being read when the record was written: a
		// session kept so was cut short.
		feeding: false,
		cases: 0,
		first_case: null,
		last_case: null,
		accel_given: null,
		inputs: 0,
		// lines_read when a save was last known to be written, or -1.
		saved_lines: -1,
		// When the session was last given as a plain download, whose
		// writing the page cannot know of, or 0.
		downloaded: 0,
	};
}

// An input's record: { kind, encoding } as web/lines.js keeps a source
// (its data, the text or the bytes, is kept apart), the lines it gives,
// and once it is done, how many were read.
export function new_kept_input(kept, lines) {
	return { ...kept, lines, read: null };
}

const count = (n) => Number.isInteger(n) && n >= 0;
const a_case = (c) => c === null || Array.isArray(c) && c.length === 3 && c.every((x) => typeof x === 'number');

export function sound_session(kept) {
	return kept !== null && typeof kept === 'object' && kept.format === kept_format &&
		Number.isFinite(kept.began) && count(kept.lines_read) && count(kept.lines_given) &&
		typeof kept.feeding === 'boolean' && count(kept.cases) && a_case(kept.first_case) &&
		a_case(kept.last_case) && (kept.accel_given === null || typeof kept.accel_given === 'boolean') &&
		count(kept.inputs) && Number.isInteger(kept.saved_lines) && Number.isFinite(kept.downloaded);
}

// An input's record with its data put back.
function sound_input(input) {
	return input !== null && typeof input === 'object' && ['text', 'file', 'raw'].includes(input.kind) &&
		(input.kind === 'text' && typeof input.data === 'string' || input.data instanceof Uint8Array) &&
		typeof input.encoding === 'string' && count(input.lines) && (input.read === null || count(input.read));
}

// Whether a session kept is worth offering: it read lines that no save
// known to be written holds.
export const worth_offering = (kept) => kept.lines_read > 0 && kept.lines_read > kept.saved_lines;

// What to feed to bring a session back: for each input, in order, how many
// of its lines; null where the records do not hold the lines counted.  An
// input still being read when the record was written gave what the count
// says beyond those before it.
export function restore_plan(kept, inputs) {
	if (!sound_session(kept) || inputs.length !== kept.inputs || !inputs.every(sound_input))
		return null;
	const plan = [];
	let left = kept.lines_read;
	for (const input of inputs) {
		const lines = Math.min(input.read ?? left, left, input.lines);
		plan.push({ input, lines });
		left -= lines;
	}
	return left === 0 ? plan : null;
}

// How the offer describes a session kept: when it began, in the reader's
// own way of writing dates, the cases run and the first and last of them
// (`format` writes a quantity as the program prints it), and whether it was
// cut short or given as a download.
export function kept_description(kept, format, locale = undefined) {
	const when = new Date(kept.began).toLocaleString(locale, { dateStyle: 'medium', timeStyle: 'short' });
	const unit = kept.accel_given ? 'G' : 'inch';
	const case_at = (c) => `${frequency_text(c[0])} Hz and ${format(c[1])} ${unit}`;
	let text = `From ${when}: `;
	if (kept.cases === 0)
		text += `no case run, ${kept.lines_read.toLocaleString('en')} ${kept.lines_read === 1 ? 'line' : 'lines'} read`;
	else if (kept.cases === 1)
		text += `1 case run, at ${case_at(kept.first_case)}`;
	else
		text += `${kept.cases.toLocaleString('en')} cases run, the first at ${case_at(kept.first_case)}, ` +
			`the last at ${case_at(kept.last_case)}`;
	if (kept.feeding)
		text += `; cut short, ${kept.lines_read.toLocaleString('en')} of ${kept.lines_given.toLocaleString('en')} lines read`;
	text += '.';
	if (kept.downloaded > 0)
		text += ' It was given as a download, which the page cannot tell was saved.';
	return text;
}
