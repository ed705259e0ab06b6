// SPDX-License-Identifier: MIT
// What the browser tests share: the built page, the golden transcripts, a
// static server, and one way to drive the page in three engines, all of them
// Debian's builds, started so that they reach for no network and download
// nothing.  TARNVELK_ENGINE picks the engine:
//   chromium  /usr/bin/chromium over the DevTools protocol (puppeteer-core);
//   firefox   /usr/bin/firefox-esr over WebDriver BiDi (puppeteer-core);
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver, plain W3C
//             WebDriver from fetch; it has no headless mode, so it runs
//             under xvfb-run.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

function required_env(name) {
	const value = process.env[name];
	if (!value)
		throw new Error(`${name} is not set; run these tests through ctest`);
	return value;
}

export const page_path = required_env('TARNVELK_PAGE');
export const transcript_dir = process.env.TARNVELK_TRANSCRIPTS;
export const artefact_dir = process.env.TARNVELK_ARTEFACTS ?? '.';
export const engine = process.env.TARNVELK_ENGINE ?? 'chromium';
export const file_url = pathToFileURL(page_path).href;

export function transcript(name) {
	const read = (ext) => readFileSync(path.join(transcript_dir, name + ext));
	return { name, input: read('.in'), output: read('.out') };
}

export function all_transcripts() {
	return readdirSync(transcript_dir)
		.filter((file) => file.endsWith('.in'))
		.sort()
		.map((file) => transcript(file.slice(0, -3)));
}

// Serves the page as any static server would, remembering what was asked.
export async function serve_page() {
	const body = readFileSync(page_path);
	const asked = [];
	const server = http.createServer((request, response) => {
		asked.push(request.url);
		if (request.url !== '/tarnvelk.html') {
			response.writeHead(404).end();
			return;
		}
		response.writeHead(200, { 'Content-Type': 'text/html' }).end(body);
	});
	await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
	return {
		url: `http://127.0.0.1:${server.address().port}/tarnvelk.html`,
		asked,
		close: () => new Promise((resolve) => server.close(resolve)),
	};
}

// The page's own record of what went wrong, and anything it loaded besides
// itself; resource timing lists every fetch in every engine.
function page_faults() {
	return {
		errors: page_errors,
		loaded: performance.getEntriesByType('resource').map((entry) => entry.name),
	};
}

// The text box that the next Ctrl+C copies from: its copy handler puts the
// text on the clipboard exactly as given, as a spreadsheet's does, since
// the box itself would turn CR LF line ends into LF.  (Firefox's first
// copy of a session reaches the clipboard only from a text box.)  The box
// holds one character, to be selected: a box that held a batch of
// millions of lines would cost the tab gigabytes and WebKit minutes.
function copy_source(text) {
	const source = document.createElement('textarea');
	source.id = 'copy-source';
	source.value = '.';
	source.addEventListener('copy', (event) => {
		event.clipboardData.setData('text/plain', text);
		event.preventDefault();
	});
	document.body.append(source);
	source.focus();
	source.select();
}

// An element's accessible description from its aria-describedby, hidden
// text included, white space collapsed.
function described_by(selector) {
	const ids = document.querySelector(selector).getAttribute('aria-describedby') ?? '';
	return ids.split(/\s+/).filter(Boolean).map((id) => document.getElementById(id).textContent)
		.join(' ').replace(/\s+/g, ' ').trim();
}

// The preview of a paste or a file that is not plainly the dialogue's
// replies, as the page shows it, or null: its sentences, the first cases
// as they would run, and the button that runs them.
function preview_shown() {
	const preview = document.getElementById('preview');
	if (preview.hidden)
		return null;
	const text = (id) => document.getElementById(id).textContent;
	const items = (id) => [...document.getElementById(id).children].map((item) => item.textContent);
	return {
		title: text('preview-title'),
		reasons: items('preview-why'),
		notes: items('preview-notes'),
		question: document.getElementById('preview-question').hidden ? '' : text('preview-question'),
		verdict: text('preview-verdict'),
		as_is: text('preview-as-is'),
		given: text('preview-given'),
		cases: [...document.querySelectorAll('#preview-cases tbody tr')].map((row) => [...row.cells].map((cell) => cell.textContent)),
		run: document.getElementById('preview-run').disabled ? '' : text('preview-run'),
		focus: document.activeElement.id,
		news: text('news'),
	};
}

