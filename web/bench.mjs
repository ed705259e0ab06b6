// SPDX-License-Identifier: MIT
// How small and how quick tarnvelk.html is: its size, and in one browser
// engine, with real keys and clicks on the page opened from disk, for each
// batch size given (10^5 and 10^6 cases unless told):
//   - a paste with Ctrl+V: the time from the key to the frame that shows
//     the whole batch, to the first frame that shows its progress, and the
//     longest time between two frames meanwhile;
//   - the memory of the tab's process then, once it has stopped falling,
//     beside the session's text, and after Ctrl+A and Ctrl+C have copied
//     the whole session (the batch is copied from a page of its own, so
//     that the copy's cost is not the measured page's);
//   - for the largest batch, the page reloaded and the session restored:
//     the time from the click to the frame that shows it all, and the
//     memory then; and the same batch opened as a file;
//   - for the smallest, Enter on 20 further replies, with one CPU-bound
//     process running beside the browser: from the key to the frame that
//     shows the output, the median; and the same on a page that only adds
//     the line to its screen, the floor that the engine itself sets.
// Every time is taken in the page by web/test/frames.mjs, as the tests
// take theirs.
// usage: node web/bench.mjs build/wasm/tarnvelk.html [chromium|firefox|webkit] [CASES...]
// (WebKit under xvfb-run, as its tests run.)  A step that has not shown
// after TARNVELK_BENCH_LIMIT seconds (120) is given up.
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const page_path = path.resolve(process.argv[2] ?? 'build/wasm/tarnvelk.html');
process.env.TARNVELK_PAGE = page_path;
process.env.TARNVELK_ENGINE = process.argv[3] ?? 'chromium';
const limit_ms = Number(process.env.TARNVELK_BENCH_LIMIT ?? 120) * 1000;
const batch_sizes = process.argv.length > 4 ? process.argv.slice(4).map(Number) : [100000, 1000000];
const { engine, file_url, launch, temporary_folder } = await import('./test/browser.mjs');
const { plain_batch } = await import('./test/batch.mjs');
const { watch_frames, frame_times_of } = await import('./test/frames.mjs');
const html = readFileSync(page_path);
console.log(`tarnvelk.html: ${html.length} bytes, ${gzipSync(html, { level: 9 }).length} gzipped;`
	+ ` load average ${loadavg().map((n) => n.toFixed(1)).join(' ')}`);

// The memory of the page's process under the browser's process (Chromium's
// renderers, Firefox's tab processes, WebKit's web processes; the largest,
// where there are several): what it alone holds, its private memory
// (anonymous and shared-memory pages resident, as the browsers' own task
// managers count a tab), and in brackets all its resident pages, which
// include some 60 to 170 MB of the browser's own code, shared with its
// other processes.
function tab_memory(root) {
	const children = new Map();
	const commands = new Map();
	const memory = new Map();
	for (const name of readdirSync('/proc')) {
		if (!/^\d+$/.test(name))
			continue;
		try {
			const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
			const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
			children.set(parent, [...(children.get(parent) ?? []), Number(name)]);
			commands.set(Number(name), readFileSync(`/proc/${name}/cmdline`, 'utf8'));
			const status = readFileSync(`/proc/${name}/status`, 'utf8');
			const kb = (field) => Number(new RegExp(`${field}:\\s+(\\d+)`).exec(status)?.[1] ?? 0);
			memory.set(Number(name), { own: kb('RssAnon') + kb('RssShmem'), all: kb('VmRSS') });
		} catch {
			// gone meanwhile
		}
	}
	let largest = { own: 0, all: 0 };
	const walk = (pid) => {
		const command = commands.get(pid) ?? '';
		if (/--type=renderer|-contentproc|WebKitWebProcess/.test(command) && memory.get(pid).own > largest.own)
			largest = memory.get(pid);
		for (const child of children.get(pid) ?? [])
			walk(child);
	};
	walk(root);
	return largest;
}

const megabytes = (memory) => `${Math.round(memory.own / 1024)} MB (${Math.round(memory.all / 1024)} MB resident)`;

const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
// Times in ms: their median, and from the least to the most.
const spread = (times) => `median ${median(times).toFixed(1)} ms`
	+ ` (${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)} ms)`;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's times of `kind` once there are `count` of them, or null after
// the limit.
async function times_when(page, kind, count) {
	for (const given_up = Date.now() + limit_ms; Date.now() < given_up;) {
		const times = await page.evaluate(frame_times_of, kind);
		if (times.length >= count)
			return times;
		await pause(50);
	}
	return null;
}

