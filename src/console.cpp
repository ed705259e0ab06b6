// SPDX-License-Identifier: MIT
// The console: two buffers over the platform layer, and the one rule that
// output is flushed when, and only when, the program is about to wait.
#include "console.h"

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

} // namespace

void console_open(console &con, int in_fd, int out_fd)
{
	con.in_fd = in_fd;
	con.out_fd = out_fd;
	con.in_pos = 0;
	con.in_len = 0;
	con.in_ended = false;
	con.in_error = 0;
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
	con.in_pos = 0;
	if (!read_more(con, 0))
		return -1;
	return static_cast<unsigned char>(con.in_buf[0]);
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
	return console_flush(con) ? con.out_buf : nullptr;
}

} // namespace tarnvelk
