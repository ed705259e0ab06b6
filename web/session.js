// SPDX-License-Identifier: MIT
// One session on the page: lines queued, fed in slices, kept, then added to its text.
//
// Every line, typed, pasted, opened or restored, comes through queue_lines
// as a source of web/lines.js.  The lines are handed over in slices of a
// few milliseconds' work each, so that the page draws and answers keys in
// between; a single line typed runs at once.  What a slice brings (the
// screen, the lines read, the cases) waits until the copy kept in the
// browser holds those lines, and only then joins the session's text and is
// shown: the screen never shows a line that a crash would lose.  The
// hooks tell the page: shown(session) after text was added; busy(session)
// once a long feed begins (its lines counted once feed.counted);
// settled(session, summary) once a feed is done and shown; and
// read(session, brought) with what the lines just shown brought, each
// { screen, echo_starts }, the newest last, for the history.

import { drop_unread, hand_lines, reply_of, start_session, take_screen, waits, watch } from './program.js';
import { append_text, new_session_text } from './session_text.js';
import { commit_kept, input_done, keep_input } from './keeping.js';
import { add_numbers, new_number_list } from './number_list.js';

// The work of one slice; how far the program may run ahead of the screen,
// the copy kept waiting to catch up; and how much is added to the screen
// in one task, the rest in the next, so that a frame is drawn between.
export const slice_ms = 12;
const pending_limit = 8 << 20;
const apply_bytes = 2 << 20;

export function new_session(instance, keeping, hooks) {
	const session = {
		instance,
		keeping,
		hooks,
		text: new_session_text(),
		// Three numbers a case (web/results.js), and whether the
		// acceleration is given; null before the first case.
		cases: new_number_list(),
		case_count: 0,
		accel_given: null,
		// Lines read and shown.
		lines_read: 0,
		// The program's side: lines read and cases worked out, shown or not.
		run: { lines: 0, cases: 0, first_case: null, last_case: null, accel_given: null, direction: null },
		// What the copy already holds when the session is a restored one:
		// until the program has read that far, nothing needs writing.
		kept_through: 0,
		// The inputs queued, the first being fed.
		queue: [],
		feeding: false,
		stopped: false,
		// Where a watched source stopped (queue_lines), or null.
		stopped_at: null,
		// The feed running: lines given and where it began.
		feed: null,
		// What slices brought, waiting for the copy.
		pending: [],
		pending_bytes: 0,
		pushed: 0,
		applied: 0,
		// How many of those the copy holds, and the feeds done, each with
		// the pending count it ends at and its summary; and the copy's
		// writes not yet done.
		kept_upto: 0,
		commits: 0,
		summaries: [],
		applying: false,
		waiting_for_copy: false,
		// The session's input encoding (web/lines.js).
		encoding: 'bytes',
		// Dropped for a new session: nothing more is done for it.
		over: false,
		// The program's exit status once its end is shown, else null.
		exit_status: null,
		next_slice: new MessageChannel(),
	};
	session.next_slice.port1.onmessage = () => slice(session);
	start_session(instance);
	const first = take_screen(instance);
	append_text(session.text, first.screen, first.echo_starts);
	session.exit_status = instance.exit_status;
	return session;
}

// Whether the session has read nothing yet, and has nothing to read.
export const fresh = (session) => session.lines_read === 0 && !session.feeding && session.exit_status === null;

// Queues a source's lines; false where the program has ended, which reads
// no more.  A restored input is { n, record } of the copy already kept.  A
// line or two typed runs at once; a longer text is counted, kept and fed
// from the next task on, so that the key or the paste that brought it is
// answered at once.  A feed's label, where given, begins its summary
// ("“cases.csv”, read as a table").  A watched source stops at the first
// reply the program reads only in part or drops: the lines after that
// one's are not read, and session.stopped_at says where it was,
// { line, text, taken }, the line counted from the source's first.
export function queue_lines(session, source, restored = null, label = '', watched = false) {
	if (session.over || session.instance.exit_status !== null)
		return false;
	session.queue.push({ source, input: restored, prepared: false, read: 0, watched });
	if (!session.feeding) {
		session.feeding = true;
		session.stopped = false;
		session.stopped_at = null;
		session.feed = { total: 0, counted: false, cases: session.run.cases, lines: session.run.lines, label };
		if (source.size <= small_source) {
			slice(session);
		} else {
			session.hooks.busy(session);
			session.next_slice.port2.postMessage(0);
		}
	}
	return true;
}

// A text this short is fed in the task that brought it.
const small_source = 4096;

// The inputs queued and not yet counted are counted, and kept: in the
// order they came.  A long text is counted a piece at a time until
// `deadline`: whether all are counted.
function prepare(session, deadline = Infinity) {
	for (const entry of session.queue) {
		if (entry.prepared)
			continue;
		while (entry.source.count_some && !entry.source.count_some(1))
			if (performance.now() > deadline)
				return false;
		entry.prepared = true;
		entry.input ??= keep_input(session.keeping, entry.source);
		session.feed.total += entry.source.count;
	}
	session.feed.counted = true;
	return true;
}

// Escape or Stop: the lines not yet handed over are dropped, and the
// session waits at the question where it stood.
export function stop_feeding(session) {
	if (session.feeding)
		session.stopped = true;
}

