// SPDX-License-Identifier: MIT
// tarnvelk.html as it looks, in light and dark colour schemes, at phone and
// desktop sizes, and the session it saves.  Screenshots land beside the
// build for a person to look at.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { engine, file_url, launch, temporary_folder, transcript } from './browser.mjs';

// A session with both result lines and the question after them on screen.
const replies = ['1', '10', '1'];

// Everything the phone test needs to know about the screen's lines.
function measure_screen() {
	const screen = document.getElementById('screen');
	const box = screen.getBoundingClientRect();
	const range = document.createRange();
	range.selectNodeContents(screen);
	const equals_x = (label) => {
		const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
		let node = null;
		while (walker.nextNode())
			if (walker.currentNode.data.includes(label))
				node = walker.currentNode;
		const at = node.data.lastIndexOf(label) + label.length + 1;
		const sign = document.createRange();
		sign.setStart(node, at);
		sign.setEnd(node, at + 1);
		return { x: sign.getBoundingClientRect().x, text: sign.toString() };
	};
	return {
		page_width: document.documentElement.scrollWidth,
		viewport_width: innerWidth,
		screen_scrolls: screen.scrollWidth > screen.clientWidth,
		text_right: Math.max(...Array.from(range.getClientRects(), (r) => r.right)),
		screen_right: box.right,
		smallest_font: Math.min(...Array.from(document.querySelectorAll('body *'),
			(e) => parseFloat(getComputedStyle(e).fontSize))),
		rel_disp: equals_x('rel disp'),
		abs_accel: equals_x('abs accel'),
	};
}

// The contrast ratio of every piece of visible text against what lies under
// it, and of the reply field's edge against the console, as WCAG defines
// them.
function measure_contrast() {
	const rgb = (css) => {
		const [r, g, b, a = 1] = css.match(/[\d.]+/g).map(Number);
		return { r, g, b, a };
	};
	const luminance = ({ r, g, b }) => {
		const linear = (c) => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
		return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
	};
	const ratio = (x, y) => {
		const [hi, lo] = [luminance(x), luminance(y)].sort((p, q) => q - p);
		return (hi + 0.05) / (lo + 0.05);
	};
	const background = (element) => {
		for (let e = element; e; e = e.parentElement) {
			const color = rgb(getComputedStyle(e).backgroundColor);
			if (color.a > 0)
				return color;
		}
		return { r: 255, g: 255, b: 255 };
	};
	const found = [];
	for (const element of document.querySelectorAll('body *')) {
		const own_text = element instanceof HTMLInputElement ? element.value
			: Array.from(element.childNodes).filter((n) => n.nodeType === Node.TEXT_NODE)
				.map((n) => n.textContent).join('').trim();
		if (!own_text || !element.checkVisibility({ visibilityProperty: true }) || element.closest('.visually-hidden'))
			continue;
		found.push({
			what: `${element.tagName.toLowerCase()}#${element.id}.${element.className}`,
			ratio: ratio(rgb(getComputedStyle(element).color), background(element)),
		});
	}
	const reply = document.getElementById('reply');
	const edge = ratio(rgb(getComputedStyle(reply).borderTopColor),
		background(reply.parentElement));
	// Forced colours (Windows High Contrast) keep an outline and drop a
	// shadow: the field's focus must show by an outline.
	const focus_outline = document.activeElement === reply ? getComputedStyle(reply).outlineStyle : null;
	return { found, edge, focus_outline, dark: matchMedia('(prefers-color-scheme: dark)').matches };
}

// Where the focus is, and whether it shows by an outline two pixels wide
// or more.
function focus_outline() {
	const style = getComputedStyle(document.activeElement);
	return { focus: document.activeElement.id, style: style.outlineStyle, wide: parseFloat(style.outlineWidth) >= 2 };
}

