// SPDX-License-Identifier: MIT
// How small and how quick tarnvelk.html is: its size, and in a browser
// engine, with real key presses on the page opened from disk, the time
// from Ctrl+V to the frame that shows a pasted batch in full (the paste's
// last slice, where the page runs it in slices), the DOM nodes and the
// memory of the tab's process then, and the time from Enter to the frame
// that shows its new output, in a fresh session and in one that holds the
// largest batch that was pasted.
// usage: node web/bench.mjs build/wasm/tarnvelk.html [chromium|firefox|webkit] [CASES...]
// (WebKit under xvfb-run, as its tests run; CASES 1000 10000 unless
// given.)  A paste that has not shown after TARNVELK_BENCH_LIMIT seconds
// (120) is given up.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const page_path = path.resolve(process.argv[2] ?? 'build/wasm/tarnvelk.html');
process.env.TARNVELK_PAGE = page_path;
process.env.TARNVELK_ENGINE = process.argv[3] ?? 'chromium';
const limit_s = Number(process.env.TARNVELK_BENCH_LIMIT ?? 120);
const batch_sizes = process.argv.length > 4 ? process.argv.slice(4).map(Number) : [1000, 10000];
const { engine, file_url, launch } = await import('./test/browser.mjs');
const { plain_batch } = await import('./test/batch.mjs');
const html = readFileSync(page_path);
const wasm = /base64,([A-Za-z0-9+/=]+)/.exec(html.toString('latin1'));
console.log(`tarnvelk.html: ${html.length} bytes, ${gzipSync(html, { level: 9 }).length} gzipped`);
if (wasm)
	console.log(`  of which the module: ${Buffer.from(wasm[1], 'base64').length} bytes of WebAssembly`);

// In the page: for each paste and each Enter, the time until its handler
// has run and until the next frame has been drawn, measured from the
// event's arrival, before the page's own handlers.
function time_events() {
	window.bench_times = [];
	const time = (kind) => {
		const start = performance.now();
		const times = { kind };
		const handled = () => {
			times.handled = performance.now() - start;
			removeEventListener(kind, handled);
		};
		addEventListener(kind, handled);
		// A paste run in slices marks the page busy until its last one.
		const drawn = () => setTimeout(() => {
			if (document.documentElement.dataset.busy !== undefined) {
				requestAnimationFrame(drawn);
				return;
			}
			times.painted = performance.now() - start;
			bench_times.push(times);
		}, 0);
		requestAnimationFrame(drawn);
	};
	addEventListener('paste', () => time('paste'), true);
	addEventListener('keydown', (event) => event.key === 'Enter' && time('keydown'), true);
}

const two_frames = () => new Promise((resolve) =>
	requestAnimationFrame(() => requestAnimationFrame(() => resolve())));

// The page's timings once there are `count` of them.
async function times_when(page, count) {
	for (;;) {
		const times = await page.evaluate(() => bench_times);
		if (times.length >= count)
			return times;
		await page.evaluate(two_frames);
	}
}

// The results in the whole session, drawn or not.
function results_in_session() {
	const text = typeof session_text === 'function' ? session_text()
		: document.getElementById('screen').textContent;
	let count = 0;
	for (let at = text.indexOf('rel disp ='); at >= 0; at = text.indexOf('rel disp =', at + 1))
		count++;
	return count;
}

function dom_nodes() {
	const walker = document.createTreeWalker(document, NodeFilter.SHOW_ALL);
	let count = 1;
	while (walker.nextNode())
		count++;
	return count;
}

// The resident memory of the largest page process under the browser's
// process: Chromium's renderers, Firefox's tab processes, WebKit's web
// processes.
function tab_memory_mb(root) {
	const children = new Map();
	const commands = new Map();
	const resident = new Map();
	for (const name of readdirSync('/proc')) {
		if (!/^\d+$/.test(name))
			continue;
		try {
			const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
			const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
			children.set(parent, [...(children.get(parent) ?? []), Number(name)]);
			commands.set(Number(name), readFileSync(`/proc/${name}/cmdline`, 'utf8'));
			const rss = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${name}/status`, 'utf8'));
			resident.set(Number(name), rss ? Number(rss[1]) : 0);
		} catch {
			// gone meanwhile
		}
	}
	let largest = 0;
	const walk = (pid) => {
		const command = commands.get(pid) ?? '';
		if (/--type=renderer|-contentproc|WebKitWebProcess/.test(command))
			largest = Math.max(largest, resident.get(pid));
		for (const child of children.get(pid) ?? [])
			walk(child);
	};
	walk(root);
	return Math.round(largest / 1024);
}

const seconds = (ms) => `${(ms / 1000).toFixed(3)} s`;
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

// Pastes `cases` cases (ending with the answer 1, so that the session goes
// on) into a fresh page; gives the page, or null when it gave up.
async function paste(browser, cases) {
	const page = await browser.open(file_url);
	await page.evaluate(time_events);
	await page.copy(plain_batch(cases, { last: '1' }));
	await page.evaluate(() => document.getElementById('reply').focus());
	// The text box that the copy came from has cost the tab memory too.
	const memory_before = tab_memory_mb(browser.pid);
	page.chord('Control', 'v').catch(() => {});
	let timer;
	const given_up = new Promise((resolve) => { timer = setTimeout(resolve, limit_s * 1000, null); });
	const times = await Promise.race([times_when(page, 1), given_up]);
	clearTimeout(timer);
	if (!times) {
		console.log(`${engine}: paste of ${cases} cases: not shown after ${limit_s} s; given up`);
		return null;
	}
	const shown = await page.evaluate(results_in_session);
	if (shown !== cases)
		throw new Error(`the session holds ${shown} results of ${cases}`);
	console.log(`${engine}: paste of ${cases} cases: ${seconds(times[0].painted)} to the frame that shows`
		+ ` them (${seconds(times[0].handled)} in the paste handler); ${await page.evaluate(dom_nodes)}`
		+ ` DOM nodes, the tab's process ${tab_memory_mb(browser.pid)} MB (${memory_before} MB before the paste)`);
	return page;
}

// Enter, typed for real, on the replies of further cases; `timed` events
// have been timed on the page before.
async function enter_after(page, cases, timed) {
	const handled = [];
	const painted = [];
	for (let i = 0; i < 30; i++) {
		await page.type(['10', '1', '1'][i % 3]);
		await page.press('Enter');
		const times = (await times_when(page, timed + i + 1)).at(-1);
		handled.push(times.handled);
		painted.push(times.painted);
	}
	console.log(`${engine}: Enter after ${cases} cases: ${median(handled).toFixed(2)} ms in its handler,`
		+ ` ${median(painted).toFixed(2)} ms to the next frame drawn (medians of 30)`);
}

const browser = await launch();
try {
	const fresh = await browser.open(file_url);
	await fresh.evaluate(time_events);
	await fresh.type_reply('1');
	await enter_after(fresh, 0, 1);
	await fresh.close();
	for (const [i, cases] of batch_sizes.entries()) {
		const page = await paste(browser, cases);
		if (page && i === batch_sizes.length - 1)
			await enter_after(page, cases, 1);
		await page?.close();
	}
} finally {
	// A page still busy with a paste may keep the browser from closing.
	await Promise.race([browser.close().catch(() => {}), new Promise((resolve) => setTimeout(resolve, 5000))]);
}
process.exit(0);
