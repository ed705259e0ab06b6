// SPDX-License-Identifier: MIT
// What the page says beside the session: notes, advice, and what a screen reader hears.
//
// None of it is part of the session: "Save session" never writes it.  A
// screen reader hears the new output alone, not the whole screen again.

const element = (id) => document.getElementById(id);

export function announce(text) {
	const item = document.createElement('p');
	item.textContent = text;
	element('news').replaceChildren(item);
}

export function show_note(text) {
	const note = element('note');
	note.textContent = text;
	note.hidden = false;
	announce(text);
}

export function hide_note() {
	element('note').hidden = true;
}

// Advice on the lines of a paste or a file (web/advice.js), and how many
// of them were not read.
export function show_advice(text) {
	const advice = element('advice');
	advice.textContent = text.trim();
	advice.hidden = advice.textContent === '';
}
