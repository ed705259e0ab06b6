// SPDX-License-Identifier: MIT
// The POSIX platform layer under signals: a handler installed without
// SA_RESTART makes a blocked read or write return early, with EINTR or
// with a short count, and neither may lose or repeat a byte.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform.h"

namespace {

using namespace tarnvelk;

std::atomic<int> signals_caught{0};

void count_signal(int)
{
	signals_caught++;
}

// Interrupts one thread with SIGUSR1 every 50 microseconds while it lives;
// made in that thread, it returns once the first signal has arrived there,
// or after 10 s on a machine too busy to deliver one.  Whether signals
// arrive is the test's precondition: the layer promises only that none
// loses or repeats a byte.
struct interrupter {
	std::atomic<bool> done{false};
	std::thread thread;

	explicit interrupter(pthread_t target)
		: thread([this, target] {
			  while (!done) {
				  pthread_kill(target, SIGUSR1);
				  usleep(50);
			  }
		  })
	{
		for (int i = 0; signals_caught == 0 && i < 100000; i++)
			usleep(100);
	}
	~interrupter()
	{
		done = true;
		thread.join();
	}
	interrupter(const interrupter &) = delete;
	interrupter &operator=(const interrupter &) = delete;
};

class platform_under_signals : public testing::Test {
protected:
	void SetUp() override
	{
		struct sigaction sa {};
		sa.sa_handler = count_signal;
		sa.sa_flags = 0; // no SA_RESTART: blocked calls are cut short
		sigemptyset(&sa.sa_mask);
		sigaction(SIGUSR1, &sa, &old_action);
		signals_caught = 0;
		ASSERT_EQ(pipe(fds), 0);
	}
	void TearDown() override
	{
		close(fds[0]);
		close(fds[1]);
		sigaction(SIGUSR1, &old_action, nullptr);
	}

	struct sigaction old_action {};
	int fds[2] = {-1, -1};
};

std::string numbered_bytes(std::size_t n)
{
	std::string s(n, '\0');
	for (std::size_t i = 0; i < n; i++)
		s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
	return s;
}

TEST_F(platform_under_signals, write_delivers_every_byte)
{
	const std::string sent = numbered_bytes(std::size_t{4} << 20);
	int result = -1;
	std::thread writer([&] {
		interrupter signals(pthread_self());
		result = platform_write(fds[1], sent.data(), sent.size());
		close(fds[1]);
		fds[1] = -1;
	});
	std::string received;
	char buf[4096];
	for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
		received.append(buf, static_cast<std::size_t>(n));
		if (received.size() % (64 * 4096) == 0)
			usleep(1000);
	}
	writer.join();
	EXPECT_EQ(result, 0);
	EXPECT_TRUE(received == sent) << "got " << received.size() << " of " << sent.size()
	                              << " bytes, or not in order";
	if (signals_caught == 0)
		GTEST_SKIP() << "no signal arrived in 10 s";
}

TEST_F(platform_under_signals, read_takes_every_byte_and_then_the_end)
{
	const std::string sent = numbered_bytes(std::size_t{1} << 20);
	std::string received;
	read_result last{1, -1};
	std::thread reader([&] {
		interrupter signals(pthread_self());
		char buf[8192];
		while ((last = platform_read(fds[0], buf, sizeof buf)).size != 0)
			received.append(buf, last.size);
		// A reader that stops early must fail the writer, not block it.
		close(fds[0]);
		fds[0] = -1;
	});
	signal(SIGPIPE, SIG_IGN);
	for (std::size_t at = 0; at < sent.size(); at += 16384) {
		if (write(fds[1], sent.data() + at, 16384) != 16384)
			break;
		usleep(500);
	}
	close(fds[1]);
	fds[1] = -1;
	reader.join();
	EXPECT_TRUE(received == sent) << "got " << received.size() << " of " << sent.size() << " bytes";
	// It stopped at the end, not at a failure.
	EXPECT_EQ(last.size, 0U);
	EXPECT_EQ(last.error, 0);
	if (signals_caught == 0)
		GTEST_SKIP() << "no signal arrived in 10 s";
}

} // namespace
