// SPDX-License-Identifier: MIT
// The results' buttons and printout: Copy results, Save results (CSV) and Ctrl+P.

import { download, file_name } from './saving.js';
import { comma_separated, tab_separated, table_head, table_row, table_text } from './results.js';

// cases() gives { cases, count, accel_given } of the session on the screen,
// format(x) a number as the program prints it, note(text) says something.
export function set_up_results({ cases, format, note }) {
	let table_to_copy = null;
	document.getElementById('copy-results').addEventListener('click', () => {
		const { cases: numbers, count, accel_given } = cases();
		table_to_copy = table_text(numbers, count, accel_given, format, tab_separated);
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
	document.getElementById('save-results').addEventListener('click', () => {
		const { cases: numbers, count, accel_given } = cases();
		download([table_text(numbers, count, accel_given, format, comma_separated)],
			file_name('results', '.csv'), 'text/csv');
	});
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
