// SPDX-License-Identifier: MIT
// The reply scanner: the syntax of integer and real replies, and a fast
// path for plain decimals that gives the same double as strtod().
#include "reply_scanner.h"

#include "powers_of_ten.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <version>
#if defined(__cpp_lib_to_chars)
#include <charconv>
#include <system_error>
#endif

namespace tarnvelk {

namespace {

bool is_hex_digit(int c)
{
	return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int to_lower(int c)
{
	return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool is_nan_char(int c)
{
	int l = to_lower(c);
	return is_digit(c) || (l >= 'a' && l <= 'z') || c == '_';
}

bool step_number_start(real_scan &s, int c)
{
	int l = to_lower(c);
	if (c == '0')
		s.state = real_state::zero;
	else if (is_digit(c))
		s.state = real_state::digits;
	else if (c == '.')
		s.state = real_state::dot;
	else if (l == 'i' || l == 'n') {
		s.state = real_state::word;
		s.word = l == 'i' ? "infinity" : "nan";
		s.word_len = 1;
	} else
		return false;
	return true;
}

bool step_real_state(real_scan &s, int c)
{
	using enum real_state;
	int l = to_lower(c);
	switch (s.state) {
	case start:
		if (is_sign(c)) {
			s.state = sign;
			return true;
		}
		return step_number_start(s, c);
	case sign:
		return step_number_start(s, c);
	case zero:
		if (l == 'x') {
			s.state = hex_mark;
			return true;
		}
		[[fallthrough]];
	case digits:
		if (is_digit(c))
			s.state = digits;
		else if (c == '.')
			s.state = fraction;
		else if (l == 'e')
			s.state = exp_mark;
		else
			return false;
		return true;
	case dot:
		if (!is_digit(c))
			return false;
		s.state = fraction;
		return true;
	case fraction:
		if (l == 'e')
			s.state = exp_mark;
		return is_digit(c) || l == 'e';
	case exp_mark:
		if (is_sign(c)) {
			s.state = exp_sign;
			return true;
		}
		[[fallthrough]];
	case exp_sign:
	case exp_digits:
		if (!is_digit(c))
			return false;
		s.state = exp_digits;
		return true;
	case hex_mark:
	case hex_digits:
		if (is_hex_digit(c))
			s.state = hex_digits;
		else if (c == '.')
			s.state = s.state == hex_mark ? hex_dot : hex_fraction;
		else if (l == 'p' && s.state == hex_digits)
			s.state = hex_exp_mark;
		else
			return false;
		return true;
	case hex_dot:
	case hex_fraction:
		if (is_hex_digit(c))
			s.state = hex_fraction;
		else if (l == 'p' && s.state == hex_fraction)
			s.state = hex_exp_mark;
		else
			return false;
		return true;
	case hex_exp_mark:
		if (is_sign(c)) {
			s.state = hex_exp_sign;
			return true;
		}
		[[fallthrough]];
	case hex_exp_sign:
	case hex_exp_digits:
		if (!is_digit(c))
			return false;
		s.state = hex_exp_digits;
		return true;
	case word:
		if (s.word[s.word_len] != '\0' && l == s.word[s.word_len]) {
			s.word_len++;
			return true;
		}
		if (c == '(' && s.word_len == 3 && s.word[0] == 'n') {
			s.state = nan_open;
			return true;
		}
		return false;
	case nan_open:
		if (c == ')')
			s.state = nan_close;
		return c == ')' || is_nan_char(c);
	default:
		// nan_close, the one state not above: nothing may follow "nan(...)".
		// Written as the default, it is also where the switch would go
		// with a value that no state has.
		return false;
	}
}

// Where the library has no floating-point from_chars, the longer decimals
// go the slow way, to strtod(), which rounds them the same.
bool read_long_decimal(const char *first, const char *last, double &magnitude)
{
#if defined(__cpp_lib_to_chars)
	auto [stop, ec] = std::from_chars(first, last, magnitude);
	// The text is a decimal that the scan has checked, which from_chars
	// reads to its end; stopping short would mean the two disagree about
	// its syntax, and the slow way is then the safe one.
	return ec == std::errc{} && stop == last; // GCOVR_EXCL_BR_LINE: see above
#else
	(void)first, (void)last, (void)magnitude;
	return false;
#endif
}

} // namespace

bool real_scan_complete(const real_scan &s)
{
	using enum real_state;
	switch (s.state) {
	case zero:
	case digits:
	case fraction:
	case exp_digits:
	case hex_digits:
	case hex_fraction:
	case hex_exp_digits:
	case nan_close:
		return true;
	case word:
		return s.word_len == 3 || s.word_len == 8;
	default:
		return false;
	}
}

void real_scan_start(real_scan &s)
{
	s.state = real_state::start;
	s.word = nullptr;
	s.word_len = 0;
	s.len = 0;
	s.too_long = false;
}

bool real_scan_step(real_scan &s, int c)
{
	if (!step_real_state(s, c))
		return false;
	if (s.len < max_real_length)
		s.text[s.len++] = static_cast<char>(c);
	else
		s.too_long = true;
	return true;
}

bool real_scan_done(real_scan &s, double &value)
{
	if (!real_scan_complete(s) || s.too_long)
		return false;
	s.text[s.len] = '\0';
	value = std::strtod(s.text, nullptr);
	// Some C libraries drop the sign of "-nan".
	if (std::isnan(value))
		value = std::copysign(value, s.text[0] == '-' ? -1.0 : 1.0);
	return true;
}

// A mantissa up to 2^53 and a power of ten up to 10^22 are exact, so one
// multiplication or division rounds the value correctly; from_chars, which
// rounds the same way as strtod, takes other decimals of up to 19 digits.
std::size_t scan_plain_decimal(std::string_view text, double &value)
{
	const char *p = text.data();
	const char *end = p + text.size();
	if (p == end)
		return 0;
	bool negative = *p == '-';
	if (is_sign(*p))
		p++;
	const char *number = p;
	std::uint64_t mantissa = 0;
	int digit_count = 0;
	int scale = 0;
	for (; p < end && is_digit(*p); p++, digit_count++)
		mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
	bool lone_zero = digit_count == 1 && *number == '0';
	if (p < end && *p == '.') {
		lone_zero = false;
		for (p++; p < end && is_digit(*p); p++, digit_count++, scale--)
			mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
	}
	if (digit_count == 0 || digit_count > 19 || p == end)
		return 0;
	if (to_lower(*p) == 'e') {
		p++;
		bool negative_exponent = p < end && *p == '-';
		if (p < end && is_sign(*p))
			p++;
		if (p == end || !is_digit(*p))
			return 0;
		int exponent = 0;
		for (; p < end && is_digit(*p); p++)
			exponent = std::min(exponent * 10 + (*p - '0'), 100000);
		scale += negative_exponent ? -exponent : exponent;
	} else if (lone_zero && to_lower(*p) == 'x') {
		return 0;
	}
	if (p == end)
		return 0;
	double magnitude = 0.0;
	if (mantissa <= (std::uint64_t{1} << 53) && scale >= -max_exact_power &&
	    scale <= max_exact_power) {
		magnitude = scaled_by_power_of_ten(static_cast<double>(mantissa), scale);
	} else if (!read_long_decimal(number, p, magnitude)) {
		return 0;
	}
	value = negative ? -magnitude : magnitude;
	return static_cast<std::size_t>(p - text.data());
}

} // namespace tarnvelk