// The session's text, as Ctrl+S would save it, counted in the page; where
// the page can tell without a copy of the text, so.
function session_figures() {
	if (typeof tarnvelk === 'object' && tarnvelk.session_bytes)
		return { bytes: tarnvelk.session_bytes(), results: tarnvelk.count_in_session('rel disp =') };
	const text = typeof session_text === 'function' ? session_text() : tarnvelk.session_text();
	let results = 0;
	for (let at = text.indexOf('rel disp ='); at >= 0; at = text.indexOf('rel disp =', at + 1))
		results++;
	return { bytes: new TextEncoder().encode(text).length, results };
}

// The memory once the page has been left alone and it has stopped
// falling: each engine collects what the page no longer holds on its own
// timer, which a busy machine holds back (WebKit's by 50 MB of 300 at
// eight seconds); at least eight seconds, at most thirty.
async function settled_memory(browser) {
	await pause(8000);
	let memory = tab_memory(browser.pid);
	for (const given_up = Date.now() + 22000; Date.now() < given_up;) {
		await pause(2000);
		const now = tab_memory(browser.pid);
		const fell = memory.own - now.own;
		memory = now;
		if (fell < 2048)
			break;
	}
	return megabytes(memory);
}

const long_task = (times, what) => `${what}: ${seconds(times.ms)} to the frame that shows it all`
	+ (times.first_progress_ms === null ? '' : `, ${seconds(times.first_progress_ms)} to its first progress`)
	+ `, longest frame ${Math.round(times.longest_frame_ms)} ms`
	+ (times.paste_event_ms === undefined ? ''
		: ` while fed (before, the browser's own paste event, its read of the clipboard, ${Math.round(times.paste_event_ms)} ms)`);

// The text put on the clipboard from a page of its own, closed then, as
// a person copies a column from another program: what the copy costs is
// not the measured page's (WebKit's driver alone holds some 45 MB of a
// batch of 10^6 in the page it gives it to).
async function copy_apart(browser, text) {
	const source = await browser.open(file_url);
	try {
		await source.copy(text);
	} finally {
		await source.close();
	}
}

// Pastes `cases` cases, ending with the answer 1 so that the session goes
// on; gives the page, or null when it gave up.
async function paste(browser, cases) {
	const page = await browser.open(file_url);
	await page.evaluate(watch_frames);
	await copy_apart(browser, plain_batch(cases, { last: '1' }));
	await page.front();
	await page.evaluate(() => document.getElementById('reply').focus());
	const before = await settled_memory(browser);
	page.chord('Control', 'v').catch(() => {});
	const times = await times_when(page, 'paste', 1);
	if (!times) {
		console.log(`${engine}: paste of ${cases} cases: not shown after ${limit_ms / 1000} s; given up`);
		return null;
	}
	const memory = await settled_memory(browser);
	console.log(`${engine}: ${long_task(times[0], `paste of ${cases} cases`)}; the tab's process`
		+ ` ${memory}, ${before} before`);
	return page;
}

// The session's text checked, which makes copies of it: after the memory
// has been measured.
async function check_session(page, cases) {
	const session = await page.evaluate(session_figures);
	if (session.results !== cases)
		throw new Error(`the session holds ${session.results} results of ${cases}`);
	console.log(`${engine}:   the session holds its ${cases} results, ${(session.bytes / 1e6).toFixed(1)} MB of text`);
	return session.bytes;
}

// Ctrl+A, Ctrl+C: the memory once the whole session is on the clipboard.
async function copy_all(browser, page) {
	await page.evaluate(() => document.getElementById('screen').focus());
	await page.chord('Control', 'a');
	await page.chord('Control', 'c');
	console.log(`${engine}:   after Ctrl+A, Ctrl+C: the tab's process ${await settled_memory(browser)}`);
}

// Enter, typed for real, on the replies of 20 further cases' worth of
// lines, with one CPU-bound process running: the times of each.
async function enter_times(page) {
	const load = spawn(process.execPath, ['-e', 'for (;;);'], { stdio: 'ignore' });
	try {
		await pause(500);
		const before = (await page.evaluate(frame_times_of, 'enter')).length;
		for (let i = 0; i < 20; i++) {
			await page.type(['10', '1', '1'][i % 3]);
			await page.press('Enter');
			await times_when(page, 'enter', before + i + 1);
		}
		return (await page.evaluate(frame_times_of, 'enter')).slice(before);
	} finally {
		load.kill();
	}
}

