// SPDX-License-Identifier: MIT
// The results' buttons and printout: Copy results, the two CSV files, and Ctrl+P.

import { download, file_name } from './saving.js';
import { table_head, table_row } from './results.js';
import { results_parts } from './table_results.js';
import { number_at } from './number_list.js';

// cases() gives { cases, count, accel_given } of the session on the screen,
// format(x) a number as the program prints it, note(text) says something.
export function set_up_results({ cases, format, note }) {
	// The session's cases, each as table_results.js takes it, and the
	// direction, in rows of `form`.
	const parts = (form) => {
		const { cases: numbers, count, accel_given } = cases();
		const case_at = (i) => {
			const [frequency_hz, given, result] = [0, 1, 2].map((k) => number_at(numbers, 3 * i + k));
			return { frequency_hz, given, result, given_printed: format(given), result_printed: format(result) };
		};
		return { count, parts: results_parts(count, case_at, accel_given === false ? 2 : 1, form) };
	};
	let table_to_copy = null;
	document.getElementById('copy-results').addEventListener('click', () => {
		const { count, parts: copied } = parts('copy');
		table_to_copy = copied.join('');
		document.execCommand('copy');
		table_to_copy = null;
		note(count.toLocaleString('en') + (count === 1 ? ' case' : ' cases') +
			' copied as a table, to paste into a spreadsheet.');
	});
	document.addEventListener('copy', (event) => {
		if (table_to_copy === null)
			return;
		event.clipboardData.setData('text/plain', table_to_copy);
		event.preventDefault();
	});
	for (const [id, form, name] of [['save-results', 'csv', ''], ['save-results-comma', 'csv_decimal_comma', '-decimal-comma']])
		document.getElementById(id).addEventListener('click', () =>
			download(parts(form).parts, file_name('results' + name, '.csv'), 'text/csv'));
	// Printing sets the results as a table, numbered by case, which is made
	// for the printout alone: the screen draws only the rows in view.
	const printed = document.getElementById('printed');
	addEventListener('beforeprint', () => {
		const { cases: numbers, count, accel_given } = cases();
		const cell = (tag, text) => Object.assign(document.createElement(tag), { textContent: text });
		const head = document.createElement('thead');
		head.insertRow().append(...['case', ...table_head(accel_given)].map((text) => cell('th', text)));
		const body = document.createElement('tbody');
		for (let i = 0; i < count; i++)
			body.insertRow().append(...[String(i + 1), ...table_row(numbers, i, format)].map((text) => cell('td', text)));
		printed.replaceChildren(head, body);
	});
	addEventListener('afterprint', () => printed.replaceChildren());
}
