// SPDX-License-Identifier: MIT
// What a console shows when the lines of a pasted text are typed one at a
// time into the console program, each once its question is on the screen:
// the program's output, and each line it read right after what it had
// written by then.  The browser tests hold the page's screen to the digests
// in digests.txt, which this works out from the native program.
// usage: node web/test/console_transcript.mjs PROGRAM [BATCH]
// prints, for the batch named (all of them without one), its digests in
// the form of digests.txt, or with BATCH the transcript itself.
//
// What a console shows before the program reads line k+1 is what the
// program writes when its input is the first k lines and ends there, since
// it writes nothing once the input ends; and it reads line k+1 at all only
// if, given an unreadable word there, it asks its question again.  So the
// transcript comes from many short runs, independently of how any program
// reads its input.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { awkward_batch, pasted_lines, random_text } from './batch.mjs';

// The batches that the tests paste, by the names digests.txt gives them.
export const batches = {
	'awkward-1000': () => awkward_batch(1000),
	'random-text': () => random_text(20000),
};

function run(program, lines) {
	const input = lines.map((line) => line + '\n').join('');
	const result = spawnSync(program, { input, maxBuffer: 1 << 30 });
	if (result.status !== 1)
		throw new Error(`${program} ended with status ${result.status}`);
	return result.stdout;
}

export function console_transcript(program, text) {
	const lines = pasted_lines(text);
	const pieces = [];
	let shown = 0;
	for (let k = 0; ; k++) {
		const output = run(program, lines.slice(0, k));
		pieces.push(output.subarray(shown));
		shown = output.length;
		if (k === lines.length || run(program, [...lines.slice(0, k), '?']).length === shown)
			return Buffer.concat(pieces);
		pieces.push(Buffer.from(lines[k] + '\n'));
	}
}

export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

if (import.meta.url === `file://${process.argv[1]}`) {
	const [program, name] = process.argv.slice(2);
	if (name) {
		process.stdout.write(console_transcript(program, batches[name]()));
	} else {
		for (const [batch, make] of Object.entries(batches))
			console.log(`${batch} ${sha256(console_transcript(program, make()))}`);
	}
}
