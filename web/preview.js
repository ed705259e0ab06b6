// SPDX-License-Identifier: MIT
// The preview: a paste or a file that is not plainly the dialogue's replies, shown before any of it runs.
//
// It says why it is shown; how the text reads as a table, and its first
// cases as they would run, frequency and quantity, with the choices that
// change that reading (separator, decimal mark, header rows, layout,
// columns and direction), each fed back through sniff_table; and what the
// program would make of the text as it stands.  Nothing runs until the
// user chooses: the cases as read, the text as it stands, or neither.

import { read_table } from './table_read.js';
import { sniff_table } from './table_sniff.js';

const element = (id) => document.getElementById(id);
const root = document.documentElement;
const separators = { tab: '\t', semicolon: ';', comma: ',', space: ' ' };
const count = (n, one, many) => n.toLocaleString('en') + ' ' + (n === 1 ? one : many);
const given_names = { 1: 'acceleration (G)', 2: 'displacement (inch)' };

// hooks: run(table, form), as_it_stands(), cancel().
let hooks = null;
// What is shown: { text, place, choices, form, table }, or null.
let shown = null;

export const previewing = () => shown !== null;

export function set_up_preview(preview_hooks) {
	hooks = preview_hooks;
	const on = (id, choose) => element(id).addEventListener('change', (event) => {
		choose(event.target.value);
		render();
	});
	// A new separator or header makes new columns, whose choice goes.
	on('preview-separator', (value) => {
		shown.choices = { separator: separators[value], direction: shown.choices.direction };
	});
	on('preview-decimal', (value) => {
		shown.choices.decimal_mark = value || undefined;
	});
	on('preview-header', (value) => {
		const rows = Math.max(0, Math.floor(Number(value)) || 0);
		shown.choices = { ...shown.choices, header_rows: rows, frequency_column: undefined, quantity_column: undefined };
	});
	on('preview-layout', (value) => {
		shown.choices.layout = value;
	});
	on('preview-frequency', (value) => {
		shown.choices.frequency_column = Number(value);
	});
	on('preview-quantity', (value) => {
		shown.choices.quantity_column = Number(value);
	});
	on('preview-direction', (value) => {
		shown.choices.direction = value ? Number(value) : undefined;
	});
	element('preview-run').addEventListener('click', () => {
		const { table, form } = shown;
		hide_preview();
		hooks.run(table, form);
	});
	element('preview-as-it-stands').addEventListener('click', () => {
		hide_preview();
		hooks.as_it_stands();
	});
	element('preview-cancel').addEventListener('click', () => {
		hide_preview();
		hooks.cancel();
	});
}

// Shows a text: title, reasons (sentences) and as_is (what the program
// would do with it as it stands) in words; place where the session stands
// (web/intake.js); form its form where already found.  Gives the sentence
// a screen reader hears.
export function show_preview({ title, text, place, reasons, form, as_is }) {
	shown = { text, place, reasons, choices: {}, form, table: null };
	element('preview-title').textContent = title;
	element('preview-why').replaceChildren(...reasons.map((reason) => Object.assign(document.createElement('li'),
		{ textContent: reason })));
	element('preview-as-is').textContent = as_is;
	element('preview').hidden = false;
	root.dataset.preview = '';
	render();
	const needs = shown.table.needs;
	const focus = needs === 'direction' ? 'preview-direction' : needs === 'decimal_mark' ? 'preview-decimal'
		: shown.table.ok ? 'preview-run' : 'preview-as-it-stands';
	element(focus).focus();
	element('preview').scrollIntoView({ block: 'nearest' });
	return title + ' ' + element('preview-verdict').textContent;
}

export function hide_preview() {
	shown = null;
	element('preview').hidden = true;
	delete root.dataset.preview;
}

function options(select, list) {
	select.replaceChildren(...list.map(([value, label]) => Object.assign(document.createElement('option'),
		{ value: String(value), textContent: label })));
}

function render() {
	const { text, place, choices } = shown;
	const form = shown.form && Object.keys(choices).length === 0 ? shown.form : sniff_table(text, choices);
	const table = read_table(text, form, place);
	Object.assign(shown, { form, table });
	element('preview-separator').value = Object.keys(separators).find((key) => separators[key] === form.separator);
	const question = form.question;
	options(element('preview-decimal'), [
		...form.decimal_mark === null ? [['', 'choose']] : [],
		['.', question ? question.options[0].label : 'a point: 10.5'],
		[',', question ? question.options[1].label : 'a comma: 10,5'],
		...form.decimal_mark === 'mixed' ? [['mixed', 'each number its own']] : [],
	]);
	element('preview-decimal').value = form.decimal_mark ?? '';
	element('preview-header').value = String(form.header_rows);
	element('preview-layout').value = form.layout;
	const columns = [[-1, 'none'], ...form.columns.map((column) => [column.index,
		'column ' + (column.index + 1) + (column.name ? ', \u201c' + column.name + '\u201d' : '')])];
	for (const [id, chosen] of [['preview-frequency', form.frequency_column], ['preview-quantity', form.quantity_column]]) {
		options(element(id), columns);
		element(id).value = String(chosen);
		element(id).parentElement.hidden = form.layout !== 'columns';
	}
	element('preview-direction').value = String(table.direction ?? '');
	element('preview-question').textContent = question ? question.text : '';
	element('preview-question').hidden = !question;
	// A note that says again why the text is shown is left out.
	element('preview-notes').replaceChildren(...[...form.notes, ...table.notes].filter((note) => !shown.reasons.includes(note)).map((note) =>
		Object.assign(document.createElement('li'), { textContent: note })));
	element('preview-given').textContent = given_names[table.direction] ?? 'quantity';
	element('preview-cases').tBodies[0].replaceChildren(...table.preview.map(({ line, frequency, quantity }) => {
		const row = document.createElement('tr');
		for (const cell of [line.toLocaleString('en'), frequency, quantity])
			row.append(Object.assign(document.createElement('td'), { textContent: cell }));
		return row;
	}));
	const skipped = table.skipped.rows === 0 ? '' : ' ' + count(table.skipped.rows, 'row gives', 'rows give') +
		' no case: ' + table.skipped.examples.map(({ line, reason }) => 'line ' + line.toLocaleString('en') + ', ' + reason)
		.join('; ') + (table.skipped.rows > table.skipped.examples.length ? '; \u2026' : '') + '.';
	element('preview-verdict').textContent = (table.ok ? 'Read as a table: ' + count(table.cases, 'case', 'cases') + '.'
		: table.reason) + skipped;
	const run = element('preview-run');
	run.disabled = !table.ok;
	run.textContent = table.ok ? 'Run ' + count(table.cases, 'case', 'cases') + ' as read' : 'Run as read';
}
