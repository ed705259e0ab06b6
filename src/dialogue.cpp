// SPDX-License-Identifier: MIT
// tarnvelk relates the relative displacement and the absolute acceleration
// of an undamped oscillator at a given natural frequency.
//
// Some things here look wrong and are not.  The normal end exits with
// status 1, not 0, and scripts rely on it.  Messages begin with a line break
// instead of ending with one, the first menu line and the displacement line
// get theirs from the text after them, and the odd runs of spaces keep
// columns aligned: the texts are exact, banner date and all.  The typed
// quantity is echoed back through the result format.  Any menu reply but 1
// means acceleration from displacement, and any answer but 2 means another
// case.  An unreadable reply is dropped and the question asked again; the
// end of the input ends the program as if the answer had been 2.  A read
// that fails is not the end of the input: the program stops right there,
// writing nothing more, and says so with status 2, as it does when
// output cannot be written, so that a script can tell a batch read to its
// end from one cut short.  Output is flushed only when the program is
// about to wait for input, and at the end.
#include "dialogue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <tarnvelk/oscillator_relations.h>

#include "console.h"
#include "dialogue_texts.h"
#include "platform.h"
#include "replies.h"
#include "result_format.h"

namespace tarnvelk {

namespace {

struct dialogue_state {
	std::int32_t analysis_choice;
	std::int32_t another_case;
	double natural_freq_hz;
	double omega_n;
	double omega_n_sq;
	double rel_disp_in;
	double abs_accel_g;
};

// The console's buffers and the scanner's scratch text, too big for a stack.
struct dialogue_io {
	console con;
	real_scan scratch;
};

constexpr std::string_view read_error = "tarnvelk: read error: ";
constexpr std::string_view write_error = "tarnvelk: write error: ";

bool ask_integer(dialogue_io &io, std::string_view question, std::int32_t &answer)
{
	for (;;) {
		console_put(io.con, question);
		reply r = read_integer(io.con, answer);
		if (r != reply::unreadable)
			return r == reply::read;
	}
}

bool ask_real(dialogue_io &io, std::string_view question, double &answer)
{
	for (;;) {
		console_put(io.con, question);
		reply r = read_real(io.con, io.scratch, answer);
		if (r != reply::unreadable)
			return r == reply::read;
	}
}

void put_result(console &con, double value)
{
	console_commit(con, format_result(value, console_reserve(con, result_field_max)));
}

bool run_case(dialogue_io &io, dialogue_state &st)
{
	if (!ask_real(io, ask_frequency, st.natural_freq_hz))
		return false;
	st.omega_n = angular_frequency(st.natural_freq_hz);
	st.omega_n_sq = omega_squared(st.omega_n);
	if (st.analysis_choice == 1) {
		if (!ask_real(io, ask_accel, st.abs_accel_g))
			return false;
		st.rel_disp_in = rel_disp_from_abs_accel(st.abs_accel_g, st.omega_n_sq);
		platform_note_case(st.natural_freq_hz, st.abs_accel_g, st.rel_disp_in, true);
	} else {
		if (!ask_real(io, ask_disp, st.rel_disp_in))
			return false;
		st.abs_accel_g = abs_accel_from_rel_disp(st.rel_disp_in, st.omega_n_sq);
		platform_note_case(st.natural_freq_hz, st.rel_disp_in, st.abs_accel_g, false);
	}
	console_put(io.con, disp_label);
	put_result(io.con, st.rel_disp_in);
	console_put(io.con, disp_unit);
	console_put(io.con, accel_label);
	put_result(io.con, st.abs_accel_g);
	console_put(io.con, accel_unit);
	return ask_integer(io, ask_another, st.another_case) && st.another_case != 2;
}

// One line on standard error, what failed and the C library's words for
// why, in one write; built in a fixed buffer, so that the program needs
// nothing of the C++ runtime.  (what is one of the constants above: a
// string_view made from a pointer at run time would make clang name the
// runtime's exception handling.)  If standard error fails too, the status
// is all that is left to say it.
int report_error(std::string_view what, int error_number)
{
	char line[256];
	std::size_t len = what.size(); // a short text of the program's own
	std::copy_n(what.data(), len, line);
	const char *reason = std::strerror(error_number);
	std::size_t reason_len = std::min(std::strlen(reason), sizeof line - 1 - len);
	std::copy_n(reason, reason_len, line + len);
	len += reason_len;
	line[len++] = '\n';
	platform_write(stderr_fd, line, len);
	return 2;
}

// Output is flushed before every read, so what the dialogue put after a
// failed read (at most the rest of a case and a question, as no reply
// comes after it) is still held back, and is dropped: the program is seen
// to stop right where the read failed, with no result from a reply that
// the failure may have cut short.
int finish(console &con)
{
	if (con.in_error != 0)
		return report_error(read_error, con.in_error);
	if (!console_flush(con))
		return report_error(write_error, con.out_error);
	return 1;
}

} // namespace

int run_dialogue(int in_fd, int out_fd)
{
	static dialogue_io io;
	dialogue_state st{};
	console_open(io.con, in_fd, out_fd);
	console_put(io.con, banner);
	if (ask_integer(io, menu, st.analysis_choice)) {
		platform_note_direction(st.analysis_choice == 1);
		while (run_case(io, st))
			;
	}
	return finish(io.con);
}

} // namespace tarnvelk
