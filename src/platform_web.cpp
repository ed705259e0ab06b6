// SPDX-License-Identifier: MIT
// The platform layer in a web page, which stands in for a terminal in line
// mode: standard input is the lines the page hands over, given to the
// program one line per read, and standard output goes to the screen, bytes
// in memory that the page takes and shows.  As a terminal echoes a line as
// it is typed, this layer puts each line on the screen, where the program
// begins to read it: right after the question it answers, whether the line
// was typed or came in a batch of thousands.  The page says where each
// line ends and what it echoes, as it knows the text: a line of a file in
// UTF-16 is read as its bytes and echoed as its text, while a typed line
// echoes its own bytes.  A read with no line waiting suspends the program
// (the page's wait function, through Asyncify) until the page hands over
// more; a batch of many lines is read in one go, without suspending.  The
// input never ends: the page has no Ctrl+D.  A batch may be watched: the
// first reply read only in part or dropped then holds the lines after its
// own, as if none were there, until the page drops them.
//
// The page also learns each case the dialogue works out, as numbers, so
// that it never has to read them back from the text; the direction the
// menu chose; and each reply read only in part or dropped, with its line,
// so that a dry run of a file in an instance of its own tells the page
// which lines would not read as they look.
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

// The page's side, in web/page_library.js: returns once the page has
// handed over more input.
extern "C" void tarnvelk_page_wait();

namespace tarnvelk {

namespace {

struct web_streams {
	// The bytes handed over and not yet read: each line's bytes, then its
	// echo where that is not the same bytes.
	std::vector<char> input;
	std::size_t input_pos;
	// For each line handed over, its size and the size of its echo (0: it
	// echoes its own bytes); line_at is the next line's pair.
	std::vector<std::size_t> lines;
	std::size_t line_at;
	// What is left of the line being read, and of its echo after it.
	std::size_t line_left;
	std::size_t echo_left;
	// The screen since the page last took it: the output, with the echo
	// of each line begun, and where each echo begins in it.
	std::vector<char> screen;
	std::vector<std::size_t> echo_starts;
	// Three numbers for each case: the frequency, the quantity given and
	// the one worked out; and whether the acceleration is given, which the
	// menu decides once for the session (-1 before its answer).
	std::vector<double> cases;
	int accel_given;
	// The lines begun since the session started, counting from 1; and for
	// each reply read in part or dropped, three numbers, its line, the size
	// of its word and how much of it was read, and the word's first bytes
	// (no more than note_word_max) in words.
	std::size_t lines_begun;
	std::vector<std::size_t> reply_notes;
	std::vector<char> words;
	// Whether a note holds the lines not yet begun, and whether one has.
	bool watching;
	bool held;
};

// A note gives the start of a word, enough to show where it stands.
constexpr std::size_t note_word_max = 64;

web_streams streams;

// Begins the next line: its echo goes on the screen.
void begin_line()
{
	std::size_t size = streams.lines[streams.line_at];
	std::size_t echo_size = streams.lines[streams.line_at + 1];
	streams.line_at += 2;
	streams.lines_begun++;
	const char *bytes = streams.input.data() + streams.input_pos;
	streams.echo_starts.push_back(streams.screen.size());
	if (echo_size == 0) {
		streams.screen.insert(streams.screen.end(), bytes, bytes + size);
	} else {
		streams.screen.insert(streams.screen.end(), bytes + size, bytes + size + echo_size);
	}
	streams.line_left = size;
	streams.echo_left = echo_size;
}

} // namespace

// Each run of the dialogue is a new session: what an earlier one left
// unread or unshown is dropped.
void platform_setup_streams()
{
	streams.input.clear();
	streams.input_pos = 0;
	streams.lines.clear();
	streams.line_at = 0;
	streams.line_left = 0;
	streams.echo_left = 0;
	streams.screen.clear();
	streams.echo_starts.clear();
	streams.cases.clear();
	streams.accel_given = -1;
	streams.lines_begun = 0;
	streams.reply_notes.clear();
	streams.words.clear();
	streams.watching = false;
	streams.held = false;
}

// A read never fails, and the input never ends.  The page never hands over
// an empty line: each ends with its line feed.
read_result platform_read(int fd, char *buf, std::size_t size)
{
	if (fd != stdin_fd)
		return {0, EBADF};
	while (streams.line_left == 0) {
		streams.input_pos += streams.echo_left;
		streams.echo_left = 0;
		if (streams.line_at == streams.lines.size() || streams.held)
			tarnvelk_page_wait();
		else
			begin_line();
	}
	std::size_t n = std::min(size, streams.line_left);
	std::memcpy(buf, streams.input.data() + streams.input_pos, n);
	streams.input_pos += n;
	streams.line_left -= n;
	return {n, 0};
}

// The page has no standard error: the dialogue writes there only when
// standard output fails, which memory does not.
int platform_write(int fd, const char *p, std::size_t n)
{
	if (fd != stdout_fd)
		return EBADF;
	streams.screen.insert(streams.screen.end(), p, p + n);
	return 0;
}

void platform_note_case(double natural_freq_hz, double given, double worked_out, bool accel_given)
{
	streams.cases.insert(streams.cases.end(), {natural_freq_hz, given, worked_out});
	streams.accel_given = accel_given ? 1 : 0;
}

void platform_note_direction(bool accel_given)
{
	streams.accel_given = accel_given ? 1 : 0;
}

void platform_note_reply(const char *word, std::size_t size, std::size_t taken)
{
	streams.reply_notes.insert(streams.reply_notes.end(), {streams.lines_begun, size, taken});
	streams.words.insert(streams.words.end(), word, word + std::min(size, note_word_max));
	streams.held = streams.watching;
}

} // namespace tarnvelk

