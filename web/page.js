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
// html[data-busy] is there while a long batch runs, with its progress
// shown; html[data-storage] is "kept" once the page keeps copies in the
// browser, or "refused" where it cannot.

import { advice_for } from './advice.js';
import { new_claims } from './claims.js';
import { kept_description, restore_plan } from './kept_records.js';
import { read_inputs } from './kept_store.js';
import { forget_kept, input_done, keep_saved, leave_kept, new_keeping, new_storage } from './keeping.js';
import { byte_lines, file_lines, lines_from_kept, text_lines } from './lines.js';
import { announce, hide_note, show_advice, show_note } from './notes.js';
import { look_for_kept, set_up_offer, take_from_offer } from './offer.js';
import { load_program, new_instance, result_text, run_apart } from './program.js';
import { set_up_results } from './results_view.js';
import { save_text, file_name } from './saving.js';
import { draw, measure, question_text, resized, screen_has_focus, set_up_screen, show_text } from './screen.js';
import { drop_session, fresh, new_session, queue_lines, stop_feeding } from './session.js';
import { find_bytes, text_parts, text_pieces, text_string } from './session_text.js';
import { entered_shown, paste_text, remember_lines, set_up_typing } from './typing.js';
import { history_size } from './history.js';
import { read_file, set_up_files } from './files.js';

const element = (id) => document.getElementById(id);
const root = document.documentElement;

const page = {
	// The program, compiled once, and the instance that runs the session on
	// the screen; another can be made from it (program.js, run_apart).
	program: null,
	instance: null,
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
	// The advice on the lines of the last paste or file, and how many of
	// them were not read.
	advice: '',
	not_read: '',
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

// The session waits for a reply, or has ended: the page says which.
function settle(session, summary) {
	delete root.dataset.busy;
	entered_shown();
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
	if (/not read\.$/.test(summary)) {
		page.not_read = summary;
		show_advice(page.advice + ' ' + page.not_read);
	}
	draw();
}

// Advice on the lines of a text, which text_of() gives: at once for a
// short one, else in a task of its own, so that a long paste starts at once.
function advise(text_of, short) {
	page.advice = '';
	page.not_read = '';
	show_advice('');
	const said = () => {
		page.advice = advice_for(text_of());
		show_advice(page.advice + ' ' + page.not_read);
	};
	if (short)
		said();
	else
		setTimeout(said);
}

// Lines for the session; false where it has ended and reads no more.
function feed(source) {
	return queue_lines(page.session, source);
}

function feed_text(text, pasted) {
	if (pasted)
		advise(() => text, text.length < long_text);
	if (!feed(text_lines(text, page.session.encoding)))
		said_ended();
}

const long_text = 1 << 20;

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
		ended: said_ended,
		escape() {
			if (!page.session?.feeding)
				return false;
			stop_feeding(page.session);
			return true;
		},
	});
	set_up_files(element('file'), element('open'), {
		busy: () => page.session.feeding,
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
		read(bytes, file) {
			hide_note();
			const source = file_lines(bytes, Infinity, file);
			advise(() => new TextDecoder(source.encoding === 'bytes' ? 'utf-8' : source.encoding).decode(bytes),
				bytes.length < long_text);
			page.session.encoding = source.encoding;
			feed(source);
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
		// Whether every line handed over is shown, or read no more.
		idle: () => !page.session.feeding && page.session.applied === page.session.pushed &&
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

export async function start_page(factory, wasm_bytes) {
	try {
		page.program = await load_program(factory, wasm_bytes);
		page.instance = await new_instance(page.program);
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
