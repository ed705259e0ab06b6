/* SPDX-License-Identifier: MIT */
/*
 * The dialogue's texts and the layout of its result fields, every space
 * exact: the one place that holds them.  The program writes them, and the
 * benchmark's baseline (in C, hence macros), the fuzz target's output
 * grammar and the tests' expected lines are built from them; the golden
 * transcripts in tests/transcripts spell them out on their own, as the
 * independent check of the wording.
 *
 * Every message begins with a line break.  Every question ends with one;
 * the first menu line and the displacement line end without one and get it
 * from the text after them.  The two spaces in "rel disp  from" and before
 * "rel disp =" line up the columns below them.
 */
#ifndef TARNVELK_DIALOGUE_TEXTS_H
#define TARNVELK_DIALOGUE_TEXTS_H

#define TARNVELK_BANNER \
	"\n tarnvelk   ver 1.0   May 29, 2007 \n" \
	"\n Written by the tarnvelk authors <tarnvelk@example.org> \n"
/* The first question, asked once; its reply is the direction. */
#define TARNVELK_MENU \
	"\n  Select analysis:  \n" \
	"\n  1=calculate rel disp  from abs accel " \
	"\n  2=calculate abs accel from rel disp \n"
/* The questions of each case: the frequency, then one of the quantities. */
#define TARNVELK_ASK_FREQUENCY "\n Enter natural frequency (Hz) \n"
#define TARNVELK_ASK_ACCEL "\n Enter absolute acceleration (G) \n"
#define TARNVELK_ASK_DISP "\n Enter relative displacement (inch) \n"
/* The result: each label, a result field, its unit. */
#define TARNVELK_DISP_LABEL "\n\n  rel disp = "
#define TARNVELK_DISP_UNIT " inch"
#define TARNVELK_ACCEL_LABEL "\n abs accel = "
#define TARNVELK_ACCEL_UNIT " G\n"
/* The last question of each case; the reply 2 ends the program. */
#define TARNVELK_ASK_ANOTHER "\n\n Another case?  1=yes 2=no \n"

/* A result field is printf's "%8.4g": this many significant digits, right
 * aligned in at least this many characters. */
#define TARNVELK_RESULT_DIGITS 4
#define TARNVELK_RESULT_WIDTH 8

#ifdef __cplusplus
#include <cstddef>
#include <string_view>

namespace tarnvelk {

inline constexpr std::string_view banner = TARNVELK_BANNER;
inline constexpr std::string_view menu = TARNVELK_MENU;
inline constexpr std::string_view ask_frequency = TARNVELK_ASK_FREQUENCY;
inline constexpr std::string_view ask_accel = TARNVELK_ASK_ACCEL;
inline constexpr std::string_view ask_disp = TARNVELK_ASK_DISP;
inline constexpr std::string_view disp_label = TARNVELK_DISP_LABEL;
inline constexpr std::string_view disp_unit = TARNVELK_DISP_UNIT;
inline constexpr std::string_view accel_label = TARNVELK_ACCEL_LABEL;
inline constexpr std::string_view accel_unit = TARNVELK_ACCEL_UNIT;
inline constexpr std::string_view ask_another = TARNVELK_ASK_ANOTHER;

inline constexpr int result_digits = TARNVELK_RESULT_DIGITS;
inline constexpr std::size_t result_width = TARNVELK_RESULT_WIDTH;

} // namespace tarnvelk
#endif

#endif
