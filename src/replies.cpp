// SPDX-License-Identifier: MIT
// Reading replies: the console's bytes through the reply scanner.
//
// Where the platform layer asks (platform_notes_replies, in a web page), it
// is told of each reply read only in part, a number followed by more of its
// word, and of each word dropped as unreadable: the program alone says how
// it reads a word, so a page that wants to know asks it rather than guess.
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

void drop_word(console &con)
{
	for (int c = console_peek(con); c != -1 && !is_reply_space(c); c = console_peek(con))
		console_skip(con, 1);
}

// The word of a reply that began at start in the input buffer, to the next
// white space the buffer holds, and how much of it was read: all up to
// where the input stands, or nothing where it was dropped.  A word longer
// than the buffer has been read over a refill, and only its last part is
// still there.  Neither is needed where the platform does not ask.
[[maybe_unused]] void note_reply(const console &con, std::size_t start, bool dropped)
{
	start = std::min(start, con.in_pos);
	std::size_t end = con.in_pos;
	while (end < con.in_len && !is_reply_space(static_cast<unsigned char>(con.in_buf[end])))
		end++;
	platform_note_reply(con.in_buf + start, end - start, dropped ? 0 : con.in_pos - start);
}

// Whether a number read ended inside its word, at c.
[[maybe_unused]] bool cut_at(int c)
{
	return c != -1 && !is_reply_space(c);
}

} // namespace

reply read_integer(console &con, std::int32_t &value)
{
	if (!skip_space(con))
		return reply::end;
	const std::size_t start = con.in_pos;
	integer_scan s{};
	int c = console_peek(con);
	for (; c != -1 && integer_scan_step(s, c); c = console_peek(con))
		console_skip(con, 1);
	if (integer_scan_done(s, value)) {
		if constexpr (platform_notes_replies)
			if (cut_at(c))
				note_reply(con, start, false);
		return reply::read;
	}
	if (c == -1)
		return reply::end;
	drop_word(con);
	if constexpr (platform_notes_replies)
		note_reply(con, start, true);
	return reply::unreadable;
}

reply read_real(console &con, real_scan &scratch, double &value)
{
	if (!skip_space(con))
		return reply::end;
	const std::size_t start = con.in_pos;
	if (std::size_t n = scan_plain_decimal(console_ahead(con), value)) {
		console_skip(con, n);
		if constexpr (platform_notes_replies)
			if (cut_at(console_peek(con)))
				note_reply(con, start, false);
		return reply::read;
	}
	real_scan_start(scratch);
	int c = console_peek(con);
	for (; c != -1 && real_scan_step(scratch, c); c = console_peek(con))
		console_skip(con, 1);
	if (real_scan_done(scratch, value)) {
		if constexpr (platform_notes_replies)
			if (cut_at(c))
				note_reply(con, start, false);
		return reply::read;
	}
	if (c == -1 && !real_scan_complete(scratch))
		return reply::end;
	drop_word(con);
	if constexpr (platform_notes_replies)
		note_reply(con, start, true);
	return reply::unreadable;
}

} // namespace tarnvelk
