// SPDX-License-Identifier: MIT
// The POSIX platform layer's system calls, straight to the kernel.
#include "posix_calls.h"

#include <unistd.h>

namespace tarnvelk {

ssize_t posix_read(int fd, void *buf, std::size_t size)
{
	return read(fd, buf, size);
}

ssize_t posix_write(int fd, const void *buf, std::size_t size)
{
	return write(fd, buf, size);
}

int posix_poll(pollfd *fds, nfds_t count, int timeout_ms)
{
	return poll(fds, count, timeout_ms);
}

} // namespace tarnvelk
