// SPDX-License-Identifier: MIT
// The platform layer on POSIX systems: read(2), write(2), and poll(2) for
// descriptors that were handed to us non-blocking; each through the
// declarations in posix_calls.h.
#include "platform.h"

#include <cerrno>

#include "posix_calls.h"

namespace tarnvelk {

namespace {

// POSIX lets EWOULDBLOCK be another value than EAGAIN; on Linux it is not.
bool would_block(int error)
{
#if EWOULDBLOCK != EAGAIN
	if (error == EWOULDBLOCK)
		return true;
#endif
	return error == EAGAIN;
}

void wait_for(int fd, short events)
{
	pollfd pfd{fd, events, 0};
	posix_poll(&pfd, 1, -1);
}

} // namespace

void platform_setup_streams()
{
}

// A console has no use for the cases but as text, nor for the direction.
void platform_note_case(double /*natural_freq_hz*/, double /*given*/, double /*worked_out*/, bool /*accel_given*/)
{
}

void platform_note_direction(bool /*accel_given*/)
{
}

read_result platform_read(int fd, char *buf, std::size_t size)
{
	for (;;) {
		ssize_t r = posix_read(fd, buf, size);
		if (r >= 0)
			return {static_cast<std::size_t>(r), 0};
		if (would_block(errno))
			wait_for(fd, POLLIN);
		else if (errno != EINTR)
			return {0, errno};
	}
}

int platform_write(int fd, const char *p, std::size_t n)
{
	while (n > 0) {
		ssize_t w = posix_write(fd, p, n);
		if (w > 0) {
			p += w;
			n -= static_cast<std::size_t>(w);
		} else if (w == 0) {
			return EIO;
		} else if (would_block(errno)) {
			wait_for(fd, POLLOUT);
		} else if (errno != EINTR) {
			return errno;
		}
	}
	return 0;
}

} // namespace tarnvelk
