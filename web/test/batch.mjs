// SPDX-License-Identifier: MIT
// Batches of cases as an engineer pastes them into the page, the same every
// time (a seeded generator), for the browser tests, the benchmark and
// console_transcript.mjs, which works out what the console shows for them.

// A small seeded generator (mulberry32): the same numbers in every engine
// and in Node.
function random_numbers(seed) {
	let state = seed >>> 0;
	return () => {
		state = (state + 0x6d2b79f5) >>> 0;
		let t = state;
		t = Math.imul(t ^ (t >>> 15), t | 1);
		t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
		return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
	};
}

const frequency = (random) => (1 + random() * 1999).toFixed(1);
const quantity = (random) => (0.01 + random() * 50).toFixed(3);

// One reply a line, as a column pasted from a spreadsheet: the direction
// 1, then for each case its frequency, its acceleration and 1, and last
// the answer `last` (2 ends the session, 1 leaves it waiting for more).
export function plain_batch(cases, { last = '2', seed = 1 } = {}) {
	const random = random_numbers(seed);
	const lines = ['1'];
	for (let i = 0; i < cases; i++)
		lines.push(frequency(random), quantity(random), i < cases - 1 ? '1' : last);
	return lines.join('\n') + '\n';
}

// The frequency and the acceleration of each case of awkward_batch().
export function awkward_cases(cases, { seed = 2 } = {}) {
	const random = random_numbers(seed);
	return Array.from({ length: cases }, () => ({ f: frequency(random), q: quantity(random) }));
}

// The same kind of batch with every awkward line a real one has: rows of
// three columns separated by tabs, two replies on a line, a unit or a
// decimal comma after a number (the rest is unreadable and the question is
// asked again), a word, empty lines, CR LF line ends from another tool,
// and lines after the answer 2 that the program never reads.
export function awkward_batch(cases, { seed = 2 } = {}) {
	const rows = ['1\r\n'];
	for (const [i, { f, q }] of awkward_cases(cases, { seed }).entries()) {
		const go_on = i < cases - 1 ? '1' : '2';
		switch (i % 8) {
		case 0: rows.push(`${f}\t${q}\t${go_on}\r\n`); break;
		case 1: rows.push(`${f} ${q}\n${go_on}\n`); break;
		case 2: rows.push(`${f}Hz\n${q}\n${go_on}\n`); break;
		case 3: rows.push(`\n${f}\n\n${q}\n${go_on}\n`); break;
		case 4: rows.push(`ten\n${f}\r\n${q}\r\n${go_on}\r\n`); break;
		case 5: rows.push(`${f.replace('.', ',')}\n${q}\n${go_on}\n`); break;
		case 6: rows.push(`  ${f}  \n\t${q}\n ${go_on} \n`); break;
		default: rows.push(`${f}\n${q}\n${go_on}\n`); break;
		}
	}
	rows.push('10\n1\n1\n');
	return rows.join('');
}

// Text from random bytes, each taken as one character (Latin-1), with
// line breaks among them, as a file of the wrong kind pasted by mistake.
// Two are left out: NUL, at which the system clipboard ends a text, and
// the no-break space, which WebKit's clipboard turns into a space.
export function random_text(length, { seed = 3 } = {}) {
	const random = random_numbers(seed);
	let text = '';
	while (text.length < length) {
		const byte = 1 + Math.floor(random() * 255);
		if (byte !== 0xa0)
			text += random() < 0.05 ? '\n' : String.fromCharCode(byte);
	}
	return text + '\n';
}

// The lines the page enters for a pasted text: a line ends at LF, CR LF or
// CR, and the text after the last line break is not entered.
export function pasted_lines(text) {
	const lines = text.split(/\r\n|\r|\n/);
	lines.pop();
	return lines;
}
