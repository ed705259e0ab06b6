// SPDX-License-Identifier: MIT
// The screen: the rows in view of the session's text, its scrolling, selection and Find.
//
// The text lives in memory (web/session_text.js), not in the document: the
// screen draws the rows in view, one line of text each, long lines cut into
// rows as wide as the screen, and scrolls by rows, so that a million cases
// cost no more to show than ten.  Browsers cap an element's height; past
// that the scroll bar stands for rows in proportion, and the wheel and keys
// still move by rows.  Ctrl+A selects the rows drawn, and a copy of that
// selection gives the whole text; Find searches the whole text and selects
// its match in the rows it draws for it.

import { after_last_echo, bytes_of, echo_on_line, find_bytes, row_count, row_of, rows_from, text_parts, text_string }
	from './session_text.js';

const scroll_cap_px = 8000000;
const decoder = new TextDecoder();
const encoder = new TextEncoder();

const screen = {
	area: null,
	rows_area: null,
	space: null,
	probe: null,
	text: null,
	row_px: 19.5,
	char_px: 9,
	columns: 80,
	screen_rows: 6,
	// The row at the top of the screen, a whole number, and whether the
	// screen follows new output, as it does until scrolled up.
	top_row: 0,
	following: true,
	// The scroll offset the page set itself, to tell it from the user's.
	set_scroll: -1,
	// What the rows drawn show, to draw them again only when it changes.
	drawn: '',
	// The whole text's selection, as Ctrl+A makes it.
	whole_selection: null,
	// Where Find found its last match, as a byte offset, or -1.
	found_at: -1,
	on_note: () => {},
};

export function set_up_screen({ area, rows_area, space, probe, find, on_note }) {
	Object.assign(screen, { area, rows_area, space, probe, on_note });
	area.addEventListener('scroll', scrolled);
	area.addEventListener('wheel', wheel, { passive: false });
	area.addEventListener('keydown', moving_keys);
	document.addEventListener('keydown', select_all);
	document.addEventListener('keydown', copy_key);
	document.addEventListener('copy', copy_whole);
	find.addEventListener('keydown', (event) => {
		if (event.key === 'Enter') {
			event.preventDefault();
			find_next(find.value);
		}
	});
	find.addEventListener('input', () => { screen.found_at = -1; });
	document.addEventListener('keydown', (event) => {
		if (event.key === 'f' && (event.ctrlKey || event.metaKey) && !event.altKey) {
			event.preventDefault();
			find.focus();
			find.select();
		}
	});
}

// The screen shows this session's text from now on.
export function show_text(text) {
	screen.text = text;
	screen.top_row = 0;
	screen.following = true;
	screen.found_at = -1;
	draw();
}

// The screen's size, taken from its font and width.
export function measure() {
	screen.probe.textContent = '0'.repeat(100);
	const box = screen.probe.getBoundingClientRect();
	screen.row_px = box.height || screen.row_px;
	screen.char_px = box.width / 100 || screen.char_px;
	screen.probe.textContent = '';
	screen.columns = Math.max(10, Math.floor(screen.area.clientWidth / screen.char_px));
	// The screen leaves room for the heading above it and the reply and
	// the buttons below.
	screen.screen_rows = Math.max(6, Math.floor((innerHeight - 15 * 16) / screen.row_px));
}

const rows_total = () => screen.text === null ? 0 : row_count(screen.text, screen.columns);
const scroll_range_px = () => Math.min(rows_total() * screen.row_px, scroll_cap_px);
const last_top_row = () => Math.max(0, rows_total() - screen.screen_rows);

// Adds a row to `into`: its output as text, a line read as a span; a row
// that a long line goes on from ends in a break that is no text.
function add_row(into, row) {
	const text = screen.text;
	const ends_line = !row.goes_on && row.line_end < text.length;
	const echo = echo_on_line(text, row.line_start, row.line_end);
	const plain_to = echo < 0 ? row.end : Math.min(row.end, Math.max(row.start, echo));
	if (plain_to > row.start)
		into.append(decoder.decode(bytes_of(text, row.start, plain_to)));
	if (plain_to < row.end || echo >= 0 && ends_line) {
		const span = document.createElement('span');
		span.className = 'echo';
		span.textContent = decoder.decode(bytes_of(text, plain_to, row.end)) + (ends_line ? '\n' : '');
		into.append(span);
	} else if (ends_line) {
		into.append('\n');
	}
	if (row.goes_on)
		into.append(document.createElement('br'));
}

