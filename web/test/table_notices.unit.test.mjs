// SPDX-License-Identifier: MIT
// Every piece of advice the page gives about a table, followed as a user
// would follow it, must give the numbers the user meant; and no notice
// may advise a change that gives others.  The numbers meant come from the
// units themselves: 1 kHz is 1000 Hz, 1 inch 25.4 mm, and the program's
// G 386 in/s², which is 9.8044 m/s².
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { decode_table_bytes } from '../table_decode.js';
import { sniff_table } from '../table_sniff.js';
import { read_table } from '../table_read.js';

const fixture = (name) => new Uint8Array(readFileSync(new URL('tables/' + name, import.meta.url)));
const fresh = { question: 'menu', direction: null };

function read(text, choices = {}, session = fresh) {
	const form = sniff_table(text, choices);
	const result = read_table(text, form, session);
	return { ...result, said: [result.reason, ...form.signs ? Object.values(form.signs) : [], ...form.notes, ...result.notes,
		...(form.question ? [form.question.text, ...form.question.options.map((o) => o.label)] : [])].join('\n'), form };
}

const cases_of = (result) => result.preview.map((c) => [Number(c.frequency), Number(c.quantity)]);

// Does to a number what advice such as "multiply the column by 1000" or
// "multiply the column by 12, then divide the result by 386" says.
function follow(advice, value) {
	for (const m of advice.matchAll(/(multiply|divide) the (?:column|result) by ([\d,.]+)/g)) {
		const by = Number(m[2].replace(/,/g, ''));
		value = m[1] === 'multiply' ? value * by : value / by;
	}
	return value;
}

test('a column in another unit, converted as the notice says, gives the numbers meant', () => {
	const cases = [
		// [header, value in that unit, the header the notice asks for, the value meant in the program's unit]
		['Freq (kHz)', 0.01, 'Hz', 10],
		['Freq (MHz)', 0.00001, 'Hz', 10],
		['Speed (rpm)', 600, 'Hz', 10],
		['f (cpm)', 600, 'Hz', 10],
		['omega (rad/s)', 62.83185307179586, 'Hz', 10],
		['Accel (mg)', 1000, 'G', 1],
		['a (m/s\u00b2)', 9.8044, 'G', 1],
		['a (mm/s^2)', 9804.4, 'G', 1],
		['a (cm/s2)', 980.44, 'G', 1],
		['a (gal)', 980.44, 'G', 1],
		['a (ft/s\u00b2)', 386 / 12, 'G', 1],
		['a (in/s\u00b2)', 386, 'G', 1],
		['Disp (mm)', 2.54, 'inch', 0.1],
		['Disp (cm)', 0.254, 'inch', 0.1],
		['Disp (m)', 0.00254, 'inch', 0.1],
		['Disp (\u00b5m)', 2540, 'inch', 0.1],
		['Disp (nm)', 2540000, 'inch', 0.1],
		['Disp (mils)', 100, 'inch', 0.1],
		['Disp (ft)', 1, 'inch', 12],
	];
	for (const [header, value, unit, meant] of cases) {
		const frequency_column = /Hz|rpm|cpm|rad/.test(header) || unit === 'Hz';
		const table = (name, x) => frequency_column ? name + ';Accel (g)\n' + x + ';1\n' : 'Freq (Hz);' + name + '\n10;' + x + '\n';
		const refused = read(table(header, value));
		assert.equal(refused.ok, false, header);
		assert.ok(refused.reason.includes('write its unit as ' + unit), header + ': ' + refused.reason);
		const followed = follow(refused.reason, value);
		assert.ok(Math.abs(followed - meant) <= 1e-9 * meant, header + ': ' + followed + ', meant ' + meant);
		const fixed = read(table(header.replace(/\(.*\)/, '(' + unit + ')'), followed));
		assert.equal(fixed.ok, true, header + ': ' + fixed.reason);
		assert.deepEqual(cases_of(fixed), [frequency_column ? [followed, 1] : [10, followed]], header);
	}
});

