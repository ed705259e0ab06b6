// SPDX-License-Identifier: MIT
// The reply scanner: what a number is, one character at a time.
//
// A reply is the longest run of characters that is, or could still become,
// a number of the kind asked for, as C's formatted input takes it; the
// first character that cannot continue the run is not part of it.  So
// "1e+x" is no number, though strtod() would take its "1".  The caller
// feeds characters to a scan until one is refused, then asks whether the
// run so far is a whole number.
//
// Integers are an optional sign and decimal digits, saturated to 32 bits.
// Reals are anything strtod() takes in the C locale: decimal, hexadecimal,
// inf, infinity, nan and nan(chars), in any case, with an optional sign.
// The slow path hands a whole run to strtod(), so what the scanner takes
// must stay within strtod()'s syntax: a form beyond it (a decimal comma,
// say) needs a conversion of its own, and the differential tests, which
// hold the scanner to strtod(), then a reference of their own.
#ifndef TARNVELK_REPLY_SCANNER_H
#define TARNVELK_REPLY_SCANNER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnvelk {

inline bool is_reply_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool is_digit(int c)
{
	return c >= '0' && c <= '9';
}

inline bool is_sign(int c)
{
	return c == '+' || c == '-';
}

// Integer replies are one per case, so their scan is inline.
struct integer_scan {
	std::int64_t magnitude;
	bool started;
	bool negative;
	bool any_digit;
};

inline constexpr std::int64_t integer_scan_limit = std::int64_t{1} << 31;

inline bool integer_scan_step(integer_scan &s, int c)
{
	if (is_digit(c)) {
		s.magnitude = std::min(s.magnitude * 10 + (c - '0'), integer_scan_limit);
		s.started = s.any_digit = true;
		return true;
	}
	if (s.started || !is_sign(c))
		return false;
	s.started = true;
	s.negative = c == '-';
	return true;
}

// Gives false, storing nothing, unless the run is a whole integer.
inline bool integer_scan_done(const integer_scan &s, std::int32_t &value)
{
	if (!s.any_digit)
		return false;
	value = static_cast<std::int32_t>(
		s.negative ? -s.magnitude : std::min(s.magnitude, integer_scan_limit - 1));
	return true;
}

enum class real_state {
	start, sign, zero, digits, dot, fraction, exp_mark, exp_sign,
	exp_digits, hex_mark, hex_digits, hex_dot, hex_fraction, hex_exp_mark,
	hex_exp_sign, hex_exp_digits, word, nan_open, nan_close
};

// A real longer than this is dropped whole rather than kept.
inline constexpr std::size_t max_real_length = std::size_t{64} * 1024;

struct real_scan {
	real_state state;
	const char *word; // "infinity" or "nan" while in real_state::word
	std::size_t word_len;
	std::size_t len;
	bool too_long;
	char text[max_real_length + 1];
};

void real_scan_start(real_scan &s);
bool real_scan_step(real_scan &s, int c);
bool real_scan_complete(const real_scan &s);
// Gives false, storing nothing, unless the run is a whole real that fits.
bool real_scan_done(real_scan &s, double &value);

// The common reply, a plain decimal, read straight from text: gives its
// length, or 0 when the text does not hold it whole followed by another
// character, and the scan one character at a time must decide.
std::size_t scan_plain_decimal(std::string_view text, double &value);

} // namespace tarnvelk

#endif
