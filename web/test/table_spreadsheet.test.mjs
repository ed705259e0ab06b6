// SPDX-License-Identifier: MIT
// The results CSV as spreadsheets open it: LibreOffice Calc, headless,
// reads the decimal-comma CSV as a German user's Calc does, and the
// decimal-point CSV as an American's; every cell must be a number, equal
// to the double it was written from, and the cells that hold no number
// ("inf", "nan") text.  Calc 7.4 writes a number in its files to 15
// significant digits and at most 20 decimals, so the exact columns are
// held to those, which still tells 6.416e-13 from anything misread; the
// printed columns' four digits are held exactly.  Run as a plain script, so that it can
// exit with 77, which ctest counts as skipped, where soffice is missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { results_csv } from '../table_results.js';

const soffice = process.env.SOFFICE || 'soffice';
if (spawnSync(soffice, ['--version']).error) {
	console.log('skipped: ' + soffice + ' (LibreOffice) is not installed');
	process.exit(77);
}

// Cases as the program gives them, with values that a spreadsheet in the
// wrong locale misreads: exponents, many digits, a thousand and more.
const cases = [
	{ frequency_hz: 10, given: 1, result: 0.09777494221485596, given_printed: '       1', result_printed: ' 0.09777' },
	{ frequency_hz: 500, given: 1, result: 3.9109976885942386e-05, given_printed: '       1', result_printed: '3.911e-05' },
	{ frequency_hz: 0.1, given: 0.1 + 0.2, result: 293.32482664456785, given_printed: '     0.3', result_printed: '   293.3' },
	{ frequency_hz: 1234.5, given: 1e-7, result: 6.415719668472679e-13, given_printed: '   1e-07', result_printed: '6.416e-13' },
	{ frequency_hz: 2.5e6, given: 1e21, result: 1564399075.437695, given_printed: '   1e+21', result_printed: '1.564e+09' },
	{ frequency_hz: 1, given: -0, result: -0, given_printed: '      -0', result_printed: '      -0' },
	{ frequency_hz: 0, given: 1, result: Infinity, given_printed: '       1', result_printed: '     inf' },
	{ frequency_hz: 3, given: NaN, result: NaN, given_printed: '     nan', result_printed: '     nan' },
];

const work = mkdtempSync(path.join(tmpdir(), 'tarnvelk-calc-'));
after(() => rmSync(work, { recursive: true, force: true }));

// The sheet LibreOffice makes of a CSV, read with the filter options
// given (separator, quote, UTF-8, from line 1, no column formats, the
// language), as its flat XML: each row's cells, a number or a text.
function calc_reads(csv, name, options) {
	writeFileSync(path.join(work, name + '.csv'), csv);
	const run = spawnSync(soffice, ['--headless', '--norestore',
		'-env:UserInstallation=' + pathToFileURL(path.join(work, 'profile')).href,
		'--infilter=CSV:' + options, '--convert-to', 'fods', '--outdir', work, path.join(work, name + '.csv')],
	{ encoding: 'utf8', env: { ...process.env, HOME: work }, timeout: 240000 });
	assert.equal(run.status, 0, run.stderr);
	const xml = readFileSync(path.join(work, name + '.fods'), 'utf8');
	const rows = [];
	for (const row of xml.matchAll(/<table:table-row\b[^>]*>([\s\S]*?)<\/table:table-row>/g)) {
		const cells = [];
		for (const cell of row[1].matchAll(/<table:table-cell\b([^>]*?)(?:\/>|>([\s\S]*?)<\/table:table-cell>)/g)) {
			const type = /office:value-type="(\w+)"/.exec(cell[1]);
			if (!type)
				continue;
			const repeated = Number((/table:number-columns-repeated="(\d+)"/.exec(cell[1]) || [0, 1])[1]);
			for (let i = 0; i < repeated; i++)
				cells.push(type[1] === 'float' ? Number(/office:value="([^"]*)"/.exec(cell[1])[1])
					: (cell[2] || '').replace(/<[^>]*>/g, '').trim());
		}
		if (cells.length)
			rows.push(cells);
	}
	return rows;
}

function holds(sheet, what) {
	const names = ['natural frequency (Hz)', 'absolute acceleration (G)', 'relative displacement (inch)',
		'exact absolute acceleration (G)', 'exact relative displacement (inch)'];
	assert.deepEqual(sheet[0], names, what);
	assert.equal(sheet.length, cases.length + 1, what);
	cases.forEach((c, i) => {
		const row = sheet[i + 1];
		const expected = [c.frequency_hz, c.given_printed.trim(), c.result_printed.trim(), c.given, c.result];
		expected.forEach((value, column) => {
			const cell = row[column];
			const where = what + ', row ' + (i + 2) + ', ' + names[column] + ': ' + JSON.stringify(cell);
			if (typeof value === 'string')
				value = /nan|inf/.test(value) ? value : Number(value);
			if (typeof value === 'string' || !Number.isFinite(value)) {
				assert.equal(typeof cell, 'string', where);
				assert.equal(cell, typeof value === 'string' ? value : value > 0 ? 'inf' : value < 0 ? '-inf' : 'nan', where);
			} else {
				assert.equal(typeof cell, 'number', where);
				assert.ok(column === 1 || column === 2 ? cell === value
					: Math.abs(cell - value) <= Math.max(1e-14 * Math.abs(value), 1e-20),
					where + ', not ' + value);
			}
		});
	});
}

test('Calc in German reads the decimal-comma CSV as numbers', () => {
	holds(calc_reads(results_csv(cases, 1, 'csv_decimal_comma'), 'german', '59,34,76,1,,1031'), 'German');
});

test('Calc in American English reads the decimal-point CSV as numbers', () => {
	holds(calc_reads(results_csv(cases, 1, 'csv'), 'english', '44,34,76,1,,1033'), 'English');
});
