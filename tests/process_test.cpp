// SPDX-License-Identifier: MIT
// The real program, driven the way other programs drive it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "output_grammar.h"
#include "printf_reference.h"

namespace {

using output_grammar::ask_accel;
using output_grammar::ask_another;
using output_grammar::ask_frequency;
const std::string opening = std::string(output_grammar::banner) + std::string(output_grammar::menu);

struct child {
	pid_t pid;
	int to_stdin;
	int from_stdout;
};

// Starts the program with its standard input and output on pipes; the
// program's ends may be non-blocking, as a parent that set them so would
// hand them down.
child start_program(bool non_blocking = false)
{
	int in[2];
	int out[2];
	if (pipe(in) != 0 || pipe(out) != 0)
		return {-1, -1, -1};
	if (non_blocking && (fcntl(in[0], F_SETFL, O_NONBLOCK) != 0 ||
	                     fcntl(out[1], F_SETFL, O_NONBLOCK) != 0))
		return {-1, -1, -1};
	pid_t pid = fork();
	if (pid == 0) {
		dup2(in[0], STDIN_FILENO);
		dup2(out[1], STDOUT_FILENO);
		close(in[0]);
		close(in[1]);
		close(out[0]);
		close(out[1]);
		execl(TARNVELK_EXE, TARNVELK_EXE, static_cast<char *>(nullptr));
		_exit(127);
	}
	close(in[0]);
	close(out[1]);
	return {pid, in[1], out[0]};
}

// Reads until the output so far ends with the prompt, or gives up after a
// few seconds without output, as a person at the console would.
bool await_prompt(const child &c, std::string &seen, std::string_view prompt)
{
	while (!seen.ends_with(prompt)) {
		pollfd pfd{c.from_stdout, POLLIN, 0};
		if (poll(&pfd, 1, 5000) != 1)
			return false;
		char buf[4096];
		ssize_t n = read(c.from_stdout, buf, sizeof buf);
		if (n <= 0)
			return false;
		seen.append(buf, static_cast<std::size_t>(n));
	}
	return true;
}

// Waits until the program sleeps in a read of its standard input, or in a
// poll, which it does only once it has taken every byte written to it so
// far and must wait for more; false if it ends instead, or has not got
// there after ten seconds.  /proc shows a sleeping program's system call,
// and "running" for one that is running or about to.
bool await_blocked_reading(pid_t pid)
{
	const std::string proc = "/proc/" + std::to_string(pid);
	for (int tries = 0; tries < 10000; tries++) {
		std::ifstream syscall_file(proc + "/syscall");
		std::string number;
		std::string first_argument;
		syscall_file >> number >> first_argument;
		std::ifstream stat_file(proc + "/stat");
		std::string stat;
		std::getline(stat_file, stat);
		std::size_t after_name = stat.rfind(") ");
		if (after_name == std::string::npos || stat[after_name + 2] == 'Z')
			return false;
		bool sleeping = stat[after_name + 2] == 'S';
		bool reading = number == std::to_string(SYS_read) && first_argument == "0x0";
#ifdef SYS_poll
		reading = reading || number == std::to_string(SYS_poll);
#endif
		reading = reading || number == std::to_string(SYS_ppoll);
		if (sleeping && reading)
			return true;
		usleep(1000);
	}
	return false;
}

// The exit status as a shell reports it: 128 plus the signal for a kill.
int exit_code(int status)
{
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int wait_status(pid_t pid)
{
	int status = 0;
	waitpid(pid, &status, 0);
	return exit_code(status);
}

TEST(program, shows_each_prompt_before_waiting_for_its_reply)
{
	struct step {
		std::string_view prompt;
		std::string_view reply;
	};
	const step steps[] = {
		{opening, "1\n"},
		{ask_frequency, "10\n"},
		{ask_accel, "1\n"},
		{ask_another, "1\n"},
		{ask_frequency, "500"},
		{ask_frequency, "\n"},
		{ask_accel, "1 "},
		{ask_another, "2\n"},
	};
	child c = start_program();
	ASSERT_GT(c.pid, 0);
	std::string seen;
	for (const step &s : steps) {
		ASSERT_TRUE(await_prompt(c, seen, s.prompt))
			<< "no prompt \"" << s.prompt << "\" after:\n" << seen;
		ASSERT_EQ(write(c.to_stdin, s.reply.data(), s.reply.size()),
		          static_cast<ssize_t>(s.reply.size()));
	}
	close(c.to_stdin);
	char buf[256];
	for (ssize_t n; (n = read(c.from_stdout, buf, sizeof buf)) > 0;)
		seen.append(buf, static_cast<std::size_t>(n));
	close(c.from_stdout);
	EXPECT_EQ(wait_status(c.pid), 1);
	EXPECT_EQ(seen, std::string(opening) + std::string(ask_frequency) +
	                    std::string(ask_accel) +
	                    printf_results(0.09777494221485594944, 1) +
	                    std::string(ask_another) + std::string(ask_frequency) +
	                    std::string(ask_accel) +
	                    // 1 G at 500 Hz: 0.0977749 inch / 2500.
	                    printf_results(3.910997688594238e-05, 1) +
	                    std::string(ask_another));
}

struct shell_result {
	int status;
	std::string output;
};

shell_result run_shell(const std::string &command)
{
	std::string line = "timeout 20 sh -c '" + command + "' 2>&1";
	FILE *p = popen(line.c_str(), "r");
	shell_result r{-1, ""};
	if (p == nullptr)
		return r;
	char buf[256];
	for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
		r.output.append(buf, n);
	int status = pclose(p);
	r.status = exit_code(status);
	return r;
}

// The program's path for the shell, which may hold a space.
std::string quoted_exe()
{
	return std::string("\"") + TARNVELK_EXE + "\"";
}

TEST(program, reports_input_that_cannot_be_read_and_output_that_cannot_be_written)
{
	// Reading a directory fails with EISDIR, and a closed descriptor with
	// EBADF.  What was written before a failed read stays, and the line on
	// standard error comes after it.
	const std::string exe = quoted_exe();
	struct row {
		std::string command;
		std::string output; // standard output and standard error
	};
	const row rows[] = {
		{exe + " </", opening + "tarnvelk: read error: Is a directory\n"},
		{exe + " <&-", opening + "tarnvelk: read error: Bad file descriptor\n"},
		{"echo 1 10 1 2 | " + exe + " >/dev/full",
		 "tarnvelk: write error: No space left on device\n"},
		{"yes 1 | " + exe + " >/dev/full",
		 "tarnvelk: write error: No space left on device\n"},
		{exe + " </dev/null >&-", "tarnvelk: write error: Bad file descriptor\n"},
		{"yes 1 | " + exe + " >&-", "tarnvelk: write error: Bad file descriptor\n"},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.command);
		shell_result got = run_shell(r.command);
		EXPECT_EQ(got.status, 2);
		EXPECT_EQ(got.output, r.output);
	}
}

TEST(program, ends_quietly_when_its_reader_goes_away)
{
	const std::string exe = quoted_exe();
	shell_result got = run_shell("yes 1 | " + exe + " | head -c 100 | wc -c");
	EXPECT_EQ(got.status, 0);
	EXPECT_EQ(got.output, "100\n");
}

bool write_all(int fd, std::string_view text)
{
	while (!text.empty()) {
		ssize_t n = write(fd, text.data(), text.size());
		if (n <= 0)
			return false;
		text.remove_prefix(static_cast<std::size_t>(n));
	}
	return true;
}

bool write_repeated(int fd, std::string_view prefix, std::string_view unit,
                    std::size_t total, std::string_view suffix)
{
	std::string chunk;
	while (chunk.size() < 65536)
		chunk += unit;
	if (!write_all(fd, prefix))
		return false;
	for (std::size_t done = 0; done < total; done += chunk.size())
		if (!write_all(fd, std::string_view(chunk).substr(0, std::min(chunk.size(), total - done))))
			return false;
	return write_all(fd, suffix);
}

// What came out of a run, judged as it streams past: the number of result
// lines and the last bytes.
struct output_summary {
	std::size_t bytes = 0;
	std::size_t results = 0;
	std::string tail;

