// SPDX-License-Identifier: MIT
// Typing: the reply field, Enter, Up and Down, and keys and pastes from anywhere on the page.
//
// Keys pressed while the program waits go to the reply wherever the focus
// has gone: after a click outside the field, a selection for copying, or a
// button.  A button keeps Enter and Space, the screen its keys for moving,
// and shortcuts such as Ctrl+C stay the browser's.  Pasted lines are
// entered as if typed one by one; the text after the last line break stays
// in the field.

import { forget_draft, new_history, recall, remember } from './history.js';
import { other_field } from './screen.js';

const history = new_history();
let reply = null;
// The lines entered with Enter that the screen does not show yet: the
// field keeps them until it does.  Nothing on the page changes between the
// key and the frame that shows the line, as a change would make the
// browser draw a frame first, and keep the line's copy waiting for it.
let entered = '';
// enter(text, pasted): lines entered, each ending with a line break;
// not_taken(text): text pasted while the field takes none, as after the
// end of the session; escape(): stops what the page is doing, and says
// whether it was doing anything.
let hooks = null;

export function set_up_typing(field, typing_hooks) {
	reply = field;
	hooks = typing_hooks;
	reply.addEventListener('keydown', reply_key);
	document.addEventListener('paste', pasted);
	document.addEventListener('keydown', key_anywhere);
	document.addEventListener('click', (event) => {
		if (!reply.disabled && document.getSelection().isCollapsed &&
			!(event.target instanceof Element && event.target.closest('button, a, input')))
			reply.focus({ preventScroll: true });
	});
}

// The lines entered are on the screen: the field lets go of them.
export function entered_shown() {
	if (entered === '')
		return;
	if (reply.value.startsWith(entered))
		reply.value = reply.value.slice(entered.length);
	entered = '';
}

// Lines the program read, the newest last, for Up and Down.
export function remember_lines(lines) {
	remember(history, lines);
}

// The keys the reply field answers itself; true when the key was used.
function reply_key(event) {
	if (event.isComposing)
		return false;
	if (event.key === 'Enter') {
		const line = reply.value.slice(entered.length);
		entered = reply.value;
		forget_draft(history);
		hooks.enter(line + '\n', false);
	} else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
		const line = recall(history, event.key === 'ArrowUp' ? -1 : 1, reply.value);
		if (line !== null) {
			reply.value = line;
			reply.setSelectionRange(line.length, line.length);
		}
	} else {
		return false;
	}
	event.preventDefault();
	return true;
}

// A paste goes to the reply wherever the focus is, as typing does; where
// the field takes none, the page says why, or takes it otherwise.  A line ends at LF, CR LF or CR,
// whichever tool wrote the text.
export function paste_text(text) {
	if (reply.disabled) {
		hooks.not_taken(text);
		return;
	}
	reply.focus({ preventScroll: true });
	if (!/[\r\n]/.test(text)) {
		reply.setRangeText(text, reply.selectionStart, reply.selectionEnd, 'end');
		return;
	}
	const before = reply.value.slice(0, reply.selectionStart);
	const after = reply.value.slice(reply.selectionEnd);
	const end = Math.max(text.lastIndexOf('\n'), text.lastIndexOf('\r')) + 1;
	const rest = text.slice(end) + after;
	reply.value = rest;
	reply.setSelectionRange(text.length - end, text.length - end);
	forget_draft(history);
	hooks.enter(before + text.slice(0, end), true);
	reply.scrollIntoView({ block: 'nearest' });
}

function pasted(event) {
	const text = event.clipboardData.getData('text');
	if (event.target === reply && !/[\r\n]/.test(text) || other_field(event.target))
		return;
	event.preventDefault();
	paste_text(text);
}

function key_anywhere(event) {
	if (event.key === 'Escape' && hooks.escape()) {
		event.preventDefault();
		return;
	}
	if (reply.disabled || event.target === reply || other_field(event.target) ||
		event.defaultPrevented || event.isComposing || event.ctrlKey || event.metaKey || event.altKey)
		return;
	const on_button = event.target instanceof Element && event.target.closest('button') !== null;
	if ([...event.key].length === 1 && !(on_button && event.key === ' ')) {
		event.preventDefault();
		reply.focus({ preventScroll: true });
		reply.setRangeText(event.key, reply.selectionStart, reply.selectionEnd, 'end');
	} else if (event.key === 'Backspace') {
		event.preventDefault();
		reply.focus({ preventScroll: true });
		const end = reply.selectionEnd;
		const start = reply.selectionStart === end ? Math.max(0, end - 1) : reply.selectionStart;
		reply.setRangeText('', start, end, 'end');
	} else if (event.key === 'ArrowUp' || event.key === 'ArrowDown' ||
		(event.key === 'Enter' && !on_button)) {
		reply.focus({ preventScroll: true });
		reply_key(event);
	} else {
		return;
	}
	reply.scrollIntoView({ block: 'nearest' });
}
