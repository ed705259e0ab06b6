// SPDX-License-Identifier: MIT
// The program: instances of the dialogue in WebAssembly, each a session handed lines.
//
// The module is compiled once; each instance of it is then made in a few
// milliseconds, with a memory of its own, so that a page can run a second
// one beside the session on the screen, say to try a file's lines first.
// An instance runs as at a console, one session from its start to its end,
// and waits for each line inside its platform layer, which meanwhile gives
// control back to the page (src/platform_web.cpp, web/page_library.js).

// The program's factory, which Emscripten builds, and its module, compiled.
export async function load_program(factory, wasm_bytes) {
	return { factory, compiled: await WebAssembly.compile(wasm_bytes) };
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

// What the session wrote since it was last taken, with the lines it read
// echoed where it read them, and the cases it worked out:
// { screen, echo_starts, cases, accel_given }, copies that stay valid.
export function take_screen(instance) {
	const module = instance.module;
	const screen_at = module._tarnvelk_screen();
	const screen = module.HEAPU8.slice(screen_at, screen_at + module._tarnvelk_screen_size());
	const echoes_at = module._tarnvelk_echo_starts() / 4;
	const echo_starts = module.HEAPU32.slice(echoes_at, echoes_at + module._tarnvelk_echo_count());
	const cases_at = module._tarnvelk_cases() / 8;
	const cases = module.HEAPF64.slice(cases_at, cases_at + 3 * module._tarnvelk_case_count());
	const accel_given = module._tarnvelk_accel_given();
	module._tarnvelk_screen_taken();
	return { screen, echo_starts, cases, accel_given: accel_given < 0 ? null : accel_given === 1 };
}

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
