// SPDX-License-Identifier: MIT
// What a column holds, from the words of its header.
//
//   describe_column(name) -> { kind, unit, refused }
//
// name is the column's header, as written ("Freq (Hz)", "Accel (G 0-pk)",
// "f [Hz]", "Disp (inch)", "a / (m/s²)"), "" where there is none.  kind is
// "frequency", "acceleration", "displacement", "velocity" or null (the
// words do not say); unit is the unit it gives, spelt as below, or "";
// refused is null where the program can take the column as it stands,
// else the reason it cannot, with how to make it right: the program takes
// hertz, G and inches, and nothing is converted behind the user's back.
// 1 G is 386 in/s² in the program, 9.8044 m/s², not standard gravity's
// 9.80665: a column in m/s² divided by 9.80665 would be off in the fourth
// digit, so the advice gives the program's own figure.

// Words that name what a column holds, in the languages of the
// spreadsheets most likely to hold such tables.  A single letter (f, a,
// x) says it only where it is the header's only word, as in "f [Hz]":
// "Accel X (G)" names an axis.
const kind_words = new Map([
	...["freq", "frequency", "frequencies", "frequenz", "eigenfrequenz", "fr\u00e9quence",
		"frecuencia", "frequenza", "frequ\u00eancia", "fn"].map((w) => [w, "frequency"]),
	...["acc", "accel", "acceleration", "accelerations", "beschleunigung", "schwingbeschleunigung",
		"acc\u00e9l\u00e9ration", "aceleraci\u00f3n", "accelerazione", "acelera\u00e7\u00e3o"].map((w) => [w, "acceleration"]),
	...["disp", "displ", "displacement", "displacements", "deflection", "weg", "schwingweg",
		"verschiebung", "auslenkung", "d\u00e9placement", "desplazamiento", "spostamento",
		"deslocamento"].map((w) => [w, "displacement"]),
	...["vel", "velocity", "geschwindigkeit", "schwinggeschwindigkeit", "vitesse",
		"velocidad", "velocit\u00e0", "velocidade"].map((w) => [w, "velocity"]),
]);
const letter_kinds = new Map([["f", "frequency"], ["a", "acceleration"], ["x", "displacement"],
	["d", "displacement"], ["s", "displacement"], ["v", "velocity"]]);

const of_frequency = "the program takes frequencies in hertz";
const of_acceleration = "the program takes accelerations in G (1 G = 386 in/s\u00b2 = 9.8044 m/s\u00b2)";
const of_displacement = "the program takes displacements in inches";
const of_velocity = "a velocity is neither of the quantities the program takes, an acceleration (G) " +
	"or a displacement (inch)";

// Units, as headers write them: the kind, and for those the program does
// not take, what to do to the column's numbers to make them its own.
const units = new Map([
	["Hz", { kind: "frequency" }],
	["kHz", { kind: "frequency", fix: "multiply it by 1000", why: of_frequency }],
	["MHz", { kind: "frequency", fix: "multiply it by 1,000,000", why: of_frequency }],
	["rpm", { kind: "frequency", fix: "divide it by 60", why: of_frequency }],
	["cpm", { kind: "frequency", fix: "divide it by 60", why: of_frequency }],
	["1/min", { kind: "frequency", fix: "divide it by 60", why: of_frequency }],
	["rad/s", { kind: "frequency", fix: "divide it by 6.283185307 (2\u03c0)", why: of_frequency }],
	["G", { kind: "acceleration" }],
	["g", { kind: "acceleration" }],
	["gn", { kind: "acceleration" }],
	["mg", { kind: "acceleration", fix: "divide it by 1000", why: of_acceleration }],
	["m/s\u00b2", { kind: "acceleration", fix: "divide it by 9.8044", why: of_acceleration }],
	["mm/s\u00b2", { kind: "acceleration", fix: "divide it by 9804.4", why: of_acceleration }],
	["cm/s\u00b2", { kind: "acceleration", fix: "divide it by 980.44", why: of_acceleration }],
	["gal", { kind: "acceleration", fix: "divide it by 980.44", why: of_acceleration }],
	["ft/s\u00b2", { kind: "acceleration", fix: "multiply it by 12, then divide it by 386", why: of_acceleration }],
	["in/s\u00b2", { kind: "acceleration", fix: "divide it by 386", why: of_acceleration }],
	["in", { kind: "displacement" }],
	["inch", { kind: "displacement" }],
	["inches", { kind: "displacement" }],
	["\"", { kind: "displacement" }],
	["zoll", { kind: "displacement" }],
	["mil", { kind: "displacement", fix: "divide it by 1000", why: of_displacement }],
	["mils", { kind: "displacement", fix: "divide it by 1000", why: of_displacement }],
	["thou", { kind: "displacement", fix: "divide it by 1000", why: of_displacement }],
	["mm", { kind: "displacement", fix: "divide it by 25.4", why: of_displacement }],
	["cm", { kind: "displacement", fix: "divide it by 2.54", why: of_displacement }],
	["m", { kind: "displacement", fix: "divide it by 0.0254", why: of_displacement }],
	["\u00b5m", { kind: "displacement", fix: "divide it by 25400", why: of_displacement }],
	["nm", { kind: "displacement", fix: "divide it by 25,400,000", why: of_displacement }],
	["ft", { kind: "displacement", fix: "multiply it by 12", why: of_displacement }],
	["in/s", { kind: "velocity" }],
	["ips", { kind: "velocity" }],
	["mm/s", { kind: "velocity" }],
	["cm/s", { kind: "velocity" }],
	["m/s", { kind: "velocity" }],
	["ft/s", { kind: "velocity" }],
]);