// A field that takes what a paste brings, untouched, as a spreadsheet's
// cell does.
function clipboard_reader() {
	const box = document.createElement('input');
	window.clipboard_text = null;
	box.addEventListener('paste', (event) => {
		window.clipboard_text = event.clipboardData.getData('text/plain');
		event.preventDefault();
		box.remove();
	});
	document.body.append(box);
	box.focus();
}

// Two animation frames, so that a screenshot shows the page as it now is;
// or a tenth of a second, in a tab in the background, which draws none.
function two_frames() {
	return new Promise((resolve) => {
		requestAnimationFrame(() => requestAnimationFrame(() => resolve()));
		setTimeout(resolve, 100);
	});
}

// What every engine's page offers the tests, on top of its driver.
function with_checks(page) {
	page.wait_for_state = async (state) => {
		while (await page.evaluate(() => document.documentElement.dataset.state) !== state)
			await page.evaluate(two_frames);
	};
	page.check = async () => {
		const { errors, loaded } = await page.evaluate(page_faults);
		if (errors.length || loaded.length)
			throw new Error(`loaded: ${loaded.join(' ')}; errors: ${errors.join('; ')}`);
	};
	// The page feeds long pastes in slices, marking itself busy meanwhile,
	// and shows each line once the copy it keeps holds it: idle once every
	// line it was given is shown or will never be read.
	page.wait_idle = async () => {
		while (await page.evaluate(() => document.documentElement.dataset.busy !== undefined ||
			typeof tarnvelk === 'object' && !tarnvelk.idle()))
			await page.evaluate(two_frames);
	};
	page.type_reply = async (line) => {
		await page.type(line);
		await page.press('Enter');
	};
	// A key pressed; after an Enter, once the page has shown what it
	// brought, as a person sees it before typing on.
	const press = page.press;
	page.press = async (key) => {
		await press(key);
		if (key === 'Enter')
			await page.wait_idle();
	};
	// A real Ctrl+C of the text, and a real Ctrl+V into the reply field.
	page.copy = async (text) => {
		await page.evaluate(copy_source, text);
		await page.chord('Control', 'c');
		await page.evaluate(() => document.getElementById('copy-source').remove());
	};
	// A paste into the reply field, or with the focus on `focus`, once the
	// page has run all its lines.
	page.paste = async (text, focus = '#reply') => {
		await page.copy(text);
		await page.evaluate((focus) => document.querySelector(focus).focus(), focus);
		await page.chord('Control', 'v');
		await page.wait_idle();
	};
	// (WebDriver's answer gives no null, but undefined.)
	page.preview = async () => await page.evaluate(preview_shown) ?? null;
	// A paste run as it stands, as the console program would read it,
	// where the page shows it first.
	page.paste_as_it_stands = async (text, focus) => {
		await page.paste(text, focus);
		if (await page.preview() !== null) {
			await page.click_on('#preview-as-it-stands');
			await page.wait_idle();
		}
	};
	// What the clipboard holds, read by a paste, as a spreadsheet reads it.
	page.read_clipboard = async () => {
		await page.evaluate(clipboard_reader);
		await page.chord('Control', 'v');
		let text = null;
		while ((text = await page.evaluate(() => window.clipboard_text)) === null)
			await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 20)));
		return text;
	};
	// A click in the middle of an element, scrolled into view first.
	page.click_on = async (selector) => {
		await page.click(await page.evaluate((selector) => {
			const element = document.querySelector(selector);
			element.scrollIntoView({ block: 'center' });
			const box = element.getBoundingClientRect();
			return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
		}, selector));
	};
	// Clicks the button `selector`, or does what `selector` does when it is
	// a function, and gives the file saved in `folder`,
	// named as `name` matches, which is then removed.  The browser writes
	// the file while the test waits for it: Firefox first makes it empty,
	// each browser writes to a partial file of its own naming beside it, and
	// WebKit may still be writing under the final name; so the file is read
	// once it has its name, no partial file is left, and its size has
	// stayed the same for half a second.
	page.save_file = async (folder, selector, name) => {
		await (typeof selector === 'function' ? selector() : page.click_on(selector));
		let saved_file = '';
		const size_now = () => {
			const names = readdirSync(folder);
			const found = names.find((file) => name.test(file));
			saved_file = found ? path.join(folder, found) : '';
			return found && !names.some((file) => /\.(part|crdownload|download)$/.test(file))
				? statSync(saved_file).size : -1;
		};
		let size = -1;
		let since = Date.now();
		for (;;) {
			const now = size_now();
			if (now !== size) {
				size = now;
				since = Date.now();
			} else if (size > 0 && Date.now() - since >= 500) {
				break;
			}
			await page.evaluate(two_frames);
		}
		const saved = readFileSync(saved_file);
		rmSync(saved_file);
		return { name: path.basename(saved_file), bytes: saved };
	};
	// "Save session", whose file is named for the minute it was saved in.
	page.save_session = async (folder) =>
		(await page.save_file(folder, '#save', /^tarnvelk-session-\d{4}-\d\d-\d\d-\d{4}\.txt$/)).bytes;
	// A new window size, once the page has taken it in and drawn itself.
	page.resize = async (size) => {
		const width = await page.evaluate(() => innerWidth);
		await page.set_size(size);
		while (await page.evaluate(() => innerWidth) === width)
			await page.evaluate(two_frames);
		await page.evaluate(two_frames);
	};
	page.save_screenshot = async (name) => {
		await page.evaluate(two_frames);
		writeFileSync(path.join(artefact_dir, name), await page.screenshot());
	};
	return page;
}

