// SPDX-License-Identifier: MIT
// The platform layer in a web page, which stands in for a terminal in line
// mode: standard input is the lines the page hands over, given to the
// program one line per read, and standard output is collected in memory
// for the page to show.  A read with no line waiting suspends the program
// (the page's wait function, through Asyncify) until the page hands over
// more; a paste of many lines is read in one go, without suspending.  Each
// read that starts a line notes how much output came before it, so that
// the page can show that line where a terminal would have echoed it: after
// the question it answers.  The input never ends: the page has no Ctrl+D.
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

// The page's side, in web/page_library.js: returns once the page has
// handed over more input.
extern "C" void tarnvelk_page_wait();

namespace tarnvelk {

namespace {

struct web_streams {
	std::vector<char> input;
	std::size_t input_pos;
	bool at_line_start;
	std::vector<char> output;
	// For each line begun, the output size when its first byte was read.
	std::vector<std::size_t> line_marks;
};

web_streams streams;

} // namespace

// Each run of the dialogue is a new session: what an earlier one left
// unread or unshown is dropped.
void platform_setup_streams()
{
	streams.input.clear();
	streams.input_pos = 0;
	streams.at_line_start = true;
	streams.output.clear();
	streams.line_marks.clear();
}

// A read never fails, and the input never ends.
read_result platform_read(int fd, char *buf, std::size_t size)
{
	if (fd != stdin_fd)
		return {0, EBADF};
	while (streams.input_pos == streams.input.size())
		tarnvelk_page_wait();
	if (streams.at_line_start)
		streams.line_marks.push_back(streams.output.size());
	const char *from = streams.input.data() + streams.input_pos;
	std::size_t n = std::min(size, streams.input.size() - streams.input_pos);
	if (const void *line_end = std::memchr(from, '\n', n))
		n = static_cast<std::size_t>(static_cast<const char *>(line_end) - from) + 1;
	std::memcpy(buf, from, n);
	streams.input_pos += n;
	streams.at_line_start = buf[n - 1] == '\n';
	return {n, 0};
}

// The page has no standard error: the dialogue writes there only when
// standard output fails, which memory does not.
int platform_write(int fd, const char *p, std::size_t n)
{
	if (fd != stdout_fd)
		return EBADF;
	streams.output.insert(streams.output.end(), p, p + n);
	return 0;
}

} // namespace tarnvelk

// What the page calls, by these names, while the dialogue waits in
// tarnvelk_page_wait() or after it has ended.
extern "C" {

// Room for n more input bytes, whole lines, which the page then fills.
// Only read input is dropped, so what the page hands over while the
// dialogue is still reading is queued after the rest.
char *tarnvelk_input(std::size_t n)
{
	using tarnvelk::streams;
	streams.input.erase(streams.input.begin(),
		streams.input.begin() + static_cast<std::ptrdiff_t>(streams.input_pos));
	streams.input_pos = 0;
	streams.input.resize(streams.input.size() + n);
	return streams.input.data() + streams.input.size() - n;
}

// The output since the page last took it, and where in it each line read
// since then began.
const char *tarnvelk_output()
{
	return tarnvelk::streams.output.data();
}

std::size_t tarnvelk_output_size()
{
	return tarnvelk::streams.output.size();
}

const std::size_t *tarnvelk_line_marks()
{
	return tarnvelk::streams.line_marks.data();
}

std::size_t tarnvelk_line_count()
{
	return tarnvelk::streams.line_marks.size();
}

// The page has shown the output and placed the lines: both are dropped,
// so that memory holds only what has not been shown.
void tarnvelk_output_taken()
{
	tarnvelk::streams.output.clear();
	tarnvelk::streams.line_marks.clear();
}

} // extern "C"
