// SPDX-License-Identifier: MIT
// The whole dialogue over a scripted operating system: replies cut by read
// boundaries anywhere, the end of the input at each place it can come, the
// number of system calls for a batch, and a failure or a short count
// injected into every read and every write in turn.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console.h"
#include "output_grammar.h"
#include "platform.h"
#include "printf_reference.h"
#include "scripted_platform.h"

namespace {

using output_grammar::ask_accel;
using output_grammar::ask_another;
using output_grammar::ask_disp;
using output_grammar::ask_frequency;

const std::string opening = std::string(output_grammar::banner) + std::string(output_grammar::menu);

scripted::run run_with(std::string_view input, std::vector<std::size_t> cuts = {},
                       scripted::fault inject = {})
{
	scripted::run r;
	r.input = input;
	r.cuts = std::move(cuts);
	r.inject = inject;
	scripted::run_dialogue(r);
	return r;
}

// Where a reply may be cut: everywhere in a short input; in a long one,
// near its ends, near the console's buffer size, and at a stride between.
std::vector<std::size_t> cut_positions(std::size_t n)
{
	std::vector<std::size_t> at;
	for (std::size_t i = 1; i < n; i++) {
		bool near_end = i < 40 || n - i < 40;
		bool near_buffer = i + 8 > 65536 && i < 65536 + 8;
		if (n <= 400 || near_end || near_buffer || i % 4093 == 0)
			at.push_back(i);
	}
	return at;
}

TEST(dialogue, replies_cut_by_a_read_boundary_read_as_if_whole)
{
	const std::string zeros(70000, '0');
	const std::string inputs[] = {
		"1\n10\n1e10\n2\n",
		"2\n10\n-1.5e-3\n1\n1E+2\n.5\n3\n-10 +0.125e1 2",
		"1 0x1.8p3 0X.8P-1 1 0x10 0xAp0 0 -0x.cp+2 1e-2 2\n",
		"2\ninf -Infinity 1 nan nan(abc_1) 1 -nan INF 1 +inFINity -NaN() 2\n",
		"+1\n-10\n+.5e+1\n-2\n1. -0 2",
		"-7\n1e+ 1.5e 2 12abc 40 0.5 2\n",
		"2147483648 10 1 -2147483649 10 1 99999999999 1 1.5 2",
		"1 123456789012345678901234 1.7976931348623157e308 1 2.2250738585072014e-308 4.9e-324 2",
		"1\n0.000000000000000000000000000001e30 12345678901234567890e-19 2\n",
		"1\n10\n1" + zeros + "\n1 2\n",
		"1" + zeros + " 10 1" + zeros + "e-70000 2\n",
	};
	for (const std::string &input : inputs) {
		SCOPED_TRACE("input \"" + input.substr(0, 80) + "\"");
		scripted::run whole = run_with(input);
		EXPECT_EQ(whole.status, 1);
		for (std::size_t at : cut_positions(input.size())) {
			scripted::run cut = run_with(input, {at});
			ASSERT_EQ(cut.output, whole.output) << "cut after " << at << " bytes";
			ASSERT_EQ(cut.status, 1);
		}
		if (input.size() <= 400) {
			EXPECT_EQ(run_with(input, scripted::cuts_every(input.size(), {1})).output,
			          whole.output)
				<< "one byte a read";
		}
	}
	// 1e10 G at 10 Hz is 1e10 times 0.0977749 inch.
	EXPECT_NE(run_with(inputs[0], {8}).output.find(printf_results(977749422.1485594944, 1e10)),
	          std::string::npos);
}

TEST(dialogue, the_end_of_the_input_wherever_it_comes)
{
	// 1 G at 10 Hz is 0.0977749 inch, and 1 inch at 10 Hz 10.2276 G.
	const std::string disp_result = printf_results(0.09777494221485594944, 1);
	const std::string accel_result = printf_results(1, 10.22756932755373950);
	const std::string f(ask_frequency);
	const std::string a(ask_accel);
	const std::string d(ask_disp);
	const std::string another(ask_another);
	struct row {
		std::string input;
		std::string output;
	};
	const row rows[] = {
		{"", opening},
		{"x", opening + std::string(output_grammar::menu)},
		{"1", opening + f},
		{"1\n", opening + f},
		{"1 10", opening + f + a},
		{"2 10 1e+", opening + f + d},
		{"2 10 1 ", opening + f + d + accel_result + another},
		{"1 10 1 1", opening + f + a + disp_result + another + f},
		// An overlong real is dropped and asked for again, even when the
		// input ends right after it.
		{"1\n10\n1" + std::string(70000, '0'), opening + f + a + a},
		{"1\n" + std::string(70000, '7'), opening + f + f},
	};
	for (const row &r : rows) {
		SCOPED_TRACE("input \"" + r.input.substr(0, 40) + "\"");
		scripted::run got = run_with(r.input);
		EXPECT_EQ(got.status, 1);
		EXPECT_EQ(got.output, r.output);
		EXPECT_EQ(got.errors, "");
	}
}

// A text as UTF-16 writes it, each character one code unit.
std::string utf16(std::string_view text, bool little_endian)
{
	std::string units;
	for (char c : text) {
		units += little_endian ? c : '\0';
		units += little_endian ? '\0' : c;
	}
	return units;
}

std::string with_line_ends(std::string_view text, std::string_view line_end)
{
	std::string s;
	for (char c : text)
		s += c == '\n' ? std::string(line_end) : std::string(1, c);
	return s;
}

// The input, read whole, cut once anywhere and one byte a read, gives the
// output of the plain text that it must read as.
void expect_as_plain(const std::string &input, const std::string &plain)
{
	const scripted::run expected = run_with(plain);
	std::vector<std::vector<std::size_t>> cut_ways = {{}, scripted::cuts_every(input.size(), {1})};
	for (std::size_t at = 1; at < input.size(); at++)
		cut_ways.push_back({at});
	for (const std::vector<std::size_t> &cuts : cut_ways) {
		scripted::run got = run_with(input, cuts);
		ASSERT_EQ(got.output, expected.output)
			<< (cuts.empty()     ? std::string("read whole")
			    : cuts.size() > 1 ? std::string("one byte a read")
			                      : "cut after " + std::to_string(cuts[0]) + " bytes");
		ASSERT_EQ(got.status, 1);
		ASSERT_EQ(got.errors, "");
	}
}

TEST(dialogue, a_batch_as_windows_tools_write_it_reads_as_the_plain_batch)
{
	// 0.1 inch at 10 Hz is 1.023 G, and 0.01 inch at 100 Hz 10.23 G.
	const std::string plain = "2\n10 0.1 1\n100 0.01 2\n";
	const std::string plain_output = run_with(plain).output;
	EXPECT_NE(plain_output.find(printf_results(0.1, 1.022756932755373950)), std::string::npos);
	EXPECT_NE(plain_output.find(printf_results(0.01, 10.22756932755373950)), std::string::npos);
	// Notepad's UTF-8 with a mark, UTF-16 little-endian as PowerShell 5's >
	// writes it, and Notepad's UTF-16 big-endian; with both line ends.
	for (std::string_view line_end : {"\r\n", "\n"}) {
		const std::string text = with_line_ends(plain, line_end);
		const std::pair<const char *, std::string> files[] = {
			{"UTF-8", "\xEF\xBB\xBF" + text},
			{"UTF-16 LE", "\xFF\xFE" + utf16(text, true)},
			{"UTF-16 BE", "\xFE\xFF" + utf16(text, false)},
		};
		for (const auto &[name, file] : files) {
			SCOPED_TRACE(testing::Message() << name << (line_end.size() == 2 ? ", CR LF" : ", LF"));
			expect_as_plain(file, plain);
		}
	}
}

TEST(dialogue, a_mark_only_at_the_very_start_and_stray_bytes_read_as_text)
{
	const std::string le = "\xFF\xFE";
	const std::string be = "\xFE\xFF";
	struct row {
		const char *what;
		std::string input;
		std::string plain; // what it must read as
	};
	const row rows[] = {
		{"only a UTF-8 mark", "\xEF\xBB\xBF", ""},
		{"only a UTF-16 LE mark", le, ""},
		{"only a UTF-16 BE mark", be, ""},
		{"a UTF-8 mark in the middle", "2\n\xEF\xBB\xBF" "10 0.1 1 100 0.01 2\n",
		 "2\nx10 0.1 1 100 0.01 2\n"},
		{"a UTF-8 mark after another", "\xEF\xBB\xBF\xEF\xBB\xBF" "2 10 0.1 2", "x2 10 0.1 2"},
		{"a UTF-16 mark in plain text", "2\n" + le + "10 0.1 2", "2\nxx10 0.1 2"},
		{"a UTF-16 mark in UTF-16", le + utf16("2\n", true) + le + utf16("10 0.1 2", true),
		 "2\nx10 0.1 2"},
		{"a UTF-16 BE mark in UTF-16 LE", le + utf16("2 ", true) + be + utf16("10 0.1 2", true),
		 "2 x10 0.1 2"},
		{"a lone FF", "\xFF", "x"},
		{"a lone FE", "\xFE\n2 10 0.1 2", "x\n2 10 0.1 2"},
		{"the first two bytes of a UTF-8 mark", "\xEF\xBB" "2 10 0.1 2", "x2 10 0.1 2"},
		{"FF FF", "\xFF\xFF" "2 10 0.1 2", "x2 10 0.1 2"},
		// An odd byte at the end is half a code unit, no character: as
		// '1' it would ask for another case.
		{"UTF-16 LE with an odd byte count", le + utf16("2\n10 0.1 ", true) + "1", "2\n10 0.1 "},
		{"UTF-16 BE with an odd byte count", be + utf16("2\n10 0.1 ", false) + "1", "2\n10 0.1 "},
		// Characters beyond ASCII make a reply unreadable, even those
		// with a digit for a byte: U+0131, U+3100 and U+00E9.
		{"UTF-16 LE beyond ASCII", le + utf16("2\n", true) + "\x31\x01" + utf16(" ", true) +
		 std::string("\0\x31", 2) + utf16(" ", true) + std::string("\xE9\0", 2) +
		 utf16(" 10 0.1 2", true), "2\nx x x 10 0.1 2"},
		{"UTF-16 BE beyond ASCII", be + utf16("2\n", false) + "\x01\x31" + utf16(" ", false) +
		 std::string("\x31\0", 2) + utf16(" ", false) + std::string("\0\xE9", 2) +
		 utf16(" 10 0.1 2", false), "2\nx x x 10 0.1 2"},
		{"UTF-16 beyond ASCII after a number",
		 le + utf16("2\n10", true) + "\x31\x01" + utf16(" 0.1 2", true), "2\n10x 0.1 2"},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.what);
		expect_as_plain(r.input, r.plain);
	}
}

