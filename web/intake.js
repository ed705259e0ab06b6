// SPDX-License-Identifier: MIT
// Whether a paste or a file runs as it stands or is shown first, and how a table was read, in words.
//
//   place_of(question, exit_status, direction) -> { question, direction }
//       where the session stands, as the table modules take it, from the
//       question it last asked (its text), its exit status and the
//       direction its menu answer chose (1, 2 or null)
//   setup_replies(place) -> the replies that bring a new session there,
//       for a dry run that stands where the session does
//   verdict(text, dry_run, place) -> { preview, reasons, form }
//       whether the text must be shown before it runs (table_plain.js),
//       form being its form where that was found for the whole text
//   how_read(form) -> how a table was read: "cells separated by
//       semicolons, decimal commas, 1 header row skipped"
//   cases_text(cases) -> "1 case, 10 Hz and 20 G", from a dry run's
//
// A text is sniffed for its form in its first sniff_bound characters at
// most, so that a paste of millions of lines is not read through twice
// more before it runs: what could mislead past them, a reply that the
// program would read only in part or not at all, the dry run finds, as it
// reads every line.

import { needs_preview } from './table_plain.js';
import { sniff_table } from './table_sniff.js';

const sniff_bound = 1 << 16;

export function place_of(question, exit_status, direction) {
	if (exit_status !== null)
		return { question: 'ended', direction };
	if (/Select analysis|2=calculate/.test(question))
		return { question: 'menu', direction: null };
	if (/Enter natural frequency/.test(question))
		return { question: 'frequency', direction };
	if (/Another case\?/.test(question))
		return { question: 'answer', direction };
	if (/Enter absolute acceleration/.test(question))
		return { question: 'quantity', direction: 1 };
	return { question: 'quantity', direction: 2 };
}

export function setup_replies({ question, direction }) {
	const menu = (direction ?? 1) + '\n';
	return { menu: '', frequency: menu, quantity: menu + '1\n', answer: menu + '1\n1\n' }[question] ?? '';
}

// The text up to its last line break within the bound.
function sniffed_part(text) {
	if (text.length <= sniff_bound)
		return text;
	const part = text.slice(0, sniff_bound);
	const end = Math.max(part.lastIndexOf('\n'), part.lastIndexOf('\r'));
	return end < 0 ? part : part.slice(0, end + 1);
}

export function verdict(text, dry_run, place) {
	const part = sniffed_part(text);
	const form = sniff_table(part, { words_read_whole: dry_run.cut === 0 });
	return { ...needs_preview(form, dry_run, place), form: part === text ? form : null };
}

const count = (n, one, many) => n.toLocaleString('en') + ' ' + (n === 1 ? one : many);

export function how_read(form) {
	const said = [form.separator === ' ' ? 'cells separated by spaces or tabs' : 'cells separated by ' + form.separator_name];
	if (form.decimal_mark === ',')
		said.push('decimal commas');
	else if (form.decimal_mark === 'mixed')
		said.push('decimal points and commas');
	if (form.header_rows > 0)
		said.push(count(form.header_rows, 'header row', 'header rows') + ' skipped');
	if (form.blank_rows > 0)
		said.push(count(form.blank_rows, 'blank row', 'blank rows') + ' skipped');
	if (form.layout === 'replies')
		said.push('the dialogue\u2019s replies in order');
	return said.join(', ');
}

// A dry run's cases in words: how many, and the first.
export function cases_text(cases, first, direction, format) {
	if (cases === 0)
		return 'no case';
	const [frequency, given] = first;
	return count(cases, 'case', 'cases') + ', the first ' + format(frequency) + ' Hz and ' + format(given) +
		(direction === 2 ? ' inch' : ' G');
}