for (const scheme of ['light', 'dark']) {
	describe(`tarnvelk.html in ${engine}, ${scheme}`, () => {
		let browser;
		let downloads;

		before(async () => {
			downloads = temporary_folder();
			browser = await launch({ scheme, downloads });
		});

		after(async () => {
			await browser?.close();
			rmSync(downloads, { recursive: true, force: true });
		});

		async function session(size, body) {
			const page = await browser.open(file_url, size);
			try {
				for (const line of replies)
					await page.type_reply(line);
				await body(page);
				await page.check();
			} finally {
				await page.close();
			}
		}

		for (const width of [360, 390]) {
			// WebKitGTK's browser keeps its window wider than a phone.
			test(`on a phone ${width} px wide every line is read whole, the results in column`,
				{ skip: engine === 'webkit' && 'its window is never narrower than 447 px' }, () => session({ width, height: 800 }, async (page) => {
					await page.type('2');
					await page.save_screenshot(`phone-${width}-${scheme}-${engine}.png`);
					const m = await page.evaluate(measure_screen);
					assert.ok(m.page_width <= m.viewport_width, `the page is ${m.page_width} px wide`);
					assert.equal(m.screen_scrolls, false, 'the console scrolls sideways');
					assert.ok(m.text_right <= m.screen_right + 0.5,
						`text reaches ${m.text_right} px, the console ends at ${m.screen_right} px`);
					assert.ok(m.smallest_font >= 11, `some text is ${m.smallest_font} px`);
					assert.equal(m.rel_disp.text, '=');
					assert.equal(m.abs_accel.text, '=');
					assert.ok(Math.abs(m.rel_disp.x - m.abs_accel.x) < 0.5,
						`the equals signs stand at ${m.rel_disp.x} and ${m.abs_accel.x} px`);
				}));
		}

		test('text meets WCAG AA contrast, and the reply field stands out', () =>
			session({ width: 760, height: 720 }, async (page) => {
				await page.type('2');
				await page.save_screenshot(`desktop-${scheme}-${engine}.png`);
				const m = await page.evaluate(measure_contrast);
				assert.equal(m.dark, scheme === 'dark');
				assert.equal(m.focus_outline, 'solid', 'the focused field shows no outline');
				await page.evaluate(() => document.activeElement.blur());
				const unfocused = await page.evaluate(measure_contrast);
				await page.press('Enter');
				const ended = await page.evaluate(measure_contrast);
				// After the end the focus is on the message that says so, and
				// shows by an outline, as it must in forced colours too.
				assert.deepEqual(await page.evaluate(focus_outline), { focus: 'ended-text', style: 'solid', wide: true });
				if (page.forced_colors) {
					await page.forced_colors();
					assert.deepEqual(await page.evaluate(focus_outline), { focus: 'ended-text', style: 'solid', wide: true });
				}
				const found = [...m.found, ...ended.found];
				// The screen's output is text in its blocks, plain div elements.
				for (const kind of ['h1', 'p#.', 'p#batch-help.', 'div#rows.', 'span#.echo', 'input#reply.',
					'button#save.', 'button#restart.', 'p#ended-text.'])
					assert.ok(found.some((f) => f.what.startsWith(kind)), `no ${kind} was measured`);
				for (const { what, ratio } of found)
					assert.ok(ratio >= 4.5, `${what}: ${ratio.toFixed(2)}:1`);
				// Non-text contrast: the edge of the field, focused or not, 3:1.
				for (const edge of [m.edge, unfocused.edge])
					assert.ok(edge >= 3, `the reply field's edge: ${edge.toFixed(2)}:1`);
			}));

		test('"Save session" downloads what the screen shows, replies as typed, this session only',
			{ skip: scheme === 'dark' }, () => session(undefined, async (page) => {
				// The first session ends, and "Start again" begins the one
				// saved, once its replies, not saved, are let go.
				await page.type_reply('2');
				await page.click_on('#restart');
				await page.click_on('#discard');
				for (const line of replies)
					await page.type_reply(line);
				await page.type_reply('2');
				const one_case = transcript('disp_from_accel_one_case').output.toString('latin1');
				const menu = transcript('end_of_input_at_menu').output.toString('latin1');
				const ask_accel = one_case.indexOf('\n Enter absolute');
				const results = one_case.indexOf('\n\n  rel disp');
				const expected = menu + '1\n' + one_case.slice(menu.length, ask_accel) + '10\n' +
					one_case.slice(ask_accel, results) + '1\n' + one_case.slice(results) + '2\n';
				assert.equal((await page.save_session(downloads)).toString('latin1'), expected);
			}));
	});
}