std::string batch(std::size_t cases)
{
	std::string input = "1\n";
	for (std::size_t i = 1; i < cases; i++)
		input += "10\n1\n1\n";
	return input + "10\n1\n2\n";
}

TEST(dialogue, a_batch_costs_one_read_and_about_one_write_per_buffer)
{
	struct row {
		std::size_t cases, reads, writes;
	};
	// Each case writes its three questions and two result lines, 150 bytes
	// as the texts stand, after the opening's 197, and reads 7 bytes.  So
	// 1,000 cases read 7,002 bytes at once, and write the opening before
	// that read, then two full 64 KiB buffers and the rest of 150,197
	// bytes.  20,000 cases read 140,002 bytes in three, and write 3,000,197
	// bytes: what is there before each read, which the user must see, and
	// otherwise only full buffers, with the rest at the end.
	const std::size_t case_bytes = ask_frequency.size() + ask_accel.size() +
	                               printf_results(0.09777494221485594944, 1).size() +
	                               ask_another.size();
	const row rows[] = {{1000, 1, 4}, {20000, 3, 48}};
	for (const row &r : rows) {
		SCOPED_TRACE(testing::Message() << r.cases << " cases");
		const std::string input = batch(r.cases);
		scripted::run got = run_with(input);
		EXPECT_EQ(got.status, 1);
		EXPECT_EQ(got.output.size(), opening.size() + r.cases * case_bytes);
		EXPECT_EQ(got.reads, r.reads);
		EXPECT_EQ(got.writes, r.writes);
		EXPECT_EQ(got.polls, 0U);
	}
}