// Chromium's save dialogue (showSaveFilePicker), which headless Chromium
// cannot show and gives up at once, stood in for by a person who saves the
// file under the name suggested in the folder for downloads.  The page
// writes the file as it would write the one chosen, and the test reads it
// where it reads downloads.
function stand_in_save_picker() {
	window.showSaveFilePicker = async ({ suggestedName }) => ({
		name: suggestedName,
		async createWritable() {
			const parts = [];
			return {
				async write(data) {
					parts.push(data);
				},
				async close() {
					const bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
					let binary = '';
					for (let at = 0; at < bytes.length; at += 32768)
						binary += String.fromCharCode(...bytes.subarray(at, at + 32768));
					await window.tarnvelk_test_save(suggestedName, btoa(binary));
				},
			};
		},
	});
}

const chromium_args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--no-sandbox',
	'--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Chromium and Firefox through puppeteer-core.  Firefox takes its colour
// scheme from a preference, so a dark page needs a browser of its own.
async function launch_puppeteer({ scheme, downloads, profile, lang, refuse_downloads, no_web_locks }) {
	const firefox = engine === 'firefox';
	const browser = await puppeteer.launch({
		browser: firefox ? 'firefox' : 'chrome',
		executablePath: firefox ? (process.env.FIREFOX ?? '/usr/bin/firefox-esr')
			: (process.env.CHROMIUM ?? '/usr/bin/chromium'),
		headless: true,
		args: firefox ? [] : chromium_args,
		userDataDir: profile,
		extraPrefsFirefox: {
			'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1,
			'browser.download.folderList': 2,
			'browser.download.dir': downloads ?? tmpdir(),
			'browser.download.useDownloadDir': true,
			'browser.download.always_ask_before_handling_new_types': false,
			// The downloads panel would take the keyboard from the page.
			'browser.download.alwaysOpenPanel': false,
		},
		downloadBehavior: refuse_downloads ? { policy: 'deny' }
			: downloads ? { policy: 'allow', downloadPath: downloads } : undefined,
	});
	return {
		name: engine,
		// The browser's process, the root of those that draw its pages.
		pid: browser.process().pid,
		// The browser dies at once, as in a crash, its pages with it.
		kill() {
			browser.process().kill('SIGKILL');
			return new Promise((resolve) => browser.process().exitCode !== null
				? resolve() : browser.process().once('exit', resolve));
		},
		async open(url, { width = 760, height = 600 } = {}) {
			const page = await browser.newPage();
			await page.setViewport({ width, height });
			// A browser without Web Locks, as older ones are.
			if (no_web_locks)
				await page.evaluateOnNewDocument(() => { delete Navigator.prototype.locks; });
			if (!firefox && downloads) {
				await page.exposeFunction('tarnvelk_test_save', (name, base64) =>
					writeFileSync(path.join(downloads, name), Buffer.from(base64, 'base64')));
				await page.evaluateOnNewDocument(stand_in_save_picker);
			}
			if (scheme && !firefox)
				await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
			// The reader's language, as JavaScript's Intl takes it.
			if (lang && !firefox)
				await (await page.createCDPSession()).send('Emulation.setLocaleOverride', { locale: lang });
			await page.goto(url);
			await page.waitForSelector('html[data-state=waiting]');
			return with_checks({
				evaluate: (fn, ...args) => page.evaluate(fn, ...args),
				type: (text) => page.keyboard.type(text),
				press: (key) => page.keyboard.press(key),
				async press_times(key, times) {
					for (let i = 0; i < times; i++)
						await page.keyboard.press(key);
				},
				async chord(modifier, key) {
					await page.keyboard.down(modifier);
					await page.keyboard.press(key);
					await page.keyboard.up(modifier);
				},
				async drag(from, to) {
					await page.mouse.move(from.x, from.y);
					await page.mouse.down();
					await page.mouse.move(to.x, to.y, { steps: 5 });
					await page.mouse.up();
				},
				click: (at) => page.mouse.click(at.x, at.y),
				// The tab brought to the front, as a person switches to it.
				front: () => page.bringToFront(),
				// Forced colours, as Windows High Contrast gives them (Chromium).
				forced_colors: firefox ? undefined : async () => (await page.createCDPSession())
					.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] }),
				// A file chosen in the file input's dialogue.
				choose_file: async (selector, file) => (await page.$(selector)).uploadFile(file),
				// A file chosen in the dialogue that `action` opens.  Puppeteer
				// asks Chromium to hand it the dialogue as it starts to wait, and
				// does not wait for Chromium to agree: a key pressed meanwhile
				// may open a dialogue that no one sees.  Asked first, the
				// dialogue always comes to the test.
				async choose_file_after(action, file) {
					await page._client().send('Page.setInterceptFileChooserDialog', { enabled: true });
					const [chooser] = await Promise.all([page.waitForFileChooser(), action()]);
					await chooser.accept([file]);
				},
				set_size: (size) => page.setViewport(size),
				// Chromium tells what its accessibility tree gives the reply
				// field; Firefox's driver cannot, so there the page's markup
				// is read as the accessible name computation reads it.
				reply_description: firefox ? () => page.evaluate(described_by, '#reply')
					: async () => (await page.accessibility.snapshot({ root: await page.$('#reply') })).description,
				// A reload, as a user asks for one; a question before it is
				// answered "stay", and the reload then does not happen.
				leave_asks: () => new Promise((resolve) => {
					const answer = async (dialog) => {
						page.off('dialog', answer);
						await dialog.dismiss();
						resolve(dialog.type() === 'beforeunload');
					};
					page.on('dialog', answer);
					page.reload().then(async () => {
						page.off('dialog', answer);
						await page.waitForSelector('html[data-state=waiting]');
						resolve(false);
					}, () => {});
				}),
				// A reload that goes through, the question before it answered
				// "leave".
				async reload() {
					const answer = (dialog) => dialog.accept();
					page.on('dialog', answer);
					try {
						await page.reload();
					} finally {
						page.off('dialog', answer);
					}
					await page.waitForSelector('html[data-state=waiting]');
				},
				screenshot: () => page.screenshot({ fullPage: true }),
				// The page printed to PDF on A4 paper, as Chromium prints it.
				pdf: () => page.pdf({ format: 'A4' }),
				close: () => page.close(),
			});
		},
		close: () => browser.close(),
	};
}

