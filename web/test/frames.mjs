// SPDX-License-Identifier: MIT
// How long the page takes to show what a key or a click brought, measured
// inside the page the one way that the browser tests and web/bench.mjs
// share: from the event's own time stamp (when the browser took the key,
// before any handler of the page's ran) to the end of the frame that first
// shows the result, that is a task run right after the animation frame in
// which the screen first shows it.  Each function here runs in the page, so it
// must not use anything outside itself.

// Installs the watch; window.frame_times then collects, for each Enter,
// paste, restore and file opened, { kind, ms } (for an Enter also
// shown_ms and frame_ms) and for a paste, a restore
// or a file also when its first progress showed and its longest frame.
export function watch_frames() {
	if (window.frame_times)
		return;
	window.frame_times = [];
	const root = document.documentElement;
	// Busy while html[data-busy] says so, or, where the page can tell, while
	// lines it has been given are not all shown.
	const busy = () => root.dataset.busy !== undefined ||
		typeof tarnvelk === 'object' && typeof tarnvelk.idle === 'function' && !tarnvelk.idle();
	const drawn = () => document.getElementById('screen').textContent;
	// A task queued from an animation frame runs once that frame is drawn.
	const after_frame = (then) => {
		const channel = new MessageChannel();
		channel.port1.onmessage = () => then(performance.now());
		channel.port2.postMessage(0);
	};
	// Enter: the frame that first shows a screen other than the one the key
	// met.  The page is watched for the change, and only then asked for a
	// frame, since asking for frames meanwhile would make the browser draw
	// them, and hold back the page's own work behind them.
	addEventListener('keydown', (event) => {
		if (event.key !== 'Enter' || event.target.id !== 'reply')
			return;
		const began = event.timeStamp;
		const screen = document.getElementById('screen');
		const before = drawn();
		// Besides, when the page changed the screen (shown_ms) and when the
		// frame that draws it began (frame_ms), which tell the page's part
		// from the browser's.
		const watch = new MutationObserver(() => {
			if (drawn() === before)
				return;
			watch.disconnect();
			const shown_ms = performance.now() - began;
			requestAnimationFrame(() => {
				const frame_ms = performance.now() - began;
				after_frame((now) => frame_times.push({ kind: 'enter', ms: now - began, shown_ms, frame_ms }));
			});
		});
		watch.observe(screen, { childList: true, subtree: true, characterData: true });
	}, true);
	// A long task (a paste, a restore, a file) from `began` to the first
	// frame at which `done()` holds; its first frame marked busy, and the
	// longest time between two frames after `feeding()` (a time, or null
	// until it is known) when the page has begun to feed the lines.
	const follow = (kind, began, done, feeding = () => began) => {
		const times = { kind, ms: 0, first_progress_ms: null, longest_frame_ms: 0 };
		let last = began;
		const look = () => {
			const now = performance.now();
			const from = feeding();
			if (from !== null)
				times.longest_frame_ms = Math.max(times.longest_frame_ms, now - Math.max(last, from));
			last = now;
			if (times.first_progress_ms === null && root.dataset.busy !== undefined)
				after_frame((at) => { times.first_progress_ms = at - began; });
			if (!done()) {
				requestAnimationFrame(look);
				return;
			}
			after_frame((at) => {
				times.ms = at - began;
				frame_times.push(times);
			});
		};
		requestAnimationFrame(look);
		return times;
	};
	// Ctrl+V: done once the paste has come and the page is no longer busy.
	// The browser's own work of handing the page the pasted text, in the
	// paste event, is timed apart (paste_event_ms): the page feeds the
	// lines from its end on.
	let paste_began = null;
	let paste_ended = null;
	addEventListener('paste', () => { paste_began = performance.now(); }, true);
	addEventListener('paste', () => { paste_ended = performance.now(); });
	addEventListener('keydown', (event) => {
		if (event.key === 'v' && event.ctrlKey) {
			paste_began = null;
			paste_ended = null;
			const times = follow('paste', event.timeStamp, () => paste_ended !== null && !busy(), () => paste_ended);
			const event_time = () => {
				if (paste_ended === null) {
					requestAnimationFrame(event_time);
					return;
				}
				times.paste_event_ms = paste_ended - paste_began;
			};
			event_time();
		}
	}, true);
	// A restore: done once no longer busy.
	addEventListener('click', (event) => {
		if (event.target instanceof Element && event.target.closest('#kept button') &&
			/^Restore/.test(event.target.textContent))
			follow('restore', event.timeStamp, () => !busy());
	}, true);
	// A file of cases that ends the session: done at the end.
	addEventListener('change', (event) => {
		if (event.target.id === 'file')
			follow('file', event.timeStamp, () => !busy() && root.dataset.state === 'ended');
	}, true);
}

// The times of the kind collected so far.
export function frame_times_of(kind) {
	return (window.frame_times ?? []).filter((times) => times.kind === kind);
}