// Runs a batch once undisturbed, and then once for each fault: the Nth read
// or write failing with each errno, or coming back short by each count, for
// every N the run reaches.  Counts the faults injected.
void inject_every_fault(std::string_view input, const std::vector<std::size_t> &cuts,
                        bool every_short_count, std::size_t &injected)
{
	struct failure {
		int error;
		const char *text;
	};
	const failure failures[] = {
		{EINTR, nullptr},
		{EAGAIN, nullptr},
		{EIO, "Input/output error"},
		{EPIPE, "Broken pipe"},
		{ENOSPC, "No space left on device"},
	};
	const scripted::run whole = run_with(input, cuts);
	EXPECT_EQ(whole.status, 1);
	for (scripted::call on : {scripted::call::read, scripted::call::write}) {
		const bool reading = on == scripted::call::read;
		const std::vector<std::size_t> &sizes = reading ? whole.read_sizes : whole.write_sizes;
		for (std::size_t nth = 1;; nth++) {
			std::vector<scripted::fault> faults;
			for (const failure &f : failures)
				faults.push_back({on, nth, f.error, 0});
			// Short by every count, up to the whole: a read that gives
			// nothing is the end of the input, a write that takes nothing
			// has failed.
			std::size_t size = nth <= sizes.size() ? sizes[nth - 1] : 0;
			for (std::size_t k = 1; k <= size; k++)
				if (every_short_count || k <= 2 || k == size / 2 || k + 1 >= size)
					faults.push_back({on, nth, 0, k});
			bool reached = false;
			for (const scripted::fault &fault : faults) {
				testing::Message what;
				what << (reading ? "read " : "write ") << nth << ": ";
				if (fault.error != 0)
					what << std::strerror(fault.error);
				else
					what << "short by " << fault.short_by;
				SCOPED_TRACE(what);
				scripted::run got = run_with(input, cuts, fault);
				if (!got.injected)
					continue;
				reached = true;
				injected++;
				EXPECT_FALSE(got.runaway);
				const bool nothing_moved = fault.error == 0 && fault.short_by == size;
				const char *text = nothing_moved ? "Input/output error" : nullptr;
				for (const failure &f : failures)
					if (fault.error != 0 && f.error == fault.error)
						text = f.text;
				if (text == nullptr) {
					// Retried: as if nothing had happened.
					ASSERT_EQ(got.status, 1);
					ASSERT_EQ(got.output, whole.output);
					ASSERT_EQ(got.errors, "");
				} else if (reading && nothing_moved) {
					// A read that gives nothing: the end of the input,
					// right there.
					scripted::run cut_short = run_with(input.substr(0, got.taken), cuts);
					ASSERT_EQ(got.status, 1);
					ASSERT_EQ(got.output, cut_short.output);
					ASSERT_EQ(got.errors, "");
				} else {
					// Reported at once, with what went out before it kept
					// and nothing written after it: no result from a reply
					// that a failed read cut off, no question asked again.
					ASSERT_EQ(got.status, 2);
					ASSERT_EQ(got.output, whole.output.substr(0, got.written));
					ASSERT_EQ(got.writes_after_failure, 0U);
					ASSERT_EQ(got.errors, std::string("tarnvelk: ") + (reading ? "read" : "write") +
					                          " error: " + text + "\n");
				}
			}
			if (!reached)
				break;
		}
	}
}

