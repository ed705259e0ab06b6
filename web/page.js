// SPDX-License-Identifier: MIT
// The page: starts the program and wires the modules to the page's elements.
//
// Some things are so on purpose.  The program's input never ends, as a
// page has no Ctrl+D: a session ends only with the answer 2, normally,
// with the console program's exit status 1, and lines after it are never
// read.  The session's text lives in memory, not in the document, and
// "Save session" writes the text itself, the console's picture byte for
// byte.  The program gives the same output for the same lines, so the copy
// kept in the browser's storage is the lines it read, and a session is
// restored by reading them again; no line is shown before that copy holds
// it.  A long batch runs in slices between which the page draws and
// answers keys, so it shows its progress and can be stopped.
//
// html[data-state] tells how the session stands: "loading", "waiting" for
// a line, or "ended";
// html[data-busy] is there while a long batch runs or is checked, with its
// progress shown; html[data-preview] while a paste or a file is shown
// before it runs; html[data-storage] is "kept" once the page keeps copies
// in the browser, or "refused" where it cannot.
//
// A paste of more than one line, or a file, is first read by a second
// instance of the program, apart from the session, as a dry run: it runs at
// once where it is plainly the dialogue's replies, fitting where the
// session stands, and is otherwise shown first, with how it reads as a
// table (web/intake.js, web/preview.js).

import { cases_text, how_read, place_of, setup_replies, verdict } from './intake.js';
import { hide_preview, previewing, set_up_preview, show_preview } from './preview.js';
import { cut_reason } from './table_plain.js';
import { new_claims } from './claims.js';
import { kept_description, restore_plan } from './kept_records.js';
import { read_inputs } from './kept_store.js';
import { forget_kept, input_done, keep_saved, leave_kept, new_keeping, new_storage } from './keeping.js';
import { byte_lines, file_encoding, file_lines, lines_from_kept, setup_lines, text_lines } from './lines.js';
import { announce, hide_note, show_advice, show_note } from './notes.js';
import { look_for_kept, set_up_offer, take_from_offer } from './offer.js';
import { load_program, new_dry_run, new_instance, result_text, run_apart } from './program.js';
import { set_up_results } from './results_view.js';
import { save_text, file_name } from './saving.js';
import { draw, measure, question_text, resized, screen_has_focus, set_up_screen, show_text } from './screen.js';
import { drop_session, fresh, later, new_session, queue_lines, slice_ms, stop_feeding } from './session.js';
import { find_bytes, text_parts, text_pieces, text_string } from './session_text.js';
import { entered_shown, paste_text, remember_lines, set_up_typing } from './typing.js';
import { history_size } from './history.js';
import { read_file, set_up_files } from './files.js';

const element = (id) => document.getElementById(id);
const root = document.documentElement;

const page = {
	// The program, compiled once, the instance that runs the session on
	// the screen, and the one for dry runs (program.js).
	program: null,
	instance: null,
	scratch: null,
	storage: null,
	session: null,
	// Lines read when the session was last saved, as far as asking before
	// dropping it goes: a file known to be written, or a download while
	// the copy kept holds the session.
	saved_lines: 0,
	// What the question "discard them?" is about: { then }.
	asking: null,
	// Whether the reply field is in view, which keeps it there.
	reply_in_view: true,
	// A paste or a file being checked by a dry run: { input, stopped }; and
	// the one shown in the preview.
	checking: null,
	previewed: null,
	// What is said after the summary of the paste or the file being fed.
	notice: '',
};

const decoder = new TextDecoder();

// Whether the screen holds replies that no save holds.
const unsaved = () => page.session !== null && page.session.run.lines > page.saved_lines;

function new_id() {
	return Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
}

