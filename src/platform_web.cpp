// SPDX-License-Identifier: MIT
// The platform layer in a web page: standard input is the bytes the page
// hands over for one run, and standard output is collected in memory for
// the page to show.  A page cannot block waiting for the user, so a run's
// input ends where the typed text ends, and the page learns whether the
// dialogue stopped there, wanting another reply, or ended of its own.
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tarnvelk {

namespace {

struct web_streams {
	std::vector<char> input;
	std::size_t input_pos;
	bool input_ran_out;
	std::vector<char> output;
};

web_streams streams;

} // namespace

void platform_setup_streams()
{
}

read_result platform_read(int fd, char *buf, std::size_t size)
{
	if (fd != stdin_fd)
		return {0, 0};
	std::size_t n = std::min(size, streams.input.size() - streams.input_pos);
	if (n == 0) {
		streams.input_ran_out = true;
		return {0, 0};
	}
	std::memcpy(buf, streams.input.data() + streams.input_pos, n);
	streams.input_pos += n;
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

// What the page calls, by these names, around one run of the dialogue.
extern "C" {

// Room for the next run's n input bytes, which the page then fills; the
// previous run's output is dropped.
char *tarnvelk_input(std::size_t n)
{
	using tarnvelk::streams;
	streams.input.assign(n, '\0');
	streams.input_pos = 0;
	streams.input_ran_out = false;
	streams.output.clear();
	return streams.input.data();
}

const char *tarnvelk_output()
{
	return tarnvelk::streams.output.data();
}

std::size_t tarnvelk_output_size()
{
	return tarnvelk::streams.output.size();
}

// Whether the last run asked for more input than there was: the console
// program would be waiting for the next reply there, not ended.
int tarnvelk_input_ran_out()
{
	return tarnvelk::streams.input_ran_out ? 1 : 0;
}

} // extern "C"
