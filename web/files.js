// SPDX-License-Identifier: MIT
// Files of cases: Open file…, Ctrl+O and a file dropped, each checked before it is read.
//
// A file opened or dropped is the input of a session, as a file is the
// console program's standard input (web/lines.js cuts it).  The page
// refuses, saying why, an empty file, a file that is not text (a workbook
// named as one, with how to save it as text), one over file_size_limit,
// several dropped at once, and a file while a batch is still being read.

import { decode_table_bytes } from './table_decode.js';

const file_size_limit = 64 * 1024 * 1024;

const megabytes = (size) => (size / 1048576).toLocaleString('en', { maximumFractionDigits: 1 }) + ' MB';

// hooks: busy() whether lines are being fed; start(file) to begin a new
// session for the file when it may (else it asks first, and reads it
// later); read(bytes, file, text) once read, text being the file's text;
// note(text); paste(text) for text dropped.
let hooks = null;

export function set_up_files(file_input, open_button, file_hooks) {
	hooks = file_hooks;
	open_button.addEventListener('click', () => file_input.click());
	file_input.addEventListener('change', () => {
		if (file_input.files.length === 1)
			open_file(file_input.files[0]);
		file_input.value = '';
	});
	// Ctrl+O opens a file here, not in the browser.
	document.addEventListener('keydown', (event) => {
		if (event.key === 'o' && (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey) {
			event.preventDefault();
			file_input.click();
		}
	}, true);
	// A file dropped anywhere on the page; text dropped is pasted.
	document.addEventListener('dragover', (event) => event.preventDefault());
	document.addEventListener('drop', (event) => {
		event.preventDefault();
		const files = event.dataTransfer.files;
		if (files.length > 1)
			hooks.note(files.length + ' files were dropped, and none was read: drop one file at a time.');
		else if (files.length === 1)
			open_file(files[0]);
		else if (event.dataTransfer.getData('text'))
			hooks.paste(event.dataTransfer.getData('text'));
	});
}

function open_file(file) {
	if (hooks.busy()) {
		hooks.note('The page is still reading lines: wait for it, or stop it with Escape, then open \u201c' +
			file.name + '\u201d again.');
		return;
	}
	if (file.size > file_size_limit) {
		hooks.note('\u201c' + file.name + '\u201d was not read: it is ' + megabytes(file.size) +
			', and the page reads files of up to ' + megabytes(file_size_limit) +
			'. The console program reads a file of any size.');
		return;
	}
	hooks.start(file);
}

// Reads a file, once the page has a session for it.
export async function read_file(file) {
	let bytes;
	try {
		bytes = new Uint8Array(await file.arrayBuffer());
	} catch {
		hooks.note('\u201c' + file.name + '\u201d could not be read.');
		return;
	}
	const decoded = decode_table_bytes(bytes, file.name);
	if (!decoded.ok) {
		hooks.note(decoded.reason);
		return;
	}
	hooks.read(bytes, file, decoded.text);
}