// Draws the rows in view, and sizes the screen to hold them; the end of
// the text when the screen follows it.
export function draw() {
	if (screen.text === null)
		return;
	const total = rows_total();
	if (screen.following)
		screen.top_row = last_top_row();
	const shown = Math.min(total, screen.screen_rows);
	const height = shown * screen.row_px;
	const range = scroll_range_px();
	screen.top_row = Math.min(Math.max(0, screen.top_row), last_top_row());
	const key = [screen.top_row, total, shown, screen.columns, screen.text.length, screen.text.echo_starts.length].join();
	if (key === screen.drawn)
		return;
	screen.drawn = key;
	// The scroll offset is read before anything is changed, so that the
	// browser need not lay the page out again to give it; sizes are set
	// only where they change.
	const scrolled_now = screen.area.scrollTop;
	const set = (element, px) => {
		if (element.style.height !== px)
			element.style.height = px;
	};
	set(screen.area, height + 'px');
	set(screen.rows_area, height + 'px');
	set(screen.space, Math.max(0, range - height) + 'px');
	const last = last_top_row();
	const scroll = total * screen.row_px <= scroll_cap_px ? screen.top_row * screen.row_px
		: Math.round(screen.top_row / last * (range - height));
	if (Math.abs(scrolled_now - scroll) >= 1) {
		screen.area.scrollTop = scroll;
		screen.set_scroll = scroll;
	}
	const rows = document.createDocumentFragment();
	for (const row of rows_from(screen.text, screen.columns, screen.top_row, shown))
		add_row(rows, row);
	screen.rows_area.replaceChildren(rows);
	screen.rows_area.normalize();
}

// A scroll by the scroll bar, touch or the browser's keys; not the one the
// page made itself, which the browser may have rounded.  A scroll that
// comes to the row already at the top draws nothing again, so that a
// selection in the rows drawn stays.
function scrolled() {
	const scroll = screen.area.scrollTop;
	if (Math.abs(scroll - screen.set_scroll) < 2)
		return;
	screen.set_scroll = -1;
	const total = rows_total();
	const range = scroll_range_px() - Math.min(total, screen.screen_rows) * screen.row_px;
	screen.top_row = range <= 0 ? 0 : total * screen.row_px <= scroll_cap_px ? Math.round(scroll / screen.row_px)
		: Math.round(scroll / range * last_top_row());
	screen.following = screen.top_row >= last_top_row();
	draw();
}

function scroll_to(row) {
	screen.top_row = Math.min(Math.max(0, Math.round(row)), last_top_row());
	screen.following = screen.top_row === last_top_row();
	draw();
}

// The wheel moves by rows, however long the session.
function wheel(event) {
	if (event.ctrlKey || rows_total() <= screen.screen_rows)
		return;
	event.preventDefault();
	const rows = event.deltaMode === 1 ? event.deltaY : event.deltaMode === 2
		? event.deltaY * screen.screen_rows : event.deltaY / screen.row_px;
	scroll_to(screen.top_row + (rows < 0 ? Math.floor(rows) : Math.ceil(rows)));
}

// With the focus on the screen, the usual keys move through it.
function moving_keys(event) {
	const moves = {
		ArrowUp: -1, ArrowDown: 1, PageUp: 1 - screen.screen_rows, PageDown: screen.screen_rows - 1,
		Home: -Infinity, End: Infinity,
	};
	if (!(event.key in moves) || event.altKey || event.metaKey)
		return;
	event.preventDefault();
	const step = moves[event.key];
	scroll_to(step === -Infinity ? 0 : step === Infinity ? last_top_row() : screen.top_row + step);
}

// The window changed size: the rows are cut again, and the end stays in
// view where it was.
export function resized() {
	measure();
	draw();
}

// A text field other than the reply, which keeps its own keys.
export const other_field = (target) => target.id !== 'reply' &&
	(target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement);

