// SPDX-License-Identifier: MIT
// The program: instances of the dialogue in WebAssembly, each a session handed lines.
//
// The module is compiled once; each instance of it is then made in a few
// milliseconds, with a memory of its own, so that a page can run a second
// one beside the session on the screen, say to try a file's lines first.
// An instance runs as at a console, one session from its start to its end,
// and waits for each line inside its platform layer, which meanwhile gives
// control back to the page (src/platform_web.cpp, web/page_library.js).

// The program's factory, which Emscripten builds, and its module,
// unpacked from gzip and compiled.
export async function load_program(factory, wasm_gzip) {
	const unpacked = new Blob([wasm_gzip]).stream().pipeThrough(new DecompressionStream('gzip'));
	return { factory, compiled: await WebAssembly.compile(await new Response(unpacked).arrayBuffer()) };
}

// A new instance, waiting for its session to be started.
export async function new_instance(program) {
	const module = await program.factory({
		instantiateWasm(imports, receive) {
			WebAssembly.instantiate(program.compiled, imports).then(
				(instance) => receive(instance, program.compiled));
			return {};
		},
		print() {},
		printErr() {},
	});
	// min_hand_ms slows each handing over down, for a test to stop a batch
	// by hand in a loaded browser.
	return { module, exit_status: null, min_hand_ms: 0 };
}

// Whether the session waits for a line; once it has ended, its exit status
// is the instance's exit_status.
export const waits = (instance) => instance.module.wake !== null && instance.module.wake !== undefined;

// Starts a new session; one that was still waiting is dropped unread.
export function start_session(instance) {
	instance.module.wake = null;
	instance.module.exit_status = undefined;
	instance.module._tarnvelk_run();
	instance.exit_status = waits(instance) ? null : instance.module.exit_status;
}

// Hands the session a batch of lines (web/lines.js) and lets it run on them
// until it wants more or ends.
export function hand_lines(instance, batch) {
	const module = instance.module;
	for (const until = performance.now() + instance.min_hand_ms; performance.now() < until;)
		;
	// The room comes first: making it may grow the memory, and so replace
	// the views of it.
	const at = module._tarnvelk_input(batch.bytes.length, batch.count);
	module.HEAPU8.set(batch.bytes, at);
	module.HEAPU32.set(batch.sizes.subarray(0, 2 * batch.count), module._tarnvelk_input_lines(batch.count) / 4);
	const wake = module.wake;
	module.wake = null;
	wake();
	instance.exit_status = waits(instance) ? null : module.exit_status;
}

// Whether the lines handed over from now on are watched: the first reply
// read only in part or dropped holds the lines after its own, unread,
// until drop_unread() drops them (or watching stops, which lets them go).
export function watch(instance, on) {
	instance.module._tarnvelk_watch(on ? 1 : 0);
}

export function drop_unread(instance) {
	instance.module._tarnvelk_drop_unread();
}

// What the session wrote since it was last taken, with the lines it read
// echoed where it read them, the cases it worked out, whether the
// acceleration is the quantity given (null before the menu is answered),
// and the replies it read only in part or dropped:
// { screen, echo_starts, cases, accel_given, notes }, copies that stay
// valid.  notes is null where there are none.
export function take_screen(instance) {
	const module = instance.module;
	const screen_at = module._tarnvelk_screen();
	const screen = module.HEAPU8.slice(screen_at, screen_at + module._tarnvelk_screen_size());
	const echoes_at = module._tarnvelk_echo_starts() / 4;
	const echo_starts = module.HEAPU32.slice(echoes_at, echoes_at + module._tarnvelk_echo_count());
	const cases_at = module._tarnvelk_cases() / 8;
	const cases = module.HEAPF64.slice(cases_at, cases_at + 3 * module._tarnvelk_case_count());
	const accel_given = module._tarnvelk_accel_given();
	const notes = take_notes(module);
	module._tarnvelk_screen_taken();
	return { screen, echo_starts, cases, accel_given: accel_given < 0 ? null : accel_given === 1, notes };
}

// Each reply read only in part or dropped since the screen was last taken:
// { line, size, taken, word }, the line counted from the session's first,
// the size of the reply's word and how much of it was read as the number
// (0 for a word dropped), and the word's first bytes.
function take_notes(module) {
	const count = module._tarnvelk_reply_note_count();
	if (count === 0)
		return null;
	const at = module._tarnvelk_reply_notes() / 4;
	const numbers = module.HEAPU32.subarray(at, at + 3 * count);
	let word_at = module._tarnvelk_note_words();
	const notes = [];
	for (let i = 0; i < count; i++) {
		const [line, size, taken] = numbers.subarray(3 * i, 3 * i + 3);
		const kept = Math.min(size, note_word_max);
		notes.push({ line, size, taken, word: module.HEAPU8.slice(word_at, word_at + kept) });
		word_at += kept;
	}
	return notes;
}

// The first bytes of a word that the program keeps in a note.
const note_word_max = 64;

