// SPDX-License-Identifier: MIT
// The copy kept of one session as it grows: its inputs, and its lines read before they show.
//
// The page shows a line's output only once the copy holds the line (the
// session waits for commit_kept), so a crash of the browser loses nothing
// that was on the screen.  Writes are merged: while one is under way, the
// next gathers everything since, so a paste of a million lines costs a
// write of its text and then a small write a slice.  Where the browser
// gives the page no storage, or a write fails, as when the disk is full,
// the page says so once and the session goes on without its copy.

import { claim, release } from './claims.js';
import { new_kept_input, new_kept_session } from './kept_records.js';
import { forget_records, open_store, write_records } from './kept_store.js';

// The storage all sessions share, opening: `ready` resolves once it is
// open, or refused.  on_refused(why) is told once, why being "refused" or
// "failed"; on_writing(writing) whenever writes that nothing on the screen
// waits for (a save's mark) begin or all have ended.  A write that a line's
// output waits for is not told: the screen shows when it is done, and a
// change to the page meanwhile would make the browser draw a frame while
// the write is under way, which the output's own frame then waits behind.
export function new_storage(claims, on_refused, on_writing = () => {}) {
	const storage = { store: null, refused: false, claims, on_refused, on_writing, writes: 0, dropped: 0, ready: null };
	storage.ready = open_store().then((opened) => {
		if (opened === null) {
			refuse(storage, 'refused');
			return;
		}
		storage.store = opened;
		storage.dropped = opened.dropped;
	});
	return storage;
}

function refuse(storage, why) {
	if (storage.refused)
		return;
	storage.refused = true;
	storage.store = null;
	storage.on_refused(why);
}

// The copy of a session: a new one, or one read back, `kept` its record;
// the tab holds it before it writes.
export function new_keeping(storage, id, kept = null) {
	const keeping = {
		storage,
		id,
		kept: kept ?? new_kept_session(Date.now()),
		// Inputs and their texts to write, and each input's record.
		texts: [],
		inputs: [],
		dirty: false,
		writing: null,
		next: null,
		held: claim(storage.claims, id),
	};
	return keeping;
}

// An input about to be fed: its record and text go with the next write.
// Gives its number in the session.
export function keep_input(keeping, source) {
	const n = keeping.kept.inputs++;
	const kept = source.kept;
	const record = new_kept_input({ kind: kept.kind, encoding: kept.encoding }, source.count);
	keeping.kept.lines_given += source.count;
	keeping.texts.push([keeping.id, n, kept]);
	keeping.inputs.push([keeping.id, n, record]);
	keeping.dirty = true;
	return { n, record };
}

// An input done with, `read` of its lines read.
export function input_done(keeping, input, read) {
	input.record.read = read;
	keeping.inputs = keeping.inputs.filter(([, n]) => n !== input.n);
	keeping.inputs.push([keeping.id, input.n, input.record]);
	keeping.dirty = true;
}

// The session as it now stands: { lines_read, lines_given, feeding, cases,
// first_case, last_case, accel_given }.  Resolves once the copy holds it,
// or at once where there is no copy.
export function commit_kept(keeping, figures) {
	const kept = keeping.kept;
	const same = (a, b) => a === b || Array.isArray(a) && Array.isArray(b) && a.every((x, i) => Object.is(x, b[i]));
	for (const [key, value] of Object.entries(figures)) {
		if (value !== undefined && !same(kept[key], value)) {
			kept[key] = value;
			keeping.dirty = true;
		}
	}
	return write_when_ready(keeping, false);
}

// The next write, or this one if it has not begun; `told` where the page is
// to hear of it.
function write_when_ready(keeping, told) {
	if (!keeping.dirty && keeping.writing === null)
		return Promise.resolve();
	if (keeping.next === null) {
		let done;
		keeping.next = { promise: new Promise((resolve) => { done = resolve; }), done, told };
	}
	keeping.next.told ||= told;
	const waiting = keeping.next.promise;
	if (keeping.writing === null)
		keeping.writing = Promise.all([keeping.storage.ready, keeping.held]).then(() => write(keeping));
	return waiting;
}



// Writes what has gathered; then again, while more has.
async function write(keeping) {
	const { storage } = keeping;
	while (keeping.next !== null) {
		const { done, told } = keeping.next;
		keeping.next = null;
		if (storage.store !== null && keeping.dirty && await keeping.held) {
			// A short text as it is; else a Blob, which the storage copies
			// apart from the page, where it takes one; else pieces of bytes.
			const texts = keeping.texts.map(([id, n, { text, file, pieces }]) =>
				[id, n, text ?? (storage.store.blobs ? file ?? new Blob(pieces) : pieces)]);
			const inputs = keeping.inputs;
			keeping.texts = [];
			keeping.inputs = [];
			keeping.dirty = false;
			keeping.kept.updated = Date.now();
			if (told && storage.writes++ === 0)
				storage.on_writing(true);
			try {
				await write_records(storage.store, { session: [keeping.id, keeping.kept], inputs, texts });
			} catch {
				refuse(storage, 'failed');
			}
			if (told && --storage.writes === 0)
				storage.on_writing(false);
		}
		done();
	}
	keeping.writing = null;
}

// A save: written where the page knows the file was written, else given as
// a download, which it cannot know of.
export function keep_saved(keeping, how) {
	if (how === 'written')
		keeping.kept.saved_lines = keeping.kept.lines_read;
	else
		keeping.kept.downloaded = Date.now();
	keeping.dirty = true;
	return write_when_ready(keeping, true);
}

// Whether the copy holds the session: storage given, and lines to keep.
export const keeps = (keeping) => !keeping.storage.refused && keeping.kept.lines_read > 0;

// The copy dropped, once what it was writing is written, and let go of.
export async function forget_kept(keeping) {
	await keeping.writing;
	keeping.texts = [];
	keeping.inputs = [];
	keeping.dirty = false;
	await keeping.storage.ready;
	if (keeping.storage.store !== null && await keeping.held)
		await forget_records(keeping.storage.store, keeping.id);
	release(keeping.storage.claims, keeping.id);
}

// The session is left, its copy kept as it is, for another tab to offer.
export async function leave_kept(keeping) {
	await keeping.writing;
	release(keeping.storage.claims, keeping.id);
}