const session_hooks = {
	shown(session) {
		if (session !== page.session)
			return;
		draw();
		if (root.dataset.busy !== undefined)
			show_progress(session);
	},
	busy(session) {
		if (session !== page.session || root.dataset.busy !== undefined)
			return;
		root.dataset.busy = '';
		show_progress(session);
	},
	settled(session, summary) {
		if (session === page.session)
			settle(session, summary);
	},
	// The newest lines read, for Up and Down: no more than the history
	// keeps, taken from the end.
	read(session, brought) {
		const lines = [];
		for (let k = brought.length - 1; k >= 0 && lines.length < history_size; k--) {
			const { screen, echo_starts } = brought[k];
			for (let i = echo_starts.length - 1; i >= 0 && lines.length < history_size; i--)
				lines.push(decoder.decode(screen.subarray(echo_starts[i], screen.indexOf(10, echo_starts[i]))));
		}
		remember_lines(lines.reverse());
	},
};

function show_progress(session) {
	const feed = session.feed;
	if (feed === null)
		return;
	if (!feed.counted) {
		element('progress').textContent = 'Counting the lines given. Escape stops.';
		return;
	}
	const cases = Math.max(0, session.case_count - feed.cases);
	const lines = Math.max(0, session.lines_read - feed.lines);
	element('progress').textContent = cases.toLocaleString('en') + ' cases run, ' + lines.toLocaleString('en') +
		' of ' + feed.total.toLocaleString('en') + ' lines read. Escape stops.';
}

// The session waits for a reply, or has ended: the page says which, and
// after a paste or a file how it was read (summary), beside the field and
// to a screen reader.
function settle(session, summary) {
	delete root.dataset.busy;
	entered_shown();
	// A watched paste or file stopped at a line that does not read as it
	// looks.
	if (session.stopped_at !== null && summary !== '')
		page.notice = cut_reason([session.stopped_at]) + ' The page stopped after that line.';
	if (summary !== '') {
		summary += page.notice === '' ? '' : ' ' + page.notice;
		page.notice = '';
		show_advice(summary);
	}
	const reply = element('reply');
	const latest = question_text(session.text);
	if (session.exit_status === null) {
		root.dataset.state = 'waiting';
		reply.disabled = false;
		if (latest !== '')
			element('question').textContent = latest;
		if (!screen_has_focus())
			reply.focus({ preventScroll: true });
		if (!page.reply_in_view)
			reply.scrollIntoView({ block: 'nearest' });
		announce(latest !== '' && summary !== '' ? latest + '\n' + summary : latest + summary);
	} else {
		const ended = element('ended-text');
		ended.textContent = session.exit_status === 1
			? 'The session has ended normally (exit status 1).'
			: 'The program has stopped (exit status ' + session.exit_status + ').';
		root.dataset.state = 'ended';
		reply.disabled = true;
		// Not on a button: an Enter or a Space after the last reply, as
		// people press after a paste, must not start another session.
		ended.focus({ preventScroll: true });
		const said = summary ? summary + '\n' + ended.textContent : ended.textContent;
		announce(latest === '' ? said : latest + '\n' + said);
	}
	draw();
}

// Lines for the session; false where it has ended and reads no more.
function feed(source, label = '') {
	return queue_lines(page.session, source, null, label);
}

function feed_text(text, pasted) {
	if (pasted && more_than_a_line(text))
		take_paste(text);
	else if (!feed(text_lines(text, page.session.encoding)))
		said_ended();
}

// Whether a text that ends with a line break holds another before it.
function more_than_a_line(text) {
	let end = text.length - 1;
	if (text[end] === '\n' && text[end - 1] === '\r')
		end--;
	const lf = text.indexOf('\n');
	const cr = text.indexOf('\r');
	return lf >= 0 && lf < end || cr >= 0 && cr < end;
}

// Where the session stands, as the program left it.
const session_place = () => place_of(question_text(page.session.text), page.session.instance.exit_status,
	page.session.run.direction);

const still_reading = 'The page is still reading lines: wait for it, or stop it with Escape, then paste them again.';

function take_paste(text) {
	const session = page.session;
	if (session.instance.exit_status !== null) {
		said_ended();
		return;
	}
	if (session.feeding || page.checking !== null) {
		show_note(still_reading);
		return;
	}
	const encoding = session.encoding;
	const part = text.length <= dry_run_bound ? text : text.slice(0, line_end_before(text, dry_run_bound));
	check({ text, encoding, place: session_place(), name: null, source: () => text_lines(text, encoding),
		dry_source: () => text_lines(part, encoding), bounded: part !== text });
}