// WebDriver's names for the keys the tests press.
const webdriver_keys = {
	Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', Delete: '\uE017', Home: '\uE011',
	End: '\uE010', ArrowUp: '\uE013', ArrowDown: '\uE015', Control: '\uE009', Shift: '\uE008',
	Escape: '\uE00C',
};

function free_port() {
	return new Promise((resolve, reject) => {
		const server = net.createServer();
		server.on('error', reject);
		server.listen(0, '127.0.0.1', () => {
			const { port } = server.address();
			server.close(() => resolve(port));
		});
	});
}

// WebKitGTK takes its colour scheme from the GTK theme, and saves
// downloads in the home folder.
async function launch_webkit({ scheme, downloads }) {
	const port = await free_port();
	const driver = spawn(process.env.WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver',
		[`--port=${port}`, '--host=127.0.0.1'], {
			stdio: 'ignore',
			env: {
				...process.env,
				GTK_THEME: scheme === 'dark' ? 'Adwaita:dark' : 'Adwaita',
				HOME: downloads ?? process.env.HOME,
			},
		});
	const base = `http://127.0.0.1:${port}`;
	async function call(method, url, body) {
		const response = await fetch(base + url, {
			method,
			headers: { 'Content-Type': 'application/json' },
			body: body && JSON.stringify(body),
		});
		const answer = await response.json();
		if (!response.ok)
			throw new Error(`WebDriver ${method} ${url}: ${JSON.stringify(answer.value)}`);
		return answer.value;
	}
	// The driver is ready once it answers.
	for (;;) {
		try {
			await call('GET', '/status');
			break;
		} catch {
			if (driver.exitCode !== null)
				throw new Error(`WebKitWebDriver exited with status ${driver.exitCode}`);
			await new Promise((resolve) => setTimeout(resolve, 50));
		}
	}
	const created = await call('POST', '/session', {
		capabilities: {
			alwaysMatch: {
				'webkitgtk:browserOptions': {
					binary: process.env.WEBKIT_BROWSER ??
						'/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
					args: ['--automation'],
				},
			},
		},
	});
	const session = `/session/${created.sessionId}`;
	const keys = (list) => call('POST', `${session}/actions`,
		{ actions: [{ type: 'key', id: 'keyboard', actions: list }] });
	const stroke = (value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }];
	const key_value = (key) => webdriver_keys[key] ?? key;
	const pointer = (...list) => call('POST', `${session}/actions`, {
		actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: list }],
	});
	const move_to = (at, duration = 0) =>
		({ type: 'pointerMove', origin: 'viewport', duration, x: Math.round(at.x), y: Math.round(at.y) });
	const button_down = { type: 'pointerDown', button: 0 };
	const button_up = { type: 'pointerUp', button: 0 };
	// A page is a window of the browser's; WebDriver talks to one at a time.
	let current = null;
	let first_window = null;
	let first_free = true;
	const in_window = async (handle) => {
		if (current !== handle) {
			await call('POST', `${session}/window`, { handle });
			current = handle;
		}
	};
	return {
		name: engine,
		pid: driver.pid,
		async open(url, { width = 760, height = 600 } = {}) {
			// The first window while no page shows in it, else a new one.
			let handle;
			if (first_window === null) {
				first_window = await call('GET', `${session}/window`);
				current = first_window;
			}
			if (first_free) {
				handle = first_window;
				first_free = false;
			} else {
				await in_window(first_window);
				handle = (await call('POST', `${session}/window/new`, { type: 'window' })).handle;
			}
			await in_window(handle);
			await call('POST', `${session}/window/rect`, { width, height });
			await call('POST', `${session}/url`, { url });
			const page = with_checks({
				// The function runs in the page as an asynchronous script, so
				// that it may return a promise, as puppeteer's evaluate does.
				async evaluate(fn, ...args) {
					await in_window(handle);
					const answer = await call('POST', `${session}/execute/async`, {
						script: `const done = arguments[arguments.length - 1];
							const args = Array.prototype.slice.call(arguments, 0, -1);
							Promise.resolve().then(() => (${fn}).apply(null, args)).then(
								(value) => done({ value }),
								(error) => done({ error: String(error) + (error && error.stack ? '\\n' + error.stack : '') }));`,
						args,
					});
					if (answer.error)
						throw new Error(answer.error);
					return answer.value ?? undefined;
				},
				type: async (text) => (await in_window(handle), keys([...text].flatMap(stroke))),
				press: async (key) => (await in_window(handle), keys(stroke(key_value(key)))),
				press_times: async (key, times) => (await in_window(handle), keys(Array(times).fill(stroke(key_value(key))).flat())),
				chord: async (modifier, key) => (await in_window(handle), keys([{ type: 'keyDown', value: key_value(modifier) },
					...stroke(key_value(key)), { type: 'keyUp', value: key_value(modifier) }])),
				drag: async (from, to) => (await in_window(handle), pointer(move_to(from), button_down, move_to(to, 100), button_up)),
				click: async (at) => (await in_window(handle), pointer(move_to(at), button_down, button_up)),
				front: () => in_window(handle),
				async choose_file(selector, file) {
					await in_window(handle);
					const found = await call('POST', `${session}/element`, { using: 'css selector', value: selector });
					const id = Object.values(found)[0];
					await call('POST', `${session}/element/${id}/value`, { text: file });
				},
				set_size: async (size) => (await in_window(handle), call('POST', `${session}/window/rect`, size)),
				reply_description: () => page.evaluate(described_by, '#reply'),
				// WebKitGTK's MiniBrowser never asks before leaving a page, so
				// the page is offered a beforeunload event and tells whether
				// it would have the browser ask.
				async leave_asks() {
					return page.evaluate(() => {
						const event = new Event('beforeunload', { cancelable: true });
						dispatchEvent(event);
						return event.defaultPrevented;
					});
				},
				async reload() {
					await in_window(handle);
					await call('POST', `${session}/refresh`, {});
					await page.wait_for_state('waiting');
				},
				screenshot: async () => (await in_window(handle), Buffer.from(await call('GET', `${session}/screenshot`), 'base64')),
				// The first window stays, showing nothing; another closes.
				async close() {
					await in_window(handle);
					if (handle === first_window) {
						await call('POST', `${session}/url`, { url: 'about:blank' });
						first_free = true;
						return;
					}
					await call('DELETE', `${session}/window`);
					current = null;
					await in_window(first_window);
				},
			});
			await page.wait_for_state('waiting');
			return page;
		},
		async close() {
			try {
				await call('DELETE', session);
			} finally {
				driver.kill();
			}
		},
	};
}