// Ctrl+A selects the whole session, not only the rows drawn: what is drawn
// is selected, and a copy of that selection gives the whole text.  In the
// reply field it selects the field's text, if there is any.
function select_all(event) {
	if (event.key !== 'a' || !(event.ctrlKey || event.metaKey) || event.altKey ||
		other_field(event.target) || event.target.id === 'reply' && event.target.value !== '')
		return;
	event.preventDefault();
	const selection = document.getSelection();
	selection.selectAllChildren(screen.rows_area);
	screen.whole_selection = selection.toString();
}

const whole_selected = () => screen.whole_selection !== null && screen.text !== null &&
	document.getSelection().toString() === screen.whole_selection;

// Ctrl+C of the whole text puts it on the clipboard as a Blob where the
// browser takes one (the asynchronous Clipboard API, which it allows from
// the key), which costs the tab no copy of the text as a string.  Firefox
// is the exception: it reads such a Blob into a string of its own in the
// tab, UTF-16 as its clipboard keeps text, and holds about half as much
// again besides; given the string itself, by the copy event, it keeps
// that one copy and no more.
const blob_copies = typeof ClipboardItem === 'function' && !/\bFirefox\//.test(navigator.userAgent);

function copy_key(event) {
	if (event.key !== 'c' || !(event.ctrlKey || event.metaKey) || event.altKey || !whole_selected() ||
		!blob_copies || !navigator.clipboard?.write)
		return;
	event.preventDefault();
	const text = new Blob(text_parts(screen.text), { type: 'text/plain' });
	navigator.clipboard.write([new ClipboardItem({ 'text/plain': text })]).catch(() => {
		screen.on_note('The browser did not let the page copy the session: save it with \u201cSave session\u201d.');
	});
}

// A copy of the whole selection by other means (a menu), or in a browser
// without that API, puts the text on the clipboard as a string.
function copy_whole(event) {
	if (!whole_selected())
		return;
	event.clipboardData.setData('text/plain', text_string(screen.text));
	event.preventDefault();
}

// Finds the next match after the last one, from the start when there is
// none, scrolls to it and selects it.
function find_next(wanted) {
	const text = screen.text;
	if (wanted === '' || text === null)
		return;
	const bytes = encoder.encode(wanted);
	let at = find_bytes(text, bytes, screen.found_at + 1);
	if (at < 0 && screen.found_at >= 0)
		at = find_bytes(text, bytes, 0);
	if (at < 0) {
		screen.found_at = -1;
		screen.on_note('\u201c' + wanted + '\u201d is not in the session.');
		return;
	}
	screen.found_at = at;
	show_found(at, at + bytes.length);
}

// Scrolls to the match from `from` to `to` (bytes), drawing it in the
// middle of the screen, and selects it in the rows drawn.
function show_found(from, to) {
	const row = row_of(screen.text, screen.columns, from);
	scroll_to(row - (screen.screen_rows >> 1));
	const first = rows_from(screen.text, screen.columns, screen.top_row, 1)[0];
	// The match's place in the text drawn, in characters, which the rows
	// hold with their line feeds; a row cut from a long line adds none.
	const offset = decoder.decode(bytes_of(screen.text, first.start, from)).length;
	const length = decoder.decode(bytes_of(screen.text, from, to)).length;
	const range = document.createRange();
	const walker = document.createTreeWalker(screen.rows_area, NodeFilter.SHOW_TEXT);
	let seen = 0;
	let started = false;
	while (walker.nextNode()) {
		const node = walker.currentNode;
		if (!started && offset < seen + node.length) {
			range.setStart(node, offset - seen);
			started = true;
		}
		if (started && offset + length <= seen + node.length) {
			range.setEnd(node, offset + length - seen);
			const selection = document.getSelection();
			selection.removeAllRanges();
			selection.addRange(range);
			return;
		}
		seen += node.length;
	}
}

// What the program has written since it read its last line: the question
// it asks now, as text.
export function question_text(text) {
	return decoder.decode(bytes_of(text, after_last_echo(text), text.length));
}

export const screen_has_focus = () => document.activeElement === screen.area;