// A dry run reads at most this much of a text (some 15,000 cases), and the
// lines after it are watched as they run: a million cases would take it
// some 0.4 s, which a paste of plain replies should not spend.
const dry_run_bound = 1 << 18;

// Where the last line that ends before `bound` ends, in a text or in bytes
// (of UTF-16 code units where `unit` is 2, `high` the byte that is 0 in
// an ASCII unit's).
function line_end_before(text, bound, unit = 1, zero = 1) {
	const at = (i) => typeof text === 'string' ? text.charCodeAt(i) : unit === 1 ? text[i]
		: text[i + zero] === 0 ? text[i + 1 - zero] : -1;
	for (let i = bound - unit - (bound % unit); i >= 0; i -= unit)
		if (at(i) === 10 || at(i) === 13)
			return i + unit;
	return bound;
}

// A paste or a file: { text, encoding, place, name (a file's, else null),
// source() its lines as they stand, dry_source() those the dry run reads,
// bounded whether those are fewer }.  The dry run reads them where the
// session stands, in slices, as a long feed runs; then they run, or are
// shown first.
function check(input) {
	hide_preview();
	show_advice('');
	page.notice = '';
	const source = input.dry_source();
	input.dry_source = source;
	const dry = new_dry_run(page.scratch, [setup_lines(setup_replies(input.place), input.name === null ? input.encoding : 'bytes'),
		source], input.encoding);
	const checking = page.checking = { input, stopped: false };
	element('reply').disabled = true;
	const step = () => {
		if (page.checking !== checking)
			return;
		if (checking.stopped) {
			page.checking = null;
			settle(page.session, '');
			show_note('Stopped: nothing of ' + what_of(input) + ' was read.');
			return;
		}
		if (!dry.step(performance.now() + slice_ms)) {
			if (root.dataset.busy === undefined) {
				root.dataset.busy = '';
				element('progress').textContent = 'Checking the lines given. Escape stops.';
			}
			later(step);
			return;
		}
		page.checking = null;
		delete root.dataset.busy;
		decide(input, dry.result);
	};
	step();
}

const quoted = (name) => '\u201c' + name + '\u201d';
const what_of = (input) => input.name === null ? 'the lines pasted' : quoted(input.name);

function decide(input, dry) {
	const { preview, reasons, form } = verdict(input.text, dry, input.place);
	if (!preview) {
		run_as_it_stands(input, input.name === null ? '' : quoted(input.name) + ', read as the dialogue\u2019s own replies',
			'', input.bounded);
		return;
	}
	page.previewed = { input, notice: reasons.find((reason) => reason.startsWith('Line ')) ?? '' };
	const format = (value) => result_text(page.instance, value);
	const not_read = input.bounded ? 0 : input.dry_source.count - dry.lines_read;
	const title = input.name === null ? 'The lines pasted are not plainly the dialogue\u2019s replies, and none has run yet.'
		: quoted(input.name) + ' is not plainly the dialogue\u2019s replies, and none of it has run yet.';
	announce(show_preview({
		title, text: input.text, place: input.place, reasons, form,
		as_is: 'As it stands, the program would run ' + cases_text(dry.cases, dry.first_cases[0], dry.direction, format) +
			(input.bounded ? ' in the first ' + input.dry_source.count.toLocaleString('en') + ' lines' : '') +
			(dry.exit_status === null ? ', and then wait for more' : ', and end the session') +
			(not_read > 0 ? '; ' + not_read.toLocaleString('en') + (not_read === 1 ? ' line' : ' lines') + ' would not be read.' : '.'),
	}));
}

function run_as_it_stands(input, label, notice = '', watched = false) {
	const source = input.source();
	if (input.name !== null)
		page.session.encoding = source.encoding;
	page.notice = notice;
	if (!queue_lines(page.session, source, null, label, watched))
		said_ended();
}

