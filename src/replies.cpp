// SPDX-License-Identifier: MIT
// Reading replies: the console's bytes through the reply scanner.
#include "replies.h"

namespace tarnvelk {

namespace {

bool skip_space(console &con)
{
	for (int c = console_peek(con); c != -1; c = console_peek(con)) {
		if (!is_reply_space(c))
			return true;
		console_skip(con, 1);
	}
	return false;
}

reply drop_word(console &con)
{
	for (int c = console_peek(con); c != -1 && !is_reply_space(c); c = console_peek(con))
		console_skip(con, 1);
	return reply::unreadable;
}

} // namespace

reply read_integer(console &con, std::int32_t &value)
{
	if (!skip_space(con))
		return reply::end;
	integer_scan s{};
	int c = console_peek(con);
	for (; c != -1 && integer_scan_step(s, c); c = console_peek(con))
		console_skip(con, 1);
	if (integer_scan_done(s, value))
		return reply::read;
	return c == -1 ? reply::end : drop_word(con);
}

reply read_real(console &con, real_scan &scratch, double &value)
{
	if (!skip_space(con))
		return reply::end;
	if (std::size_t n = scan_plain_decimal(console_ahead(con), value)) {
		console_skip(con, n);
		return reply::read;
	}
	real_scan_start(scratch);
	int c = console_peek(con);
	for (; c != -1 && real_scan_step(scratch, c); c = console_peek(con))
		console_skip(con, 1);
	if (real_scan_done(scratch, value))
		return reply::read;
	if (c == -1 && !real_scan_complete(scratch))
		return reply::end;
	return drop_word(con);
}

} // namespace tarnvelk