test('a cell with a unit, written as the notice says, gives the number meant', () => {
	const table = 'f (Hz);a (g)\n10 Hz;1 g\n20Hz;0,5g\n';
	const refused = read(table);
	assert.equal(refused.ok, false);
	const [, cell, written] = /\u201c([^\u201d]+)\u201d is not a number: leave out the unit, and write \u201c([^\u201d]+)\u201d/
		.exec(refused.said);
	assert.deepEqual([cell, written], ['10 Hz', '10']);
	const fixed = read('f (Hz);a (g)\n10;1\n20;0,5\n');
	assert.deepEqual(cases_of(fixed), [[10, 1], [20, 0.5]]);
});

test('a number that reads two ways is asked about, and each answer gives the number it names', () => {
	for (const [text, cell, meanings] of [
		[decode_table_bytes(fixture('thousands_comma.txt')).text, '1,000', { '.': 1000, ',': 1 }],
		['f (Hz)\ta (g)\n1.500\t1\n', '1.500', { '.': 1.5, ',': 1500 }],
	]) {
		const asked = read(text, { direction: 1 });
		assert.equal(asked.needs, 'decimal_mark');
		assert.doesNotMatch(asked.said, /\bwrite\b/i, 'no advice to rewrite ' + cell);
		for (const option of asked.form.question.options) {
			const named = Number(new RegExp('^\u201c' + cell + '\u201d is ([\\d.]+):').exec(option.label)[1]);
			assert.equal(named, meanings[option.decimal_mark], option.label);
			const chosen = read(text, { direction: 1, decimal_mark: option.decimal_mark });
			assert.equal(cases_of(chosen)[0][0], named, option.label);
		}
	}
});

test('"10,1" in two columns is 10 and 1, and no notice says to write 10.1', () => {
	const result = read(decode_table_bytes(fixture('comma_pairs.csv')).text, { direction: 1 });
	assert.deepEqual(cases_of(result), [[10, 1], [20, 0.5]]);
	assert.doesNotMatch(result.said, /10\.1|\bwrite\b/i);
});

test('"1 000" with no-break spaces is one thousand, said so', () => {
	const result = read(decode_table_bytes(fixture('thousands_blank.txt')).text, { direction: 1 });
	assert.deepEqual(cases_of(result), [[1000, 1], [2000, 2]]);
	assert.match(result.said, /Thousands separated by no-break spaces: \u201c1\u00a0000\u201d \(line 1\) is 1000\./);
});

test('a workbook, saved as the notice says, gives the cases it holds', () => {
	const refused = decode_table_bytes(fixture('workbook.xlsx'), 'cases.xlsx');
	assert.match(refused.reason, /\u201cCSV UTF-8 \(Comma delimited\)\u201d or \u201cUnicode Text\u201d/);
	// As LibreOffice saves it, "Text CSV"; the cells of the workbook are
	// 10 Hz and 1 G, 20.5 Hz and 0.5 G, 500 Hz and 1 G.
	const saved = read(decode_table_bytes(fixture('workbook_saved_as_csv.csv')).text);
	assert.deepEqual(cases_of(saved), [[10, 1], [20.5, 0.5], [500, 1]]);
	assert.equal(saved.direction, 1);
});

test('a session that cannot take the cases: the new session the notice asks for takes them as meant', () => {
	const text = decode_table_bytes(fixture('session_batch.txt')).text;
	for (const session of [{ question: 'frequency', direction: 2 }, { question: 'ended', direction: 1 }]) {
		const refused = read(text, {}, session);
		assert.match(refused.reason, /start a new (session|one)/);
		const anew = read(text, {}, fresh);
		assert.equal(anew.replies, '1\n10 1 1\n500 2 2\n');
	}
	const under_way = read(text, {}, { question: 'frequency', direction: 1 });
	assert.equal(under_way.replies, '10 1 1\n500 2 2\n');
});