	void take(std::string_view chunk)
	{
		constexpr std::string_view result_line = output_grammar::accel_label;
		constexpr std::size_t kept = 512;
		std::string seen = tail.substr(tail.size() - std::min(tail.size(), result_line.size() - 1));
		seen += chunk;
		for (std::size_t at = seen.find(result_line); at != std::string::npos;
		     at = seen.find(result_line, at + 1))
			results++;
		bytes += chunk.size();
		tail += chunk;
		if (tail.size() > kept)
			tail.erase(0, tail.size() - kept);
	}
};

struct fed_run {
	int status;
	long peak_rss_kib;
	bool fed_whole; // every byte of the feed went into the program's input
	output_summary output;
};

// Runs the program with feed writing its input, while this thread reads
// its output through a pipe, slowly when pause_us is not zero.
fed_run run_fed(const std::function<bool(int)> &feed, int pause_us = 0, bool non_blocking = false)
{
	child c = start_program(non_blocking);
	if (c.pid <= 0)
		return {-1, 0, false, {}};
	signal(SIGPIPE, SIG_IGN);
	bool fed = false;
	std::thread feeder([&] {
		fed = feed(c.to_stdin);
		close(c.to_stdin);
	});
	fed_run r{-1, 0, false, {}};
	std::vector<char> buf(65536);
	for (ssize_t n; (n = read(c.from_stdout, buf.data(), pause_us ? 4096 : buf.size())) > 0;) {
		r.output.take({buf.data(), static_cast<std::size_t>(n)});
		if (pause_us)
			usleep(static_cast<useconds_t>(pause_us));
	}
	close(c.from_stdout);
	feeder.join();
	int status = 0;
	rusage usage{};
	wait4(c.pid, &status, 0, &usage);
	r.status = exit_code(status);
	r.peak_rss_kib = usage.ru_maxrss;
	r.fed_whole = fed;
	return r;
}

// A sanitizer's shadow memory and allocator would be measured with the
// program, so its memory is judged only in a plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool measures_memory = false;
#elif defined(__has_feature)
constexpr bool measures_memory = !__has_feature(address_sanitizer);
#else
constexpr bool measures_memory = true;
#endif

// 1 G at 10 Hz is 0.0977749 inch, and 1 inch at 10 Hz is 10.2276 G.
const std::string disp_result =
	printf_results(0.09777494221485594944, 1) + std::string(ask_another);
const std::string accel_result =
	printf_results(1, 10.22756932755373950) + std::string(ask_another);

TEST(program, hostile_input_is_read_to_its_end_in_bounded_memory)
{
	constexpr std::size_t hundred_mb = 100 * 1000 * 1000;
	struct row {
		const char *what;
		std::string_view prefix, unit;
		std::size_t total;
		std::string_view suffix;
		std::size_t results;
		std::string ending;
	};
	const row rows[] = {
		{"a 100 MB word at the menu", "", "a", hundred_mb, " 1 10 1 2", 1, disp_result},
		{"a 100 MB run of digits at the menu", "", "7", hundred_mb, " 10 1 2", 1, accel_result},
		{"a 100 MB run of digits as a real", "1 ", "9", hundred_mb, " 10 1 2", 1,
		 std::string(ask_frequency) + std::string(ask_frequency) + std::string(ask_accel) +
			 disp_result},
		{"100 MB of white space", "", " \n\t", hundred_mb, "2 10 1 2", 1, accel_result},
		{"100 MB of NUL bytes", "", std::string_view("\0", 1), hundred_mb, "", 0,
		 opening + std::string(output_grammar::menu)},
		{"a million cases and one", "1\n", "10\n1\n1\n", 7000000, "10 1 2\n", 1000001, disp_result},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.what);
		fed_run got = run_fed([&](int fd) {
			return write_repeated(fd, r.prefix, r.unit, r.total, r.suffix);
		});
		EXPECT_EQ(got.status, 1);
		EXPECT_TRUE(got.fed_whole) << "the program stopped reading early";
		EXPECT_EQ(got.output.results, r.results);
		EXPECT_TRUE(got.output.tail.ends_with(r.ending)) << "ends with:\n" << got.output.tail;
		if (measures_memory) {
			EXPECT_LT(got.peak_rss_kib, 16 * 1024);
		}
	}
}

