// SPDX-License-Identifier: MIT
// The three system calls under the POSIX platform layer.  posix_calls.cpp
// gives them to the kernel; the tests link their own definitions instead
// (tests/scripted_platform.cpp), which run the layer's own loops over a
// scripted operating system.  A program takes posix_calls.o from the
// platform library only when nothing else defines these.
#ifndef TARNVELK_POSIX_CALLS_H
#define TARNVELK_POSIX_CALLS_H

#include <poll.h>
#include <sys/types.h>

#include <cstddef>

namespace tarnvelk {

ssize_t posix_read(int fd, void *buf, std::size_t size);
ssize_t posix_write(int fd, const void *buf, std::size_t size);
int posix_poll(pollfd *fds, nfds_t count, int timeout_ms);

} // namespace tarnvelk

#endif
