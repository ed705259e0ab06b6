// SPDX-License-Identifier: MIT
// Files the page gives: the session saved where the user says, and downloads.
//
// Where the browser lets a page write a file of the user's choosing
// (showSaveFilePicker), the page knows once the session is written; a
// plain download it cannot know of, as the browser may refuse it or the
// user cancel it, so the copy kept in the browser stays (web/keeping.js).

// A file's name, telling when: tarnvelk-session-2026-12-13-1030.txt.
export function file_name(what, extension, now = new Date()) {
	const two = (n) => String(n).padStart(2, '0');
	return 'tarnvelk-' + what + '-' + now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' +
		two(now.getDate()) + '-' + two(now.getHours()) + two(now.getMinutes()) + extension;
}

export function download(parts, name, type) {
	const link = document.createElement('a');
	link.href = URL.createObjectURL(new Blob(parts, { type }));
	link.download = name;
	document.body.append(link);
	link.click();
	link.remove();
	setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Saves text given as parts: resolves to "written", "downloaded",
// "cancelled" or, where the write failed, the browser's reason.
export async function save_text(parts, name) {
	if (typeof window.showSaveFilePicker === 'function') {
		let handle = null;
		try {
			handle = await window.showSaveFilePicker({
				suggestedName: name,
				types: [{ description: 'Text', accept: { 'text/plain': ['.txt'] } }],
			});
		} catch (error) {
			if (error.name === 'AbortError')
				return 'cancelled';
		}
		if (handle !== null) {
			try {
				const writing = await handle.createWritable();
				await writing.write(new Blob(parts, { type: 'text/plain' }));
				await writing.close();
				return 'written';
			} catch (error) {
				return String(error.message || error);
			}
		}
	}
	download(parts, name, 'text/plain');
	return 'downloaded';
}