async function enter_after(page, cases) {
	const entered = await enter_times(page);
	const times = entered.map((t) => t.ms);
	console.log(`${engine}: Enter after ${cases} cases, one CPU-bound process beside, from the key to the frame`
		+ ` that shows its output: ${spread(times)}; the screen changed`
		+ ` at ${median(entered.map((t) => t.shown_ms)).toFixed(1)} ms (the copy kept, then the page's`
		+ ` drawing), the frame began at ${median(entered.map((t) => t.frame_ms)).toFixed(1)} ms (medians)`);
}

// What the engine itself takes for an Enter on this machine, measured the
// same way: a page that does nothing but add the line to its screen, with
// no program, no copy kept and no drawing of its own.
const floor_page = `<!doctype html>
<html lang="en" data-state="waiting"><meta charset="utf-8"><title>Enter</title>
<pre id="screen"></pre><input id="reply" autofocus>
<script>
const reply = document.getElementById('reply');
reply.addEventListener('keydown', (event) => {
	if (event.key !== 'Enter')
		return;
	document.getElementById('screen').append(reply.value + '\\n');
	reply.value = '';
});
</script>
`;

async function enter_floor(browser) {
	const folder = temporary_folder();
	try {
		const file = path.join(folder, 'enter.html');
		writeFileSync(file, floor_page);
		const page = await browser.open(pathToFileURL(file).href);
		await page.evaluate(watch_frames);
		const times = (await enter_times(page)).map((t) => t.ms);
		console.log(`${engine}: the engine's own floor, Enter on a page that only adds the line to its screen,`
			+ ` one CPU-bound process beside: ${spread(times)}`);
		await page.close();
	} finally {
		rmSync(folder, { recursive: true, force: true });
	}
}

// The page reloaded, and the session it offers restored.
async function restore(browser, page, bytes) {
	await page.reload();
	await page.evaluate(watch_frames);
	const offered = await page.evaluate(async () => {
		for (let i = 0; i < 600; i++) {
			const button = [...document.querySelectorAll('#kept button')]
				.find((b) => /^Restore/.test(b.textContent) && b.checkVisibility());
			if (button)
				return true;
			await new Promise((resolve) => setTimeout(resolve, 100));
		}
		return false;
	});
	if (!offered) {
		console.log(`${engine}:   restore: nothing offered after a reload`);
		return;
	}
	await page.click_on('#kept button:not([hidden])');
	const times = await times_when(page, 'restore', 1);
	if (!times) {
		console.log(`${engine}:   restore: not shown after ${limit_ms / 1000} s; given up`);
		return;
	}
	const memory = await settled_memory(browser);
	console.log(`${engine}:   ${long_task(times[0], 'restore after a reload')}; the tab's process ${memory}`);
	const session = await page.evaluate(session_figures);
	console.log(`${engine}:   ${session.bytes === bytes ? 'the same' : 'NOT the same'} text restored`);
}

// The batch as a file, opened with "Open file…", that ends the session.
async function open_file(browser, cases) {
	const folder = temporary_folder();
	try {
		const file = path.join(folder, 'cases.txt');
		writeFileSync(file, plain_batch(cases));
		const page = await browser.open(file_url);
		await page.evaluate(watch_frames);
		await page.choose_file('#file', file);
		const times = await times_when(page, 'file', 1);
		console.log(`${engine}: ${times ? long_task(times[0], `a file of ${cases} cases opened`)
			: `a file of ${cases} cases: not shown after ${limit_ms / 1000} s; given up`}`);
		await page.close();
	} finally {
		rmSync(folder, { recursive: true, force: true });
	}
}

const browser = await launch();
try {
	console.log(`${engine}: a fresh page: the tab's process ${await (async () => {
		const page = await browser.open(file_url);
		const memory = await settled_memory(browser);
		await page.close();
		return memory;
	})()}`);
	for (const [i, cases] of batch_sizes.entries()) {
		const page = await paste(browser, cases);
		if (!page)
			continue;
		const last = i === batch_sizes.length - 1;
		if (last)
			await copy_all(browser, page);
		await check_session(page, cases);
		if (i === 0)
			await enter_after(page, cases);
		if (last)
			await restore(browser, page, (await page.evaluate(session_figures)).bytes);
		await page.close();
	}
	await open_file(browser, batch_sizes.at(-1));
	await enter_floor(browser);
} finally {
	// A page still busy may keep the browser from closing.
	await Promise.race([browser.close().catch(() => {}), pause(5000)]);
}
process.exit(0);
