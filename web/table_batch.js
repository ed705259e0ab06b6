// SPDX-License-Identifier: MIT
// Whether a table's cells are the dialogue's replies in order, and from which question.
//
//   batch_run(start) -> a run: the cells read as replies from the
//       question start ("menu", "frequency", "quantity" or "answer")
//   batch_row(run, cells, forms, line) -> takes a row's cells, their
//       forms (cell_form) and its line number into the run
//   next_question[question] -> the question the program asks after it
//   batch_fit(runs) -> { start, fits, valid }, from the four runs by
//       start: start is "menu" or "frequency", where the cells read best
//       as a batch, or null; fits.menu, .frequency, .quantity and .answer
//       say whether the cells read from that question fit as well, and
//       valid whether they answer each question from there as the program
//       takes replies (a batch may end halfway through a case, as a paste
//       of a few replies does)
//
// A run follows the program's questions: the menu answer, then for each
// case the frequency, the quantity and the answer to "Another case?".  It
// fails where a menu answer or an answer is other than 1 or 2, or a
// frequency or a quantity is not a number, and ends at the answer 2, as
// the program does; it counts the cases, the rows and cells after the
// end, and the rows that start at the direction or at a case.  It is
// valid still where it answers as the program takes any reply, an answer
// to "Another case?" being any whole number (all but 2 go on).  Blank
// cells are no replies, as blanks are none to the program.

export const next_question = { menu: "frequency", frequency: "quantity", quantity: "answer", answer: "frequency" };

export function batch_run(start) {
	return { start, question: start, ok: true, valid: true, ended: false, cases: 0, rows: 0, aligned: 0,
		menu_answer: "", end_line: 0, rows_after_end: 0, cells_after_end: 0 };
}

export function batch_row(run, cells, forms, line) {
	let first = true;
	for (let i = 0; i < cells.length && run.valid; i++) {
		if (forms[i] === "empty")
			continue;
		if (run.ended) {
			run.cells_after_end++;
			run.rows_after_end += first;
			first = false;
			continue;
		}
		if (first) {
			run.aligned += run.rows === 0 || run.question === "menu" || run.question === "frequency";
			run.rows++;
			first = false;
		}
		const question = run.question;
		if (question === "menu" || question === "answer") {
			const reply = cells[i].trim();
			run.ok &&= reply === "1" || reply === "2";
			// Any whole number but 2 answers "Another case?" as 1 does.
			run.valid = reply === "1" || reply === "2" || question === "answer" && /^[+-]?\d{1,9}$/.test(reply);
			if (question === "menu")
				run.menu_answer = reply;
			else if (reply === "2") {
				run.ended = true;
				run.end_line = line;
			}
		} else {
			run.ok &&= forms[i] !== "text";
			run.valid = forms[i] !== "text";
			run.cases += question === "quantity";
		}
		run.question = next_question[question];
	}
}

// How well a batch read from one question fits the cells: without
// leaving a case half given at their end, with none left after the answer
// 2, ending with that answer, and starting rows with the direction or a
// case.
function batch_rank(run) {
	return [run.ended || run.question !== "quantity" ? 1 : 0, -run.cells_after_end, run.ended ? 1 : 0,
		run.aligned / Math.max(run.rows, 1)];
}

function compare_ranks(a, b) {
	const [x, y] = [batch_rank(a), batch_rank(b)];
	for (let i = 0; i < x.length; i++)
		if (x[i] !== y[i])
			return y[i] - x[i];
	return 0;
}

// The start of the table's own batch: a menu answer or a case, whichever
// fits the cells better; and, for each question the session may wait at,
// whether the cells read from there fit as well as that.
export function batch_fit(runs) {
	const whole = ["menu", "frequency"].map((start) => runs[start]).filter((run) => run.ok && run.cases > 0);
	whole.sort(compare_ranks);
	const best = whole[0];
	const fits = {};
	const valid = {};
	for (const [question, run] of Object.entries(runs)) {
		fits[question] = run.ok && (!best || compare_ranks(run, best) <= 0);
		valid[question] = run.valid;
	}
	return { start: best ? best.start : null, fits, valid };
}
