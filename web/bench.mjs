// SPDX-License-Identifier: MIT
// How small and how quick tarnvelk.html is: its size, and in a browser
// engine the time from Enter to the new output on the screen once a session
// has 100 cases, for which the page runs the whole dialogue again.
// usage: node web/bench.mjs build/wasm/tarnvelk.html [chromium|firefox|webkit]
// (WebKit under xvfb-run, as its tests run.)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const page_path = path.resolve(process.argv[2] ?? 'build/wasm/tarnvelk.html');
process.env.TARNVELK_PAGE = page_path;
process.env.TARNVELK_ENGINE = process.argv[3] ?? 'chromium';
const { engine, file_url, launch } = await import('./test/browser.mjs');
const html = readFileSync(page_path);
const wasm = /base64,([A-Za-z0-9+/=]+)/.exec(html.toString('latin1'));
console.log(`tarnvelk.html: ${html.length} bytes, ${gzipSync(html, { level: 9 }).length} gzipped`);
if (wasm)
	console.log(`  of which the module: ${Buffer.from(wasm[1], 'base64').length} bytes of WebAssembly`);

const browser = await launch();
const page = await browser.open(file_url);

const figures = await page.evaluate(async () => {
	const reply = document.getElementById('reply');
	const next_frame = () => new Promise((resolve) =>
		requestAnimationFrame(() => setTimeout(resolve, 0)));
	const median = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
	const press_enter = (text) => {
		reply.value = text;
		reply.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
	};
	press_enter('1');
	for (let i = 0; i < 99; i++)
		for (const text of ['10', '1', '1'])
			press_enter(text);
	// The 100th case: the frequency, the acceleration, and the answer 1, over and over.
	const handled = [];
	const painted = [];
	for (let i = 0; i < 60; i++) {
		const text = ['10', '1', '1'][i % 3];
		const start = performance.now();
		press_enter(text);
		handled.push(performance.now() - start);
		await next_frame();
		painted.push(performance.now() - start);
	}
	const input = new TextEncoder().encode('1\n' + '10\n1\n1\n'.repeat(99) + '10\n1\n2\n');
	// The clock is coarse in a page, so runs are timed together.
	const runs = 1000;
	const start = performance.now();
	for (let i = 0; i < runs; i++)
		run_tarnvelk(input);
	const run = (performance.now() - start) / runs;
	return { handled: median(handled), painted: median(painted), run };
});
console.log(`${engine}: Enter with 100 cases typed: ${figures.handled.toFixed(2)} ms to the new output in the page,`
	+ ` ${figures.painted.toFixed(2)} ms to the next frame drawn (medians)`);
console.log(`one run of a 100-case session: ${figures.run.toFixed(3)} ms (mean of 1000)`);
await browser.close();
