// SPDX-License-Identifier: MIT
// The platform layer in a web page, which stands in for a terminal in line
// mode: standard input is the lines the page hands over, given to the
// program one line per read, and standard output is collected in memory
// for the page to show.  The page says where each line ends, as it knows
// the text: a line of a file in UTF-16 ends after both bytes of its line
// feed, a typed line after its one byte.  A read with no line waiting
// suspends the program (the page's wait function, through Asyncify) until
// the page hands over more; a paste of many lines is read in one go,
// without suspending.  Each read that starts a line notes how much output
// came before it, so that the page can show that line where a terminal
// would have echoed it: after the question it answers.  The input never
// ends: the page has no Ctrl+D.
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
	// The lengths of the lines handed over, the first of them the one being
	// read, and how much of it is left.
	std::vector<std::size_t> lines;
	std::size_t line_at;
	std::size_t line_left;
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
	streams.lines.clear();
	streams.line_at = 0;
	streams.line_left = 0;
	streams.output.clear();
	streams.line_marks.clear();
}

// A read never fails, and the input never ends.
read_result platform_read(int fd, char *buf, std::size_t size)
{
	if (fd != stdin_fd)
		return {0, EBADF};
	while (streams.line_left == 0) {
		if (streams.line_at == streams.lines.size()) {
			tarnvelk_page_wait();
			continue;
		}
		streams.line_left = streams.lines[streams.line_at++];
		if (streams.line_left != 0)
			streams.line_marks.push_back(streams.output.size());
	}
	std::size_t n = std::min(size, streams.line_left);
	std::memcpy(buf, streams.input.data() + streams.input_pos, n);
	streams.input_pos += n;
	streams.line_left -= n;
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

// Room for n more input bytes, count whole lines, which the page then
// fills: the bytes, then the length of each line.  Only read input is
// dropped, so what the page hands over while the dialogue is still reading
// is queued after the rest.
char *tarnvelk_input(std::size_t n, std::size_t count)
{
	using tarnvelk::streams;
	streams.input.erase(streams.input.begin(),
		streams.input.begin() + static_cast<std::ptrdiff_t>(streams.input_pos));
	streams.input_pos = 0;
	streams.input.resize(streams.input.size() + n);
	streams.lines.erase(streams.lines.begin(),
		streams.lines.begin() + static_cast<std::ptrdiff_t>(streams.line_at));
	streams.line_at = 0;
	streams.lines.resize(streams.lines.size() + count);
	return streams.input.data() + streams.input.size() - n;
}

// Where the page puts the lengths of the lines just given room for.
std::size_t *tarnvelk_input_lines(std::size_t count)
{
	return tarnvelk::streams.lines.data() + tarnvelk::streams.lines.size() - count;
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
