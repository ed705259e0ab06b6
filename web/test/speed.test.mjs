// SPDX-License-Identifier: MIT
// tarnvelk.html stays quick with a session of any size, in the engine
// TARNVELK_ENGINE names, opened from disk: times taken in the page by
// frames.mjs, as web/bench.mjs takes its figures, on a machine that other
// work may keep busy.  The limits here are several times the figures the
// page is made for (doc/web.md gives those), so that only a page that has
// become slower by its make fails them, not a busy machine; each test
// reports what it measured.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { describe, test } from 'node:test';
import { plain_batch } from './batch.mjs';
import { engine, shared_browser } from './browser.mjs';
import { frame_times_of, watch_frames } from './frames.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function times_of(page, kind, count) {
	for (;;) {
		const times = await page.evaluate(frame_times_of, kind);
		if (times.length >= count)
			return times;
		await pause(20);
	}
}

describe(`tarnvelk.html in ${engine}, quick at any size`, () => {
	const { session } = shared_browser();

	test('an Enter after 100,000 cases shows its output within a few frames, with a CPU-bound process beside',
		(t) => session(async (page) => {
			await page.paste(plain_batch(100000, { last: '1' }));
			await page.evaluate(watch_frames);
			const load = spawn(process.execPath, ['-e', 'for (;;);'], { stdio: 'ignore' });
			try {
				for (let i = 0; i < 20; i++)
					await page.type_reply(['10', '1', '1'][i % 3]);
			} finally {
				load.kill();
			}
			const times = (await times_of(page, 'enter', 20)).map(({ ms }) => ms).sort((a, b) => a - b);
			const median = times[10];
			t.diagnostic(`median ${median.toFixed(1)} ms from the key to the frame that shows the output`);
			assert.ok(median <= 50, `median ${median.toFixed(1)} ms: ${times.map((ms) => ms.toFixed(0)).join(' ')}`);
		}));

	test('a paste of a million cases is read in seconds, showing its progress at once and drawing all the while',
		(t) => session(async (page) => {
			await page.evaluate(watch_frames);
			await page.copy(plain_batch(1000000, { last: '1' }));
			await page.evaluate(() => document.getElementById('reply').focus());
			await page.chord('Control', 'v');
			const [times] = await times_of(page, 'paste', 1);
			t.diagnostic(`${(times.ms / 1000).toFixed(2)} s to show it all, ${times.first_progress_ms.toFixed(0)} ms to ` +
				`its first progress, longest frame ${times.longest_frame_ms.toFixed(0)} ms`);
			assert.ok(times.ms <= 20000, `${times.ms} ms`);
			assert.ok(times.first_progress_ms <= 2000, `${times.first_progress_ms} ms to the first progress`);
			assert.ok(times.longest_frame_ms <= 500, `a frame of ${times.longest_frame_ms} ms`);
			assert.equal(await page.evaluate(() => tarnvelk.count_in_session('rel disp =')), 1000000);
		}));
});