function slice(session) {
	if (session.over || !session.feeding)
		return;
	const { instance, run } = session;
	const began = performance.now();
	if (!session.stopped && !prepare(session, began + slice_ms)) {
		session.next_slice.port2.postMessage(0);
		return;
	}
	while (waits(instance) && !session.stopped && session.queue.length > 0 &&
		performance.now() - began < slice_ms && session.pending_bytes < pending_limit) {
		const entry = session.queue[0];
		const batch = entry.source.next();
		if (batch === null) {
			done_with(session, session.queue.shift());
			continue;
		}
		watch(instance, entry.watched);
		const first_line = run.lines - entry.read + 1;
		hand_lines(instance, batch);
		const taken = take_screen(instance);
		if (entry.watched && taken.notes !== null) {
			drop_unread(instance);
			session.stopped = true;
			session.stopped_at = reply_of({ ...taken.notes[0], line: taken.notes[0].line - first_line + 1 }, session.encoding);
		}
		const lines = taken.echo_starts.length;
		entry.read += lines;
		run.lines += lines;
		if (taken.accel_given !== null)
			run.direction = taken.accel_given ? 1 : 2;
		const cases = taken.cases.length / 3;
		if (cases > 0) {
			run.cases += cases;
			run.first_case ??= Array.from(taken.cases.subarray(0, 3));
			run.last_case = Array.from(taken.cases.subarray(3 * cases - 3));
			run.accel_given = taken.accel_given;
		}
		session.pending.push({ taken, lines });
		session.pending_bytes += taken.screen.length;
		session.pushed++;
	}
	const more = waits(instance) && !session.stopped && session.queue.length > 0;
	const summary = more ? null : finish_feed(session);
	commit(session, more, summary);
	if (!more)
		return;
	session.hooks.busy(session);
	if (session.pending_bytes < pending_limit)
		session.next_slice.port2.postMessage(0);
	else
		session.waiting_for_copy = true;
}

function done_with(session, entry) {
	if (entry.input)
		input_done(session.keeping, entry.input, entry.read);
}

// The feed is over: its lines are all read, the program has ended, or the
// user stopped it.  What was not read is dropped, and counted, in its
// summary: "3 cases run; 2 lines were not read."
function finish_feed(session) {
	prepare(session);
	for (const entry of session.queue)
		done_with(session, entry);
	session.queue = [];
	const { feed, run } = session;
	const read = run.lines - feed.lines;
	const not_read = feed.total - read;
	const cases = run.cases - feed.cases;
	session.feeding = false;
	session.stopped = false;
	if (feed.total <= 1 && feed.label === '')
		return '';
	return (feed.label === '' ? '' : feed.label + ': ') + cases.toLocaleString('en') + (cases === 1 ? ' case' : ' cases') + ' run' +
		(not_read > 0 ? '; ' + not_read.toLocaleString('en') +
			(not_read === 1 ? ' line was' : ' lines were') + ' not read.' : '.');
}

// The copy is told how the session stands; once it holds that, what the
// slices brought is shown.  Restored lines that the copy already holds
// need no write.
function commit(session, feeding, summary) {
	const { run } = session;
	const upto = session.pushed;
	session.commits++;
	const show = () => {
		session.commits--;
		session.kept_upto = Math.max(session.kept_upto, upto);
		if (summary !== null)
			session.summaries.push({ upto, summary });
		apply(session);
	};
	if (feeding && run.lines <= session.kept_through) {
		Promise.resolve().then(show);
		return;
	}
	commit_kept(session.keeping, {
		lines_read: run.lines,
		feeding,
		cases: run.cases,
		first_case: run.first_case,
		last_case: run.last_case,
		accel_given: run.accel_given,
	}).then(show);
}

// What the copy holds joins the session's text, apply_bytes of it in a
// task, the rest in the next; a feed done is settled once all its lines
// are shown.
function apply(session) {
	if (session.over || session.applying)
		return;
	const brought = [];
	let bytes = 0;
	while (session.applied < session.kept_upto && bytes < apply_bytes) {
		const { taken, lines } = session.pending.shift();
		session.applied++;
		session.pending_bytes -= taken.screen.length;
		bytes += taken.screen.length;
		append_text(session.text, taken.screen, taken.echo_starts);
		add_cases(session, taken);
		session.lines_read += lines;
		if (lines > 0)
			brought.push(taken);
	}
	if (brought.length > 0)
		session.hooks.read(session, brought);
	let settled = null;
	while (session.summaries.length > 0 && session.summaries[0].upto <= session.applied)
		settled = session.summaries.shift();
	if (settled !== null)
		session.exit_status = session.instance.exit_status;
	session.hooks.shown(session);
	if (settled !== null)
		session.hooks.settled(session, settled.summary);
	if (session.applied < session.kept_upto) {
		session.applying = true;
		later(() => {
			session.applying = false;
			apply(session);
		});
	}
	if (session.waiting_for_copy && session.pending_bytes < pending_limit) {
		session.waiting_for_copy = false;
		session.next_slice.port2.postMessage(0);
	}
}

// Runs `then` in a task of its own.
export function later(then) {
	const channel = new MessageChannel();
	channel.port1.onmessage = () => {
		channel.port1.close();
		then();
	};
	channel.port2.postMessage(0);
}

function add_cases(session, taken) {
	const count = taken.cases.length / 3;
	if (count === 0)
		return;
	add_numbers(session.cases, taken.cases);
	session.case_count += count;
	session.accel_given = taken.accel_given;
}

// The session is dropped for another: nothing more is fed or shown.
export function drop_session(session) {
	session.over = true;
	session.feeding = false;
	session.next_slice.port1.onmessage = null;
	session.next_slice.port1.close();
}