const preview_hooks = {
	run(table, form) {
		const { input } = page.previewed;
		if (input.name !== null)
			page.session.encoding = 'bytes';
		feed(text_lines(table.replies, page.session.encoding),
			(input.name === null ? 'The lines pasted' : quoted(input.name)) + ', read as a table (' + how_read(form) + ')');
	},
	as_it_stands() {
		const { input, notice } = page.previewed;
		run_as_it_stands(input, input.name === null ? 'The lines pasted, run as they stand'
			: quoted(input.name) + ', run as it stands', notice);
	},
	cancel() {
		settle(page.session, '');
		show_note('Nothing was run: ' + what_of(page.previewed.input) + (page.previewed.input.name === null
			? ' were not read.' : ' was not read.'));
	},
};

function said_ended() {
	show_note('The session has ended, so the pasted lines were not read. ' +
		'Press \u201cStart again\u201d for a new session, then paste them.');
}

// A new session, the one on the screen let go of: its copy dropped where
// `forget`, else left for the offer, where it is worth offering.
function start_over({ forget = false, keeping = null } = {}) {
	const old = page.session;
	if (old !== null) {
		drop_session(old);
		if (forget || old.run.lines === 0 || old.keeping.kept.saved_lines >= old.run.lines)
			forget_kept(old.keeping);
		else
			leave_kept(old.keeping);
	}
	delete root.dataset.busy;
	hide_preview();
	page.checking = null;
	page.saved_lines = 0;
	page.session = new_session(page.instance, keeping ?? new_keeping(page.storage, new_id()), session_hooks);
	element('question').textContent = '';
	element('reply').value = '';
	show_text(page.session.text);
	settle(page.session, '');
}

// Replies not saved are not dropped by a click: the page asks first,
// and then does `then`, which `what` names on its button.
function ask_discard(what, then) {
	page.asking = { then };
	element('discard').textContent = 'Discard them and ' + what;
	show_asking(true);
	element('keep').focus();
}

function show_asking(asking) {
	for (const id of ['discard-text', 'discard', 'keep'])
		element(id).hidden = !asking;
	element('restart').hidden = asking;
}

// A session kept, restored: its inputs fed again, as far as the lines it
// had read.
async function restore(id, kept) {
	take_from_offer(id);
	// Busy from the click, through the reading, to the last line fed.
	root.dataset.busy = '';
	let read = null;
	try {
		read = await read_inputs(page.storage.store, id);
	} catch {
		read = null;
	}
	const plan = read && restore_plan(read.kept ?? kept, read.inputs);
	const sources = plan?.map(({ input, lines }) => ({ input, lines, source: lines > 0 ? lines_from_kept(input, lines) : null }));
	if (!sources || sources.some(({ lines, source }) => lines > 0 && source === null)) {
		delete root.dataset.busy;
		show_note('The session kept could not be read back, and was dropped.');
		forget_kept(new_keeping(page.storage, id));
		return;
	}
	const keeping = new_keeping(page.storage, id, read.kept);
	start_over({ forget: unsaved(), keeping });
	if (read.kept.feeding)
		show_note('This session was cut short: ' + read.kept.lines_read.toLocaleString('en') + ' of the ' +
			read.kept.lines_given.toLocaleString('en') + ' lines given had been read, and those are read again.');
	const session = page.session;
	session.kept_through = read.kept.lines_read;
	page.saved_lines = Math.max(0, read.kept.saved_lines);
	root.dataset.busy = '';
	for (const [n, { input, lines, source }] of sources.entries()) {
		const record = { kind: input.kind, encoding: input.encoding, lines: input.lines, read: input.read };
		if (lines === 0) {
			input_done(keeping, { n, record }, 0);
			continue;
		}
		if (input.kind === 'file')
			session.encoding = source.encoding;
		queue_lines(session, source, { n, record });
	}
	if (!session.feeding)
		settle(session, '');
}

function offer_restore(id, kept) {
	if (!unsaved())
		restore(id, kept);
	else
		ask_discard('restore the one kept', () => restore(id, kept));
}