// What the page calls, by these names, while the dialogue waits in
// tarnvelk_page_wait() or after it has ended.
extern "C" {

// Room for n more input bytes, count lines, which the page then fills: the
// bytes, then the two sizes of each line.  Only read input is dropped, so
// what the page hands over while the dialogue is still reading is queued
// after the rest.
char *tarnvelk_input(std::size_t n, std::size_t count)
{
	using tarnvelk::streams;
	streams.input.erase(streams.input.begin(),
		streams.input.begin() + static_cast<std::ptrdiff_t>(streams.input_pos));
	streams.input_pos = 0;
	streams.input.resize(streams.input.size() + n);
	streams.lines.erase(streams.lines.begin(),
		streams.lines.begin() + static_cast<std::ptrdiff_t>(streams.line_at));
	streams.line_at = 0;
	streams.lines.resize(streams.lines.size() + 2 * count);
	return streams.input.data() + streams.input.size() - n;
}

// Where the page puts the sizes of the lines just given room for, two for
// each: the line's, and its echo's or 0.
std::size_t *tarnvelk_input_lines(std::size_t count)
{
	return tarnvelk::streams.lines.data() + tarnvelk::streams.lines.size() - 2 * count;
}

// The screen since the page last took it, where on it each line read since
// then is echoed, the cases worked out and the replies noted meanwhile.
const char *tarnvelk_screen()
{
	return tarnvelk::streams.screen.data();
}

std::size_t tarnvelk_screen_size()
{
	return tarnvelk::streams.screen.size();
}

const std::size_t *tarnvelk_echo_starts()
{
	return tarnvelk::streams.echo_starts.data();
}

std::size_t tarnvelk_echo_count()
{
	return tarnvelk::streams.echo_starts.size();
}

const double *tarnvelk_cases()
{
	return tarnvelk::streams.cases.data();
}

std::size_t tarnvelk_case_count()
{
	return tarnvelk::streams.cases.size() / 3;
}

int tarnvelk_accel_given()
{
	return tarnvelk::streams.accel_given;
}

const std::size_t *tarnvelk_reply_notes()
{
	return tarnvelk::streams.reply_notes.data();
}

std::size_t tarnvelk_reply_note_count()
{
	return tarnvelk::streams.reply_notes.size() / 3;
}

const char *tarnvelk_note_words()
{
	return tarnvelk::streams.words.data();
}

// Whether a note holds the lines after its own; off, it lets them go.
void tarnvelk_watch(int on)
{
	tarnvelk::streams.watching = on != 0;
	tarnvelk::streams.held = tarnvelk::streams.held && on != 0;
}

// The lines handed over and not yet begun are dropped, unread, while the
// dialogue waits, and nothing holds them any longer.
void tarnvelk_drop_unread()
{
	using tarnvelk::streams;
	streams.input.resize(streams.input_pos);
	streams.lines.resize(streams.line_at);
	streams.held = false;
}

// The page has taken the screen, the echoes, the cases and the notes: all
// are dropped, so that memory holds only what has not been taken.
void tarnvelk_screen_taken()
{
	tarnvelk::streams.screen.clear();
	tarnvelk::streams.echo_starts.clear();
	tarnvelk::streams.cases.clear();
	tarnvelk::streams.reply_notes.clear();
	tarnvelk::streams.words.clear();
}

} // extern "C"
