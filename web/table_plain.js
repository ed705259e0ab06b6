// SPDX-License-Identifier: MIT
// Decides whether a text is plainly the dialogue's replies, to run as it is, or must be previewed first.
//
//   needs_preview(form, dry_run, session) -> { preview, reasons }
//
// form is what sniff_table found in the text; session is where the
// session stands, as read_table takes it ({ question, direction }; for a
// file, the new session it will start); dry_run is what the program did
// with the same text in a scratch instance standing at the same
// question: { replies: [{ line, text, taken }] }, one entry a reply it
// read (line: the text's line, counting from 1; text: the reply's word,
// up to the next white space; taken: how many of its characters the
// program read as the number, 0 where it dropped the word as
// unreadable).  Whether the program reads a reply whole is its own
// grammar's business, and only the program answers it.
//
// The dry run may keep only the first replies of those read in part or
// dropped, one a line, and give how many lines hold one as `cut`.
//
//   cut_reason(replies, count) -> the sentence on the first of `replies`
//       that the program read in part or dropped, and how many more lines
//       (count in all) are like it; "" for none
//
// preview is false where the text runs as it stands, exactly as at a
// console: every reply read whole, no header, no separators but spaces
// and tabs, no decimal commas or thousands separators, nothing that reads
// two ways, and the replies answering the questions in order from where
// the session stands, a menu answer first only where the session waits
// for one.  Else preview is true, and reasons says why, a sentence each.

const quote = (text) => "\u201c" + text + "\u201d";
const capital = (text) => text.charAt(0).toUpperCase() + text.slice(1) + ".";

const question_names = {
	menu: "the direction (\u201cSelect analysis\u201d)",
	frequency: "a frequency",
	quantity: "the quantity of a case under way",
	answer: "the answer to \u201cAnother case?\u201d",
};

export function cut_reason(replies, count = replies.length) {
	const cut = replies.filter((reply) => reply.taken < reply.text.length);
	if (cut.length === 0)
		return "";
	const more = Math.max(count, cut.length) - 1;
	const first = cut[0];
	const how = first.taken === 0 ? "the program cannot read it, and drops it"
		: "the program reads " + quote(first.text.slice(0, first.taken)) + " of it, and leaves the rest, " +
			quote(first.text.slice(first.taken)) + ", to the next question";
	return "Line " + first.line.toLocaleString("en") + ", " + quote(first.text) + ": " + how +
		(more > 0 ? "; " + more.toLocaleString("en") + (more === 1 ? " more line" : " more lines") + " like it" : "") + ".";
}

function fit_reason(form, session) {
	const batch = form.batch;
	if (session.question === "ended")
		return "The session has ended.";
	if (batch.fits[session.question])
		return "";
	if (session.question !== "menu" && batch.fits.menu && batch.start === "menu")
		return "It starts with a menu answer (" + quote(batch.menu_answer) + "), and the session has its direction already.";
	if (session.question === "menu" && batch.start === "frequency" && !batch.valid.menu)
		return "It starts with a case, and the session waits for the direction (1 or 2).";
	// Replies that answer each question from where the session stands,
	// as a few replies pasted do, ending halfway through a case.
	if (batch.valid[session.question])
		return "";
	return "Its numbers are not the replies in order, from " + question_names[session.question] +
		" on, as the session waits for.";
}

export function needs_preview(form, dry_run, session) {
	// A text with nothing in it but blanks gives the program nothing.
	if (form.columns.length === 0)
		return { preview: false, reasons: [] };
	const cut = cut_reason(dry_run?.replies || [], dry_run?.cut);
	const reasons = cut === "" ? [] : [cut];
	// Words among the numbers that the program reads whole are numbers to
	// it, as "nan" and "0x1p3" are: the dry run has the last word on them.
	for (const [name, sign] of Object.entries(form.signs))
		if (sign !== "" && !(name === "text_cells" && dry_run && cut === ""))
			reasons.push(capital(sign));
	if (form.refused)
		reasons.push(form.refused);
	// That the replies do not answer the questions in order goes without
	// saying where a header or columns already tell it, unless the text
	// is a batch that would start at another question.
	const fit = fit_reason(form, session);
	if (fit !== "" && (reasons.length === 0 || form.layout === "replies" || session.question === "ended"))
		reasons.push(fit);
	return { preview: reasons.length > 0, reasons };
}