TEST(console, puts_a_text_longer_than_its_buffer_whole_and_in_order)
{
	std::string longer(3 * tarnvelk::console_buffer_size + 5, '\0');
	for (std::size_t i = 0; i < longer.size(); i++)
		longer[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
	auto con = std::make_unique<tarnvelk::console>();
	scripted::run r;
	scripted::run_under(r, [&] {
		tarnvelk::console_open(*con, tarnvelk::stdin_fd, tarnvelk::stdout_fd);
		tarnvelk::console_put(*con, "first ");
		tarnvelk::console_put(*con, longer);
		tarnvelk::console_put(*con, " last");
		return tarnvelk::console_flush(*con) ? 0 : 1;
	});
	EXPECT_EQ(r.status, 0);
	EXPECT_TRUE(r.output == "first " + longer + " last") << r.output.size() << " bytes";
	// What was held back, then the long text in one write, then the rest.
	EXPECT_EQ(r.writes, 3U);
}

// What fits the output buffer and what does not, on purpose rather than
// where a batch's bytes happen to fall: a text or a result field a byte
// longer than the room left goes out after what the buffer holds, and once
// a write has failed, nothing more is written.
TEST(console, what_does_not_fit_the_room_left_goes_out_after_the_buffer)
{
	const std::string field(32, '#');
	struct row {
		const char *what;
		std::size_t room; // what the buffer has left
		bool field;       // reserve and commit, or put
		scripted::fault inject;
	};
	const row rows[] = {
		{"a text one byte too long", 9, false, {}},
		{"a field one byte too long", 31, true, {}},
		{"a text, the write failing", 9, false, {scripted::call::write, 1, EIO, 0}},
		{"a field, the write failing", 31, true, {scripted::call::write, 1, EIO, 0}},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.what);
		const std::string before(tarnvelk::console_buffer_size - r.room, '.');
		const std::string after = r.field ? field : std::string(r.room + 1, '+');
		auto con = std::make_unique<tarnvelk::console>();
		scripted::run got;
		got.inject = r.inject;
		scripted::run_under(got, [&] {
			tarnvelk::console_open(*con, tarnvelk::stdin_fd, tarnvelk::stdout_fd);
			tarnvelk::console_put(*con, before);
			if (r.field) {
				char *room = tarnvelk::console_reserve(*con, after.size());
				after.copy(room, after.size());
				tarnvelk::console_commit(*con, after.size());
			} else {
				tarnvelk::console_put(*con, after);
			}
			return tarnvelk::console_flush(*con) ? 0 : 1;
		});
		if (r.inject.error == 0) {
			EXPECT_EQ(got.status, 0);
			EXPECT_TRUE(got.output == before + after) << got.output.size() << " bytes";
			EXPECT_EQ(got.write_sizes, (std::vector<std::size_t>{before.size(), after.size()}));
		} else {
			EXPECT_EQ(got.status, 1);
			EXPECT_EQ(got.output, "");
			EXPECT_EQ(got.writes, 1U);
		}
	}
}

TEST(dialogue, every_failed_or_short_read_and_write_ends_as_promised)
{
	// A few cases typed a few bytes at a time, so that there are many reads
	// and many writes, each short count tried.
	const std::string small = "1\n10 1 1\n500 1 0\n0 -2e1 3\n7 x 1 1\n1e1 0x1p-3 2\n";
	std::size_t injected = 0;
	inject_every_fault(small, scripted::cuts_every(small.size(), {5, 3, 9}), true, injected);
	// The same as PowerShell writes it, in pieces that cut its mark and its
	// code units.
	const std::string utf16_small = "\xFF\xFE" + utf16(with_line_ends(small, "\r\n"), true);
	inject_every_fault(utf16_small, scripted::cuts_every(utf16_small.size(), {1, 6, 3}), true,
	                   injected);
	// A batch that fills the buffers both ways, piped in whole.
	std::size_t more = 0;
	inject_every_fault(batch(3000), {}, false, more);
	std::printf("[          ] %zu and %zu faults injected\n", injected, more);
}

} // namespace