TEST(program, waits_on_non_blocking_pipes_and_loses_no_output)
{
	// Input arrives in pieces slower than the program reads, and output is
	// drained slower than the program writes, so its reads find nothing
	// and its writes are cut short or refused until there is room.
	constexpr std::size_t cases = 5000;
	fed_run got = run_fed(
		[](int fd) {
			std::string input = "2\n";
			for (std::size_t i = 1; i < cases; i++)
				input += "10 1 1\n";
			input += "10 1 2\n";
			for (std::size_t at = 0; at < input.size(); at += 1000) {
				if (!write_all(fd, std::string_view(input).substr(at, 1000)))
					return false;
				usleep(100);
			}
			return true;
		},
		200, true);
	EXPECT_EQ(got.status, 1);
	EXPECT_TRUE(got.fed_whole);
	EXPECT_EQ(got.output.results, cases);
	EXPECT_EQ(got.output.bytes, opening.size() + cases * (ask_frequency.size() +
	                                                      output_grammar::ask_disp.size() +
	                                                      accel_result.size()));
	EXPECT_TRUE(got.output.tail.ends_with(accel_result)) << got.output.tail;
}

// Feeds the program its input in pieces, each once the program has taken
// the last and waits for more; gives its output, exit status and the
// processor time it used.
struct paced_run {
	int status = -1;
	std::string output;
	double cpu_seconds = 0.0;
	std::string stalled_after; // the output when the program did not wait
};

