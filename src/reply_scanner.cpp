// SPDX-License-Identifier: MIT
// The reply scanner: the syntax of integer and real replies, and a fast
// path for plain decimals that gives the same double as strtod().
#include "reply_scanner.h"

#include "powers_of_ten.h"
#include "text_words.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <version>
#if defined(__cpp_lib_to_chars) && !defined(__GLIBC__)
#define TARNVELK_READ_BY_FROM_CHARS 1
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

// A decimal too long for an exact scaling, its digits from first to last
// and its sign, if any, just before first: gives the length of the reply,
// from text, or 0 to leave it to the slow way, to strtod().  It goes to
// from_chars, which rounds as strtod() does; but the slow way takes it
// where the C library rounds as exactly (the GNU C library) or there is no
// floating-point from_chars, so that a dynamically linked program then
// needs nothing of the C++ runtime.
std::size_t read_long_decimal(const char *text, const char *first, const char *last, double &value)
{
#if defined(TARNVELK_READ_BY_FROM_CHARS)
	double magnitude = 0.0;
	auto [stop, ec] = std::from_chars(first, last, magnitude);
	// The text is a decimal that the scan has checked, which from_chars
	// reads to its end; stopping short would mean the two disagree about
	// its syntax, and the slow way is then the safe one.
	if (ec != std::errc{} || stop != last) // GCOVR_EXCL_BR_LINE: see above
		return 0;
	value = first != text && first[-1] == '-' ? -magnitude : magnitude;
	return static_cast<std::size_t>(last - text);
#else
	(void)text, (void)first, (void)last, (void)value;
	return 0;
#endif
}

// How many of the eight bytes of w, from the first, are decimal digits.
// After the xor a digit's byte is 0 to 9, and adding 0x76 sets its top bit
// only for 10 and more; a carry out of a byte that is no digit can only
// spoil the bytes after it.  A 64-bit machine counts the zeros below the
// first mark in one instruction.  A 32-bit one would count them in libgcc,
// which a dynamically linked program would then need, so there the first
// mark, 1 << (8k + 7), is multiplied by the bytes 1 to 8, which puts 8 - k
// in the top byte: no branch either, which would go one way or the other
// as the replies' lengths vary.
int digit_run_length(std::uint64_t w)
{
	std::uint64_t x = w ^ each_byte('0');
	std::uint64_t not_digit = ((x + each_byte(0x76)) | x) & each_byte(0x80);
	if constexpr (sizeof(void *) >= sizeof not_digit) {
		return not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
	} else {
		std::uint64_t first_mark = not_digit & (~not_digit + 1);
		return 8 - static_cast<int>((first_mark >> 7U) * 0x0807060504030201U >> 56U);
	}
}

// The value of the first count (1 to 8) bytes of w, which are digits: they
// are moved to the top, with zeros below them as leading digits, and then
// neighbours are joined into pairs, the pairs into fours, and those into
// the eight.
std::uint64_t value_of_digits(std::uint64_t w, int count)
{
	std::uint64_t x = (w ^ each_byte('0')) << (8U * static_cast<unsigned>(8 - count));
	x = x * 10 + (x >> 8U);
	constexpr std::uint64_t pairs = 0x000000FF000000FFU;
	return ((x & pairs) * (100 + (std::uint64_t{1000000} << 32U)) +
	        ((x >> 16U) & pairs) * (1 + (std::uint64_t{10000} << 32U))) >> 32U;
}

// The usual reply, such as "123.456" and a line break: up to seven
// digits, with or without a point among them, read as one word.  Gives its
// length, or 0 when there are more digits, or an exponent or an "x"
// follows, and the general path must decide.  The caller sees to it that
// 16 bytes are there.
std::size_t scan_short_decimal(const char *text, double &value)
{
	const char *p = text;
	bool negative = *p == '-';
	if (is_sign(*p))
		p++;
	std::uint64_t digits = eight_bytes_at(p);
	int whole_digits = digit_run_length(digits);
	int digit_count = whole_digits;
	const char *stop = p + whole_digits;
	if (*stop == '.') {
		// The same eight bytes without the point: those before it, then
		// those after it, which are the next word's from there on.
		std::uint64_t before = first_bytes(whole_digits);
		digits = (digits & before) | (eight_bytes_at(p + 1) & ~before);
		digit_count = digit_run_length(digits);
		stop = p + 1 + digit_count;
	}
	int next = *stop | 0x20; // lower case for letters
	if (digit_count == 0 || digit_count == 8 || next == 'e' || next == 'x')
		return 0;
	auto magnitude = static_cast<double>(value_of_digits(digits, digit_count));
	magnitude /= exact_powers_of_ten[digit_count - whole_digits];
	value = negative ? -magnitude : magnitude;
	return static_cast<std::size_t>(stop - text);
}

// Any plain decimal, a byte at a time; kept out of line, so that the
// short path above needs no more registers than it uses.  A mantissa up
// to 2^53 and a power of ten up to 10^22 are exact, so one multiplication
// or division rounds the value correctly; other decimals of up to 19
// digits go to read_long_decimal().
[[gnu::noinline]] std::size_t scan_long_decimal(std::string_view text, double &value)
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
	if (mantissa > (std::uint64_t{1} << 53) || scale < -max_exact_power || scale > max_exact_power)
		return read_long_decimal(text.data(), number, p, value);
	double magnitude = scaled_by_power_of_ten(static_cast<double>(mantissa), scale);
	value = negative ? -magnitude : magnitude;
	return static_cast<std::size_t>(p - text.data());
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

// The short ones, nearly all, a word at a time; the rest a byte at a time.
std::size_t scan_plain_decimal(std::string_view text, double &value)
{
	if (text.size() >= 16) {
		if (std::size_t n = scan_short_decimal(text.data(), value))
			return n;
	}
	return scan_long_decimal(text, value);
}

} // namespace tarnvelk
