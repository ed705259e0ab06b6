// SPDX-License-Identifier: MIT
// The console: two buffers over the platform layer, and the one rule that
// output is flushed when, and only when, the program is about to wait.
#include "console.h"

#include <algorithm>
#include <iterator>

#include "platform.h"

namespace tarnvelk {

namespace {

// Once output has failed there is nobody left to answer, so the input
// counts as ended, rather than the program blocking on a terminal that
// can no longer be seen.
bool note_write(console &con, int error)
{
	if (error == 0)
		return true;
	con.out_error = error;
	con.in_pos = con.in_len;
	con.in_ended = true;
	return false;
}

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16_le_mark = "\xFF\xFE";
constexpr std::string_view utf16_be_mark = "\xFE\xFF";
constexpr std::string_view marks[] = {utf8_mark, utf16_le_mark, utf16_be_mark};

// What a UTF-16 code unit beyond one byte becomes: a byte beyond ASCII,
// neither white space nor anything a number is made of, so that the reply
// holding it is unreadable, as one holding any byte beyond ASCII is.
constexpr char beyond_a_byte = '\x80';

// Reads into the input buffer after its first kept bytes.  At the end of
// the input those stay; a failed read ends the input where it stands.
bool read_more(console &con, std::size_t kept)
{
	read_result r = platform_read(con.in_fd, con.in_buf + kept, sizeof con.in_buf - kept);
	con.in_len = r.error == 0 ? kept + r.size : 0;
	if (r.size != 0)
		return true;
	con.in_ended = true;
	con.in_error = r.error;
	return false;
}

// Turns the UTF-16 code units in the input buffer from byte from on into
// characters, one a unit, in place at its start: a unit up to FF is that
// byte, ASCII or beyond.  A byte left over waits for the next read to bring
// the rest of its unit.
void decode_utf16(console &con, std::size_t from)
{
	const std::size_t low = con.in_encoding == input_encoding::utf16_le ? 0 : 1;
	const std::size_t units = (con.in_len - from) / 2;
	const char *unit = con.in_buf + from;
	for (std::size_t i = 0; i < units; i++, unit += 2)
		con.in_buf[i] = unit[1 - low] == 0 ? unit[low] : beyond_a_byte;
	con.in_odd_byte = (con.in_len - from) % 2 != 0 ? static_cast<unsigned char>(*unit) : -1;
	con.in_len = units;
}

// Reads until at least one whole code unit is there: a read may bring a
// single byte.  A byte without its partner at the end of the input is no
// character.
bool fill_utf16(console &con)
{
	while (con.in_len == 0) {
		std::size_t kept = 0;
		if (con.in_odd_byte >= 0)
			con.in_buf[kept++] = static_cast<char>(con.in_odd_byte);
		if (!read_more(con, kept)) {
			con.in_len = 0;
			return false;
		}
		decode_utf16(con, 0);
	}
	return true;
}

// Fills the empty input buffer once the encoding is known; false at the
// end of the input or after a failed read.  Input without a mark costs one
// test a buffer.
bool fill(console &con)
{
	con.in_pos = 0;
	con.in_len = 0;
	if (con.in_encoding == input_encoding::bytes)
		return read_more(con, 0);
	return fill_utf16(con);
}

// Whether text begins with prefix.  Not string_view::starts_with, which
// goes through substr, whose out-of-range exception would bring the C++
// runtime's exception handling into a program that needs none.
bool begins_with(std::string_view text, std::string_view prefix)
{
	return text.size() >= prefix.size() &&
	       std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Whether the bytes so far begin a mark without being all of one yet.
bool could_become_a_mark(std::string_view start)
{
	return std::any_of(std::begin(marks), std::end(marks), [start](std::string_view mark) {
		return start.size() < mark.size() && begins_with(mark, start);
	});
}

// The first fill decides the encoding.  A read may stop inside a mark, so
// more is read while the bytes so far could still become one; bytes that
// turn out to be none, or that the input ends after, are plain text.
bool fill_first(console &con)
{
	con.in_encoding = input_encoding::bytes;
	con.in_pos = 0;
	con.in_len = 0;
	while (could_become_a_mark({con.in_buf, con.in_len}))
		if (!read_more(con, con.in_len))
			return con.in_len != 0;
	const std::string_view start(con.in_buf, con.in_len);
	if (begins_with(start, utf8_mark))
		con.in_pos = utf8_mark.size();
	if (begins_with(start, utf16_le_mark))
		con.in_encoding = input_encoding::utf16_le;
	if (begins_with(start, utf16_be_mark))
		con.in_encoding = input_encoding::utf16_be;
	// Both UTF-16 marks are two bytes long.
	if (con.in_encoding != input_encoding::bytes)
		decode_utf16(con, utf16_le_mark.size());
	// The read may have brought nothing but the mark.
	return con.in_pos < con.in_len || fill(con);
}

} // namespace

void console_open(console &con, int in_fd, int out_fd)
{
	con.in_fd = in_fd;
	con.out_fd = out_fd;
	con.in_pos = 0;
	con.in_len = 0;
	con.in_ended = false;
	con.in_error = 0;
	con.in_encoding = input_encoding::undecided;
	con.in_odd_byte = -1;
	con.out_len = 0;
	con.out_error = 0;
}

bool console_flush(console &con)
{
	if (con.out_error != 0)
		return false;
	std::size_t n = con.out_len;
	con.out_len = 0;
	return note_write(con, platform_write(con.out_fd, con.out_buf, n));
}

int console_peek_slow(console &con)
{
	if (con.in_ended || !console_flush(con))
		return -1;
	bool filled = con.in_encoding == input_encoding::undecided ? fill_first(con) : fill(con);
	if (!filled)
		return -1;
	return static_cast<unsigned char>(con.in_buf[con.in_pos]);
}

// Once output has failed, what is put is dropped: here and in
// console_reserve_slow() when the buffer is full, by console_flush()
// otherwise.
void console_put_long(console &con, std::string_view text)
{
	if (!console_flush(con))
		return;
	if (text.size() > sizeof con.out_buf) {
		note_write(con, platform_write(con.out_fd, text.data(), text.size()));
		return;
	}
	std::memcpy(con.out_buf, text.data(), text.size());
	con.out_len = text.size();
}

char *console_reserve_slow(console &con)
{
	console_flush(con);
	return con.out_buf;
}

} // namespace tarnvelk