paced_run run_paced(const std::vector<std::string> &pieces, bool non_blocking)
{
	paced_run r;
	child c = start_program(non_blocking);
	if (c.pid <= 0)
		return r;
	signal(SIGPIPE, SIG_IGN);
	for (const std::string &piece : pieces) {
		if (!await_blocked_reading(c.pid)) {
			r.stalled_after = "before \"" + piece + "\"";
			break;
		}
		write_all(c.to_stdin, piece);
	}
	close(c.to_stdin);
	char buf[4096];
	for (ssize_t n; (n = read(c.from_stdout, buf, sizeof buf)) > 0;)
		r.output.append(buf, static_cast<std::size_t>(n));
	close(c.from_stdout);
	int status = 0;
	rusage usage{};
	wait4(c.pid, &status, 0, &usage);
	r.status = exit_code(status);
	r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
	                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
	return r;
}

TEST(program, waits_for_each_piece_of_a_slow_input_asleep)
{
	// The pieces cut the replies where a typist might pause: between the
	// digits of an exponent, too.  1e1 G at 10 Hz is 0.977749 inch.
	const std::vector<std::string> pieces = {"1", "\n", "10", " 1e", "1", "\n2", "\n"};
	const std::string expected = opening + std::string(ask_frequency) + std::string(ask_accel) +
	                             printf_results(0.9777494221485594944, 10) +
	                             std::string(ask_another);
	for (bool non_blocking : {false, true}) {
		SCOPED_TRACE(non_blocking ? "non-blocking standard input" : "blocking standard input");
		paced_run got = run_paced(pieces, non_blocking);
		EXPECT_EQ(got.stalled_after, "") << "the program was never seen waiting for input; "
		                                    "it had written:\n"
		                                 << got.output;
		EXPECT_EQ(got.status, 1);
		EXPECT_EQ(got.output, expected);
		// Asleep while it waits, the program uses next to no processor
		// time; spinning, it would use all of it.
		EXPECT_LT(got.cpu_seconds, 0.25);
	}
}

TEST(program, replies_do_not_change_when_split_into_single_bytes)
{
	const std::string input = "2\n1.5e1\n0.125\n1\n-0x1p-2\n1e3\n7\n 12abc 40 0.5 2\n";
	std::vector<std::string> bytes;
	for (char c : input)
		bytes.emplace_back(1, c);
	paced_run whole = run_paced({input}, false);
	EXPECT_EQ(whole.status, 1);
	// 0.125 inch at 15 Hz is 2.8765 G.
	EXPECT_NE(whole.output.find(printf_results(0.125, 2.8765038733744883)), std::string::npos)
		<< whole.output;
	paced_run split = run_paced(bytes, false);
	EXPECT_EQ(split.stalled_after, "");
	EXPECT_EQ(split.status, 1);
	EXPECT_EQ(split.output, whole.output);
}

} // namespace
