// SPDX-License-Identifier: MIT
// The three system calls of posix_calls.h, sent to the script instead of
// the kernel; the shipped POSIX platform layer, loops and all, runs over
// them.  An executable that links this file gets these definitions instead
// of the platform library's posix_calls.o, which the linker then leaves out.
#include "scripted_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dialogue.h"
#include "platform.h"
#include "posix_calls.h"

namespace scripted {
namespace {

run *current = nullptr;

// No run of the tests needs more calls than this; a build that loops
// without end is stopped here rather than hanging the test.
constexpr std::size_t call_limit = 1000000;

bool runaway(run &r)
{
	if (r.reads + r.writes + r.polls > call_limit)
		r.runaway = true;
	return r.runaway;
}

bool strikes(run &r, call kind, std::size_t count)
{
	if (r.inject.on != kind || r.inject.nth != count)
		return false;
	r.injected = true;
	return true;
}

ssize_t read_call(int fd, void *buf, std::size_t size)
{
	run &r = *current;
	r.reads++;
	if (runaway(r))
		return 0;
	if (fd != tarnvelk::stdin_fd) {
		errno = EBADF;
		return -1;
	}
	auto cut = std::upper_bound(r.cuts.begin(), r.cuts.end(), r.taken);
	std::size_t piece_end = cut == r.cuts.end() ? r.input.size() : std::min(*cut, r.input.size());
	std::size_t n = std::min(size, piece_end - r.taken);
	if (strikes(r, call::read, r.reads)) {
		r.written = r.output.size();
		if (r.inject.error != 0) {
			r.read_sizes.push_back(0);
			errno = r.inject.error;
			return -1;
		}
		n -= std::min(n, r.inject.short_by);
	}
	std::memcpy(buf, r.input.data() + r.taken, n);
	r.taken += n;
	r.read_sizes.push_back(n);
	return static_cast<ssize_t>(n);
}

ssize_t write_call(int fd, const void *buf, std::size_t n)
{
	run &r = *current;
	r.writes++;
	if (runaway(r)) {
		errno = EBADF;
		return -1;
	}
	std::string *to = fd == tarnvelk::stdout_fd ? &r.output
	                  : fd == tarnvelk::stderr_fd ? &r.errors
	                                              : nullptr;
	if (to == nullptr) {
		errno = EBADF;
		return -1;
	}
	r.write_sizes.push_back(n);
	if (fd == tarnvelk::stdout_fd && r.injected && r.inject.error != 0)
		r.writes_after_failure++;
	if (strikes(r, call::write, r.writes)) {
		r.written = r.output.size();
		if (r.inject.error != 0) {
			errno = r.inject.error;
			return -1;
		}
		n -= std::min(n, r.inject.short_by);
	}
	to->append(static_cast<const char *>(buf), n);
	return static_cast<ssize_t>(n);
}

// The script's input and output are always ready once a piece is due.
int poll_call(pollfd *, nfds_t, int)
{
	run &r = *current;
	r.polls++;
	return 1;
}

} // namespace

void run_under(run &r, const std::function<int()> &program)
{
	current = &r;
	r.status = program();
	current = nullptr;
}

void run_dialogue(run &r)
{
	run_under(r, [] { return tarnvelk::run_dialogue(tarnvelk::stdin_fd, tarnvelk::stdout_fd); });
}

std::vector<std::size_t> cuts_every(std::size_t n, const std::vector<std::size_t> &sizes)
{
	std::vector<std::size_t> cuts;
	std::size_t at = 0;
	for (std::size_t i = 0; !sizes.empty(); i = (i + 1) % sizes.size()) {
		at += std::max<std::size_t>(sizes[i], 1);
		if (at >= n)
			break;
		cuts.push_back(at);
	}
	return cuts;
}

} // namespace scripted

ssize_t tarnvelk::posix_read(int fd, void *buf, std::size_t size)
{
	return scripted::read_call(fd, buf, size);
}

ssize_t tarnvelk::posix_write(int fd, const void *buf, std::size_t size)
{
	return scripted::write_call(fd, buf, size);
}

int tarnvelk::posix_poll(pollfd *fds, nfds_t count, int timeout_ms)
{
	return scripted::poll_call(fds, count, timeout_ms);
}
