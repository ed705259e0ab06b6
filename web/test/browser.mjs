// SPDX-License-Identifier: MIT
// What the browser tests share: the built page, the golden transcripts, a
// static server, and Debian's Chromium started so that it reaches for no
// network and downloads nothing.
import { readFileSync, readdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

function required_env(name) {
	const value = process.env[name];
	if (!value)
		throw new Error(`${name} is not set; run these tests through ctest`);
	return value;
}

export const page_path = required_env('TARNVELK_PAGE');
export const transcript_dir = required_env('TARNVELK_TRANSCRIPTS');
export const artefact_dir = process.env.TARNVELK_ARTEFACTS ?? '.';

export function launch() {
	return chromium.launch({
		executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
		args: ['--disable-gpu', '--disable-quic', '--no-first-run',
			'--disable-background-networking', '--disable-component-update',
			'--disable-sync'],
	});
}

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

export const file_url = pathToFileURL(page_path).href;

// Opens the page and waits for the menu.  The page must load nothing but
// itself and throw nothing; check() says so at the end of a test.
export async function open_page(browser, url) {
	const page = await browser.newPage({ viewport: { width: 760, height: 600 } });
	const others = [];
	const errors = [];
	page.on('request', (request) => {
		if (request.url() !== url)
			others.push(request.url());
	});
	page.on('pageerror', (error) => errors.push(error.message));
	await page.goto(url);
	await page.waitForSelector('html[data-state=waiting]');
	return {
		page,
		check() {
			if (others.length || errors.length)
				throw new Error(`requests: ${others.join(' ')}; errors: ${errors.join('; ')}`);
		},
	};
}
