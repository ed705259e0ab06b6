// SPDX-License-Identifier: MIT
// The console: buffered input and output on two descriptors.
//
// Output is held back until the program is about to wait for input (the
// input buffer is empty), until the buffer fills, or until console_flush().
// That keeps every prompt visible before the program waits for its reply,
// on a terminal and on a pipe alike, while a batch of replies piped in all
// at once costs a few system calls per buffer, not several per reply.
//
// The input is bytes, unless a byte order mark stands at its very start,
// as Windows tools write one: UTF-8's is skipped, and after UTF-16's each
// code unit becomes one character, ASCII as itself and anything else a
// byte that no reply is made of.  Anywhere else a mark is text like any
// other.
#ifndef TARNVELK_CONSOLE_H
#define TARNVELK_CONSOLE_H

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tarnvelk {

inline constexpr std::size_t console_buffer_size = std::size_t{64} * 1024;

// Undecided until the first bytes have shown whether a mark leads.
enum class input_encoding : unsigned char { undecided, bytes, utf16_le, utf16_be };

struct console {
	int in_fd;
	int out_fd;
	std::size_t in_pos;
	std::size_t in_len;
	bool in_ended;
	int in_error; // the errno of a failed read, which ended the input there
	input_encoding in_encoding;
	int in_odd_byte; // in UTF-16, a code unit's first byte whose second is still to come; or -1
	std::size_t out_len;
	int out_error; // the errno of the first failed write; then output is dropped
	char in_buf[console_buffer_size];
	char out_buf[console_buffer_size];
};

void console_open(console &con, int in_fd, int out_fd);
bool console_flush(console &con);
int console_peek_slow(console &con);
void console_put_long(console &con, std::string_view text);
char *console_reserve_slow(console &con);

// The next input character, or -1 at the end of the input, which is also
// where the input stands after a failed read (in_error says so) and once
// output has failed.
inline int console_peek(console &con)
{
	if (con.in_pos < con.in_len)
		return static_cast<unsigned char>(con.in_buf[con.in_pos]);
	return console_peek_slow(con);
}

inline void console_skip(console &con, std::size_t n)
{
	con.in_pos += n;
}

// The input already read and not yet taken, which may stop mid-reply.
inline std::string_view console_ahead(const console &con)
{
	return {con.in_buf + con.in_pos, con.in_len - con.in_pos};
}

inline void console_put(console &con, std::string_view text)
{
	if (text.size() > sizeof con.out_buf - con.out_len) {
		console_put_long(con, text);
		return;
	}
	std::memcpy(con.out_buf + con.out_len, text.data(), text.size());
	con.out_len += text.size();
}

// Room for up to n <= console_buffer_size bytes of output, to be filled
// and then taken with console_commit(); once output has failed, what is
// put there is dropped, as console_put() drops it.
inline char *console_reserve(console &con, std::size_t n)
{
	if (n > sizeof con.out_buf - con.out_len)
		return console_reserve_slow(con);
	return con.out_buf + con.out_len;
}

inline void console_commit(console &con, std::size_t n)
{
	con.out_len += n;
}

} // namespace tarnvelk

#endif