// A unit as the table spells it, in the spelling above: m/s^2, m/s2,
// m/sec², m s-2 and m·s⁻² are m/s²; μm (Greek mu), um and micron are µm
// (the micro sign); HZ and hz are Hz.  Case tells mHz from MHz, and no
// lower-case spelling stands for either.
const lower_units = new Map();
for (const unit of units.keys()) {
	const lower = unit.toLowerCase();
	lower_units.set(lower, lower_units.has(lower) && units.get(lower_units.get(lower)).kind !== units.get(unit).kind
		? "" : unit);
}

function unit_of(word) {
	const w = word.replace(/\u03bc/g, "\u00b5").replace(/^(um|microns?)$/i, "\u00b5m")
		.replace(/^([a-z\u00b5]+)(?:\/(?:s|sec)(?:\^?2|\u00b2)|[\u00b7 ]?s(?:\^?-2|\u207b\u00b2))$/i, "$1/s\u00b2")
		.replace(/^([a-z\u00b5]+)\/sec$/i, "$1/s");
	if (units.has(w))
		return w;
	return lower_units.get(w.toLowerCase()) || "";
}

// Qualifiers of an amplitude and other words that say nothing of what a
// column holds.
const qualifiers = /^(0|pk|peak|rms|p|abs|absolute|rel|relative|natural|amplitude|given|result|exact|max|min|mean)$/;

const program_unit = { frequency: "Hz", acceleration: "G", displacement: "inch" };
const a_kind = (kind) => (kind === "acceleration" ? "an " : "a ") + kind;

export function describe_column(name) {
	const header = (name || "").trim();
	if (header === "")
		return { kind: null, unit: "", refused: null };
	// Units stand in brackets, after a slash (ISO's "f / Hz"), or as words
	// of their own ("Accel G"); "in" and the inch mark only in the first
	// two, being a word and a quote as well.
	const units_found = [];
	const words = [];
	const whole = unit_of(header);
	if (whole)
		units_found.push(whole);
	for (const m of header.matchAll(/[([{]([^)\]}]*)[)\]}]/g))
		for (const word of m[1].split(/[\s,;]+/))
			if (unit_of(word))
				units_found.push(unit_of(word));
			else
				words.push(word);
	let outside = header.replace(/[([{][^)\]}]*[)\]}]/g, " ");
	const slash = /^([^/]*\p{L}[^/]*)\/\s*(\S+)\s*$/u.exec(outside);
	if (slash && unit_of(slash[2])) {
		units_found.push(unit_of(slash[2]));
		outside = slash[1];
	}
	for (const word of outside.split(/\s+/).filter(Boolean)) {
		const unit = unit_of(word);
		if (unit && unit !== "in" && unit !== "\"")
			units_found.push(unit);
		else
			words.push(word);
	}
	const unit = whole || units_found[units_found.length - 1] || "";
	const plain_words = words.join(" ").toLowerCase().match(/[\p{L}\p{N}]+/gu) || [];
	const named = new Set(plain_words.map((w) => kind_words.get(w)).filter(Boolean));
	const meaningful = plain_words.filter((w) => !qualifiers.test(w));
	if (named.size === 0 && meaningful.length === 1 && letter_kinds.has(meaningful[0]))
		named.add(letter_kinds.get(meaningful[0]));
	const unit_kind = unit ? units.get(unit).kind : null;
	const kind = named.size === 1 ? [...named][0] : named.size === 0 ? unit_kind : null;
	if (unit && kind && unit_kind !== kind)
		return { kind, unit, refused: "its header names " + a_kind(kind) + " in " + unit +
			", which is a unit of " + unit_kind + ": say in the header what the column holds, and in which unit" };
	let refused = null;
	if (kind === "velocity")
		refused = "it holds velocities, and " + of_velocity;
	else if (unit && units.get(unit).fix)
		refused = "it is in " + unit + ", and " + units.get(unit).why + ": nothing is converted. To run it, " +
			units.get(unit).fix.replace(" it ", " the column ").replace(" it ", " the result ") + " in the spreadsheet and write its unit as " +
			program_unit[kind] + ", then open the table again";
	return { kind, unit, refused };
}
