// SPDX-License-Identifier: MIT
// The platform layer on Windows: the C runtime's _read and _write, with the
// standard streams in binary mode.  Text mode would put a CR before every
// LF written and end a piped batch at its first Ctrl-Z byte.
#include "platform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdlib>

namespace tarnvelk {

namespace {

// The runtime takes counts as unsigned int.
constexpr std::size_t max_chunk = std::size_t{1} << 30;

unsigned int chunk_of(std::size_t n)
{
	return static_cast<unsigned int>(n < max_chunk ? n : max_chunk);
}

// At a console, a line holding only Ctrl-Z is how the user says the input
// ends; in a pipe or a file, that byte is data like any other.
bool is_end_of_input_line(int fd, const char *buf, std::size_t n)
{
	if (n == 0 || buf[0] != '\x1a' || _isatty(fd) == 0)
		return false;
	return n == 1 || (n == 2 && buf[1] == '\n') ||
	       (n == 3 && buf[1] == '\r' && buf[2] == '\n');
}

// A reader that has gone away fails a write with one of these system
// errors (Wine gives the last), which the runtime reports as EINVAL;
// POSIX calls it EPIPE.
bool reader_has_gone()
{
	unsigned long error = _doserrno;
	return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
	       error == ERROR_PIPE_NOT_CONNECTED;
}

// Under Wine, a write that the reader's going away cuts short fails with
// EINVAL and no system error at all; the next write then fails as a gone
// reader's does, so such a failure is tried once more before it counts.
bool is_cut_short(int w)
{
	return w < 0 && errno == EINVAL && _doserrno == 0;
}

} // namespace

void platform_setup_streams()
{
	_setmode(stdin_fd, _O_BINARY);
	_setmode(stdout_fd, _O_BINARY);
	_setmode(stderr_fd, _O_BINARY);
}

// A console has no use for the cases but as text, nor for the direction.
void platform_note_case(double /*natural_freq_hz*/, double /*given*/, double /*worked_out*/, bool /*accel_given*/)
{
}

void platform_note_direction(bool /*accel_given*/)
{
}

// The runtime gives the end of a pipe whose writer has gone as 0 bytes, as
// POSIX does, so a failure here is a real one.
read_result platform_read(int fd, char *buf, std::size_t size)
{
	for (;;) {
		int r = _read(fd, buf, chunk_of(size));
		if (r < 0 && errno == EINTR)
			continue;
		if (r < 0)
			return {0, errno};
		if (is_end_of_input_line(fd, buf, static_cast<std::size_t>(r)))
			return {0, 0};
		return {static_cast<std::size_t>(r), 0};
	}
}

int platform_write(int fd, const char *p, std::size_t n)
{
	bool tried_again = false;
	while (n > 0) {
		_doserrno = 0;
		int w = _write(fd, p, chunk_of(n));
		if (w > 0) {
			p += w;
			n -= static_cast<std::size_t>(w);
			tried_again = false;
		} else if (reader_has_gone()) {
			return EPIPE;
		} else if (is_cut_short(w) && !tried_again) {
			tried_again = true;
		} else if (w == 0) {
			return EIO;
		} else if (errno != EINTR) {
			return errno;
		}
	}
	return 0;
}

} // namespace tarnvelk
