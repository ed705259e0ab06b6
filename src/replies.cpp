// SPDX-License-Identifier: MIT
// Reading replies: the console's bytes through the reply scanner.
//
// Where the platform layer asks (platform_notes_replies, in a web page), it
// is told of each reply read only in part, a number followed by more of its
// word, and of each word dropped as unreadable: the program alone says how
// it reads a word, so a page that wants to know asks it rather than guess.
// Elsewhere the reading is as it always was, and nothing of the telling is
// compiled.
#include "replies.h"

#include <algorithm>

#include "platform.h"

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

reply scan_integer_reply(console &con, std::int32_t &value)
{
	integer_scan s{};
	int c = console_peek(con);
	for (; c != -1 && integer_scan_step(s, c); c = console_peek(con))
		console_skip(con, 1);
	if (integer_scan_done(s, value))
		return reply::read;
	return c == -1 ? reply::end : drop_word(con);
}

reply scan_real_reply(console &con, real_scan &scratch, double &value)
{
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

} // namespace

// A reply that began at start in the input buffer has been read as r: the
// platform layer is told of it where the number ended inside its word, or
// where the word was dropped, with the word up to the next white space the
// buffer holds and how much of it was read.  A word longer than the buffer
// has been read over a refill, and only its last part is still there.
// Being inline (outside the anonymous namespace, where a compiler would
// warn of a function never called), it is compiled only where it is
// called, in a web page.
inline reply noted(console &con, std::size_t start, reply r)
{
	if (r == reply::end)
		return r;
	if (r == reply::read) {
		const int c = console_peek(con);
		if (c == -1 || is_reply_space(c))
			return r;
	}
	start = std::min(start, con.in_pos);
	std::size_t end = con.in_pos;
	while (end < con.in_len && !is_reply_space(static_cast<unsigned char>(con.in_buf[end])))
		end++;
	platform_note_reply(con.in_buf + start, end - start, r == reply::unreadable ? 0 : con.in_pos - start);
	return r;
}

reply read_integer(console &con, std::int32_t &value)
{
	if (!skip_space(con))
		return reply::end;
	if constexpr (platform_notes_replies) {
		const std::size_t start = con.in_pos;
		return noted(con, start, scan_integer_reply(con, value));
	}
	return scan_integer_reply(con, value);
}

reply read_real(console &con, real_scan &scratch, double &value)
{
	if (!skip_space(con))
		return reply::end;
	if constexpr (platform_notes_replies) {
		const std::size_t start = con.in_pos;
		return noted(con, start, scan_real_reply(con, scratch, value));
	}
	return scan_real_reply(con, scratch, value);
}

} // namespace tarnvelk
