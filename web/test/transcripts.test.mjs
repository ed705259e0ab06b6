// SPDX-License-Identifier: MIT
// In every engine, the page's run function gives the console program's
// bytes: every golden transcript, NUL bytes and invalid UTF-8 included,
// and a session longer than the console's 64 KiB buffers.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { all_transcripts, file_url, launch, transcript } from './browser.mjs';

let browser;
let page;

before(async () => {
	browser = await launch();
	page = await browser.open(file_url);
});

after(async () => {
	try {
		await page?.check();
	} finally {
		await browser?.close();
	}
});

// Bytes cross into the page and back as base64, which is quick for megabytes.
async function run(input) {
	const result = await page.evaluate((input_base64) => {
		const r = run_tarnvelk(Uint8Array.from(atob(input_base64), (c) => c.charCodeAt(0)));
		let output = '';
		for (let i = 0; i < r.output.length; i += 0x8000)
			output += String.fromCharCode(...r.output.subarray(i, i + 0x8000));
		return { output: btoa(output), status: r.status };
	}, input.toString('base64'));
	return { output: Buffer.from(result.output, 'base64'), status: result.status };
}

// latin1 keeps every byte as one character, so a mismatch shows as a diff.
function assert_same_bytes(actual, expected) {
	assert.equal(actual.toString('latin1'), expected.toString('latin1'));
}

for (const t of all_transcripts()) {
	test(`transcript ${t.name}`, async () => {
		const { output, status } = await run(t.input);
		assert_same_bytes(output, t.output);
		assert.equal(status, 1);
	});
}

test('a session longer than the console buffers, run twice in one page', async () => {
	// After the menu reply 1, each case "10 1 1" writes what the one-case
	// transcript writes after its menu, then the last case answers 2.
	const menu = transcript('end_of_input_at_menu').output;
	const one_case = transcript('disp_from_accel_one_case').output.subarray(menu.length);
	const cases = 12000;
	const input = Buffer.from('1\n' + '10\n1\n1\n'.repeat(cases - 1) + '10\n1\n2\n');
	assert.ok(input.length > 64 * 1024);
	const expected = Buffer.concat([menu, ...Array(cases).fill(one_case)]);
	for (let i = 0; i < 2; i++) {
		const { output, status } = await run(input);
		assert.ok(output.equals(expected), `run ${i + 1} differs`);
		assert.equal(status, 1);
	}
});
