// SPDX-License-Identifier: MIT
// The replies read, for Up and Down to recall, as a shell keeps its history.
//
// It holds the newest history_size lines the program read, each once where
// the same line came twice in a row, and no empty line.  Below the newest
// is the line that was being typed when Up was first pressed.

export const history_size = 1000;

export function new_history() {
	return { lines: [], at: 0, draft: '' };
}

// Lines read, oldest first.
export function remember(history, lines) {
	for (const line of lines)
		if (line !== '' && line !== history.lines[history.lines.length - 1])
			history.lines.push(line);
	if (history.lines.length > history_size)
		history.lines.splice(0, history.lines.length - history_size);
	history.at = history.lines.length;
}

// The line to show after a step up (-1) or down (1) from what the field
// holds, `typed`; null where there is nothing further.
export function recall(history, step, typed) {
	const to = history.at + step;
	if (to < 0 || to > history.lines.length)
		return null;
	if (history.at === history.lines.length)
		history.draft = typed;
	history.at = to;
	return to === history.lines.length ? history.draft : history.lines[to];
}

// A line entered: what was being typed is no longer a draft.
export function forget_draft(history) {
	history.draft = '';
}