async function save_session() {
	const session = page.session;
	const lines = session.run.lines;
	const name = file_name('session', '.txt');
	const how = await save_text(text_parts(session.text), name);
	if (session !== page.session)
		return;
	if (how === 'written') {
		page.saved_lines = lines;
		keep_saved(session.keeping, 'written');
		hide_note();
	} else if (how === 'downloaded') {
		keep_saved(session.keeping, 'downloaded');
		if (!page.storage.refused)
			page.saved_lines = lines;
		show_note('The session was given to the browser to download as \u201c' + name + '\u201d. ' +
			(page.storage.refused ? 'The page cannot tell whether the file was written, and it has no copy of its own, so it still asks before its replies are dropped.'
				: 'The page cannot tell whether the file was written, so this browser keeps its own copy of the session, offered when the page is opened again, until it is discarded there.'));
	} else if (how === 'cancelled') {
		show_note('The session was not saved.');
	} else {
		show_note('The session could not be saved: ' + how);
	}
	if (!element('reply').disabled)
		element('reply').focus({ preventScroll: true });
}

function set_up_buttons() {
	element('save').addEventListener('click', save_session);
	// Ctrl+S saves the session, not the page.
	document.addEventListener('keydown', (event) => {
		if (event.key === 's' && (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey) {
			event.preventDefault();
			save_session();
		}
	}, true);
	element('stop').addEventListener('click', () => stop_feeding(page.session));
	element('restart').addEventListener('click', () => {
		if (!unsaved())
			start_over();
		else
			ask_discard('start again', () => start_over({ forget: true }));
	});
	element('discard').addEventListener('click', () => {
		const { then } = page.asking;
		page.asking = null;
		show_asking(false);
		then();
	});
	element('keep').addEventListener('click', () => {
		page.asking = null;
		show_asking(false);
		element('restart').focus();
	});
	// Replies not yet saved are work a reload or a closed tab would lose.
	addEventListener('beforeunload', (event) => {
		if (unsaved()) {
			event.preventDefault();
			event.returnValue = '';
		}
	});
}

function set_up_page() {
	set_up_screen({
		area: element('screen'), rows_area: element('rows'), space: element('space'), probe: element('probe'),
		find: element('find'), on_note: show_note,
	});
	set_up_typing(element('reply'), {
		enter: (text, pasted) => feed_text(text, pasted),
		// A paste while a preview is shown takes its place.
		not_taken(text) {
			if (previewing()) {
				hide_preview();
				element('reply').disabled = false;
				paste_text(text);
			} else if (page.checking !== null) {
				show_note(still_reading);
			} else {
				said_ended();
			}
		},
		escape() {
			if (previewing()) {
				hide_preview();
				preview_hooks.cancel();
			} else if (page.checking !== null) {
				page.checking.stopped = true;
			} else if (page.session?.feeding) {
				stop_feeding(page.session);
			} else {
				return false;
			}
			return true;
		},
	});
	set_up_preview(preview_hooks);
	set_up_files(element('file'), element('open'), {
		busy: () => page.session.feeding || page.checking !== null,
		start(file) {
			if (fresh(page.session)) {
				read_file(file);
			} else if (!unsaved()) {
				start_over();
				read_file(file);
			} else {
				ask_discard('open \u201c' + file.name + '\u201d', () => {
					start_over({ forget: true });
					read_file(file);
				});
			}
		},
		read(bytes, file, text) {
			hide_note();
			const encoding = file_encoding(bytes);
			const part = bytes.length <= dry_run_bound ? bytes : bytes.subarray(0,
				line_end_before(bytes, dry_run_bound, encoding === 'bytes' ? 1 : 2, encoding === 'utf-16le' ? 1 : 0));
			check({ text, encoding, place: session_place(), name: file.name, source: () => file_lines(bytes, Infinity, file),
				dry_source: () => file_lines(part), bounded: part !== bytes });
		},
		note: show_note,
		paste: paste_text,
	});
	set_up_results({
		cases: () => ({ cases: page.session.cases, count: page.session.case_count, accel_given: page.session.accel_given }),
		format: (value) => result_text(page.instance, value),
		note: show_note,
	});
	set_up_buttons();
	// A window made narrower and wider again, or a phone's keyboard coming
	// up, moves the text; the reply field stays in view if it was.
	new IntersectionObserver((entries) => {
		page.reply_in_view = entries[entries.length - 1].isIntersecting;
	}).observe(element('reply'));
	addEventListener('resize', () => {
		resized();
		if (page.reply_in_view)
			element('reply').scrollIntoView({ block: 'nearest' });
	});
}

// What the browser tests and the benchmark read of the page, which the page
// itself never uses.
function test_hooks() {
	return {
		session_text: () => text_string(page.session.text),
		session_pieces: () => text_pieces(page.session.text),
		lines_read: () => page.session.lines_read,
		// The text's size in bytes, and how often `wanted` stands in it,
		// without a copy of it.
		session_bytes: () => page.session.text.length,
		count_in_session(wanted) {
			const bytes = new TextEncoder().encode(wanted);
			let count = 0;
			for (let at = find_bytes(page.session.text, bytes, 0); at >= 0; at = find_bytes(page.session.text, bytes, at + 1))
				count++;
			return count;
		},
		// Whether every line handed over is shown, or read no more, and
		// nothing is being checked.
		idle: () => page.checking === null && !page.session.feeding && page.session.commits === 0 &&
			page.session.applied === page.session.pushed &&
			page.session.summaries.length === 0 && root.dataset.busy === undefined,
		// A new session fed lines of bytes as they are, which no keyboard
		// could type.
		run_byte_lines(lines) {
			start_over({ forget: true });
			feed(byte_lines(lines));
		},
		// A text's lines run by an instance of the program apart from the
		// session: what it wrote, as text, its cases and its lines read, and
		// how long making the instance and running took.
		async run_apart(text) {
			const began = performance.now();
			const { screen, cases, lines_read, exit_status } = await run_apart(page.program, text_lines(text));
			return { screen: new TextDecoder().decode(screen), cases: cases.length / 3, lines_read, exit_status,
				ms: performance.now() - began };
		},
		// What the program makes of a text's lines in a dry run, from where
		// a new session stands (or the place given): the replies it reads
		// in part or drops, its cases and its lines read.
		dry_run(text, place = { question: 'menu', direction: null }) {
			const dry = new_dry_run(page.scratch, [setup_lines(setup_replies(place)), text_lines(text)]);
			dry.step(Infinity);
			return dry.result;
		},
		// Each handing over of lines takes at least this long, so that a
		// test can stop a batch by hand in a loaded browser.
		slow_down(ms) {
			page.instance.min_hand_ms = ms;
		},
	};
}

function storage_refused(why) {
	root.dataset.storage = 'refused';
	show_note(why === 'refused'
		? 'This browser does not let the page keep a copy of the session, so a reload or a crash would lose it: save it with \u201cSave session\u201d.'
		: 'The page can no longer keep a copy of the session in this browser (its storage is full or was refused), so a reload or a crash would lose it: save it with \u201cSave session\u201d. The session goes on.');
}

export async function start_page(factory, wasm_gzip) {
	try {
		page.program = await load_program(factory, wasm_gzip);
		page.instance = await new_instance(page.program);
		page.scratch = await new_instance(page.program);
	} catch {
		element('rows').textContent = 'The calculator could not start in this browser.';
		return;
	}
	const claims = new_claims();
	page.storage = new_storage(claims, storage_refused, (writing) => {
		if (!page.storage.refused)
			root.dataset.storage = writing ? 'writing' : 'kept';
	});
	set_up_offer(page.storage, {
		restore: offer_restore,
		describe: (kept) => kept_description(kept, (value) => result_text(page.instance, value)),
		note: show_note,
	});
	set_up_page();
	measure();
	window.tarnvelk = test_hooks();
	start_over();
	look_for_kept(page.session.keeping.id).then(() => {
		if (root.dataset.storage === undefined && !page.storage.refused)
			root.dataset.storage = 'kept';
	});
	page.storage.ready.then(() => {
		if (!page.storage.refused && root.dataset.storage === undefined)
			root.dataset.storage = 'kept';
	});
}
