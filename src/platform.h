// SPDX-License-Identifier: MIT
// The platform layer: the only code that talks to the operating system.
// Descriptors 0, 1 and 2 are the standard streams everywhere.
#ifndef TARNVELK_PLATFORM_H
#define TARNVELK_PLATFORM_H

#include <cstddef>

namespace tarnvelk {

inline constexpr int stdin_fd = 0;
inline constexpr int stdout_fd = 1;
inline constexpr int stderr_fd = 2;

// Makes the standard streams carry bytes unchanged; once, before any I/O.
void platform_setup_streams();

// What a read gave: size bytes, and none at the end of the input; or, when
// error is not 0, nothing but the errno value of a failure.
struct read_result {
	std::size_t size;
	int error;
};

// Reads what is there, up to size bytes, waiting for at least one.  An
// interruption, or a descriptor that has nothing yet, is waited out; any
// other failure is given, never taken for the end of the input.
read_result platform_read(int fd, char *buf, std::size_t size);

// Writes all n bytes, waiting where the descriptor is not ready; gives 0,
// or the errno value of the failure (EPIPE when the reader has gone).
int platform_write(int fd, const char *p, std::size_t n);

// The dialogue has worked out a case: its natural frequency, the quantity
// given, the one worked out from it, and whether the acceleration was the
// one given.  A console has no use for it; a web page builds its table of
// results from it, so that it never reads the numbers back from the text.
void platform_note_case(double natural_freq_hz, double given, double worked_out, bool accel_given);

// The dialogue has read the menu answer, which decides for the whole
// session whether the acceleration is the quantity given; a web page
// learns from it where its session stands before the first case.
void platform_note_direction(bool accel_given);

// Whether the dialogue tells the platform layer of each reply that it
// reads only in part or drops as unreadable.  A web page asks, so that a
// file whose lines would not read as they look can be shown before its
// session reads them; a console has no use for it, and pays nothing for it.
#ifdef __EMSCRIPTEN__
inline constexpr bool platform_notes_replies = true;
#else
inline constexpr bool platform_notes_replies = false;
#endif

// A reply read only in part, or dropped: its word as the input holds it,
// size bytes from word up to the next white space, of which taken were
// read as the number (0 for a word dropped).
void platform_note_reply(const char *word, std::size_t size, std::size_t taken);

} // namespace tarnvelk

#endif