// A note as words: { line, text, taken }, the word's text (ending in "…"
// where the note kept only its start) and how many of its characters the
// program read as the number.  The input's encoding (web/lines.js) says
// how to read the word: the program makes each UTF-16 code unit one
// character, a byte, or 0x80 for any beyond a byte.
export function reply_of({ line, size, taken, word }, encoding) {
	const text_of = (bytes) => encoding === 'bytes' ? utf8.decode(bytes)
		: latin1.decode(bytes).replace(/\u0080/g, '\ufffd');
	return { line, text: text_of(word) + (size > word.length ? '\u2026' : ''), taken: text_of(word.subarray(0, taken)).length };
}

const utf8 = new TextDecoder();
const latin1 = new TextDecoder('latin1');

// A number as the program writes its results: "%8.4g", without the
// padding.
export function result_text(instance, value) {
	const module = instance.module;
	const at = module._tarnvelk_format_result(value);
	const end = module.HEAPU8.indexOf(0, at);
	let text = '';
	for (let i = at; i < end; i++)
		text += String.fromCharCode(module.HEAPU8[i]);
	return text.trim();
}

// Runs all the lines of a source (web/lines.js) in an instance of its own,
// beside any other, as a dry run of a file or a paste before the session
// on the screen reads it: what the program wrote with the lines echoed
// (UTF-8 bytes), its cases, the lines it read and its exit status, null
// while it would still wait.
export async function run_apart(program, source) {
	const instance = await new_instance(program);
	start_session(instance);
	const pieces = [take_screen(instance)];
	for (let batch; waits(instance) && (batch = source.next()) !== null;) {
		hand_lines(instance, batch);
		pieces.push(take_screen(instance));
	}
	const size = pieces.reduce((sum, { screen }) => sum + screen.length, 0);
	const screen = new Uint8Array(size);
	let at = 0;
	let lines_read = 0;
	const cases = [];
	for (const piece of pieces) {
		screen.set(piece.screen, at);
		at += piece.screen.length;
		lines_read += piece.echo_starts.length;
		cases.push(...piece.cases);
	}
	return { screen, cases, lines_read, exit_status: instance.exit_status };
}

// A dry run: the lines of each source in turn, read by `instance` from the
// start of a session of its own, and what the program made of them, its
// screen dropped.  The first source may only bring the session to a
// question (web/lines.js, setup_lines), so that the second is read from
// there: its lines are counted from its first.  step(until) runs on until
// the time `until` (performance.now()) and gives whether it is done; then
// `result` holds { replies, cut, cases, first_cases, lines_read,
// exit_status, direction }: the first reply read only in part or dropped
// on each line that has one, as { line, text, taken } (the word up to the
// next white space, and how many of its characters were read as the
// number), the first replies_kept of `cut` such lines in all; the cases worked out, with the first
// cases_kept as [frequency, given, worked out]; the lines the program
// read of the second source; its exit status, null where it would wait
// for more; and the menu's direction, 1 or 2, or null.  encoding is the
// session's (web/lines.js), in which the words are read back.
export function new_dry_run(instance, sources, encoding = 'bytes') {
	const result = { replies: [], cut: 0, cases: 0, first_cases: [], lines_read: 0, exit_status: null, direction: null };
	let setup_lines = 0;
	let last_line = 0;
	let at = 0;
	start_session(instance);
	const take = () => {
		const module = instance.module;
		const lines = module._tarnvelk_echo_count();
		const cases = module._tarnvelk_case_count();
		if (at === 0)
			setup_lines += lines;
		else
			result.lines_read += lines;
		if (at > 0 && cases > 0) {
			result.cases += cases;
			const first = module._tarnvelk_cases() / 8;
			for (let i = 0; i < cases && result.first_cases.length < cases_kept; i++)
				result.first_cases.push(Array.from(module.HEAPF64.subarray(first + 3 * i, first + 3 * i + 3)));
		}
		const accel_given = module._tarnvelk_accel_given();
		if (accel_given >= 0)
			result.direction = accel_given === 1 ? 1 : 2;
		for (const note of take_notes(module) ?? []) {
			// A line's first such reply stands for the line: what follows
			// one read in part is often only the rest of its word.
			if (at === 0 || note.line <= setup_lines || note.line === last_line)
				continue;
			last_line = note.line;
			result.cut++;
			if (result.replies.length < replies_kept)
				result.replies.push(reply_of({ ...note, line: note.line - setup_lines }, encoding));
		}
		// The screen is dropped unread.
		module._tarnvelk_screen_taken();
	};
	take();
	return {
		result,
		step(until) {
			while (waits(instance) && at < sources.length) {
				// A long text is made ready a piece at a time, as a feed's is.
				if (sources[at].count_some && !sources[at].count_some(1)) {
					if (performance.now() > until)
						return false;
					continue;
				}
				const batch = sources[at].next();
				if (batch === null) {
					at++;
					continue;
				}
				hand_lines(instance, batch);
				take();
				if (performance.now() > until)
					return false;
			}
			result.exit_status = instance.exit_status;
			return true;
		},
	};
}

// How many of the replies read in part and of the cases a dry run keeps.
const replies_kept = 100;
const cases_kept = 10;