// scheme: 'light' or 'dark' for prefers-color-scheme, where the engine can
// be told; downloads: a folder for saved files; refuse_downloads: the
// browser refuses every download (Chromium); profile: a folder the browser
// keeps its profile in, storage included, from one launch to the next
// (Chromium and Firefox; WebKitGTK's automation keeps nothing); lang: the
// reader's language (Chromium); no_web_locks: pages without Web Locks
// (Chromium and Firefox).
export function launch(options = {}) {
	return engine === 'webkit' ? launch_webkit(options) : launch_puppeteer(options);
}

export const temporary_folder = () => mkdtempSync(path.join(tmpdir(), 'tarnvelk-web-'));

// The browser that one file of tests shares, with a folder for its
// downloads, both gone after the tests; and session(body, size), which
// runs body on the page opened from disk and then checks the page.
export function shared_browser() {
	const shared = { browser: null, downloads: '' };
	before(async () => {
		shared.downloads = temporary_folder();
		shared.browser = await launch({ downloads: shared.downloads });
	});
	after(async () => {
		await shared.browser?.close();
		rmSync(shared.downloads, { recursive: true, force: true });
	});
	shared.session = async (body, size) => {
		const page = await shared.browser.open(file_url, size);
		try {
			await body(page);
			await page.check();
		} finally {
			await page.close();
		}
	};
	return shared;
}
