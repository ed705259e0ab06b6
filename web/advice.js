// SPDX-License-Identifier: MIT
// Advice on lines that will read otherwise than they look: commas, decimal commas, units.
//
// Lines written for a table or a report read in ways people do not
// expect: the program takes the number at the start of a word, and the
// rest of it, which it cannot read, is the reply to the next question,
// which is then asked again.  The page says so for the first such line,
// beside the field and not in the session; the lines are read as they are.

// What a line will do, or "" when it reads as it looks.
function misleading(line) {
	const number = '[-+]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)';
	let m = new RegExp('(?:^|\\s)(' + number + ')\\s*(,\\s*(?:' + number + ')?(?:\\s*,\\s*(?:' + number + ')?)+|,\\s+' + number + ')').exec(line);
	if (m)
		return 'read as ' + m[1] + ', and \u201c' + m[2] + '\u201d cannot be read, so the replies after it answer other questions. ' +
			'Separate replies with spaces or line breaks, not commas.';
	m = /(?:^|\s)([-+]?\d+),(\d+)(?=\s|$)/.exec(line);
	if (m)
		return 'read as ' + m[1] + ', not ' + m[1] + '.' + m[2] + ', and \u201c,' + m[2] +
			'\u201d cannot be read. Write ' + m[1] + '.' + m[2] + '.';
	m = new RegExp('(?:^|\\s)(?!0x)(' + number + '(?:e[-+]?\\d+)?)(?!e[-+]?\\d)([a-z\u00b0\u00b5"\']\\S*)', 'i').exec(line);
	if (m)
		return 'read as ' + m[1] + ', and \u201c' + m[2] + '\u201d cannot be read, so the next question is asked again. Leave out units.';
	return '';
}

// The advice for a text, as a paste or a file's text has its lines: the
// first misleading line, and how many more there are; "" for none.  Only
// a line with a character beside digits, points, signs and white space can
// mislead, so the others, nearly all of a batch, are passed over at the
// speed of a regular expression's search.
export function advice_for(text) {
	let first = '';
	let more = 0;
	const suspect = /[^\d.+\-\s]/g;
	const line_break = /\r\n|\r|\n/g;
	let number = 0;
	let counted_to = 0;
	for (let found; (found = suspect.exec(text)) !== null;) {
		const from = Math.max(text.lastIndexOf('\n', found.index), text.lastIndexOf('\r', found.index)) + 1;
		const end = text.slice(found.index).search(/[\r\n]/);
		const to = end < 0 ? text.length : found.index + end;
		// The line's number: the breaks before it, counted once.
		line_break.lastIndex = counted_to;
		for (let b; (b = line_break.exec(text)) !== null && b.index < from;)
			number++;
		counted_to = from;
		const line = text.slice(from, to);
		// A line of a table or a report is short; a longer one is left
		// alone, as a regular expression over it could take a long time.
		const said = line.length > 200 ? '' : misleading(line);
		if (said !== '' && first !== '')
			more++;
		else if (said !== '')
			first = 'Line ' + (number + 1) + ', \u201c' + line.trim() + '\u201d: ' + said;
		suspect.lastIndex = to + 1;
	}
	return first + (more === 0 ? '' : ' ' + more.toLocaleString('en') +
		(more === 1 ? ' more line is' : ' more lines are') + ' like it.');
}
