// SPDX-License-Identifier: MIT
// The result format.  The significant digits (result_digits, four) come
// from one correctly
// rounded scaling by a power of ten and an exact look at what that rounding
// lost; they are spelled in integer arithmetic and put in place a word of
// eight characters at a time.  The C library's formatter is left only the
// values far from 1, where the scale would not be exact, and those that
// are not finite.
//
// The GNU C library's printf rounds exactly, as to_chars does, so there it
// serves for those rare values, and a dynamically linked program then needs
// nothing of the C++ runtime.  Elsewhere to_chars keeps them exact where
// the C library might not be (Windows' C runtime).
#include "result_format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <version>
#if defined(__cpp_lib_to_chars) && !defined(__GLIBC__)
#define TARNVELK_FORMAT_BY_TO_CHARS 1
#include <charconv>
#endif

#include "dialogue_texts.h"
#include "powers_of_ten.h"
#include "text_words.h"

namespace tarnvelk {

namespace {

// What the fast path below is built on.  A change of the digits or the
// width must rework the code that each of these names.
static_assert(result_digits <= 4, "digits_as_text spells at most four digits (n below 43699, "
                                  "in two lanes of two digits)");
static_assert(result_digits <= 4, "spell_digits finds the last digit that is not 0 in the "
                                  "low 32 bits of the word of digits");
static_assert(result_digits + 1 <= 8, "spell_digits puts the digits and their point in one "
                                      "word of eight characters");
static_assert(result_width <= 8, "spell_digits pads the field with one word of eight spaces");
static_assert(result_width <= result_field_max, "a field must fit result_field_max bytes");

constexpr int power_of_ten(int n)
{
	int p = 1;
	for (; n > 0; n--)
		p *= 10;
	return p;
}

// The digits as an integer lie from least_digits (1000) to too_many_digits
// less one (9999); the exponent of the last digit is that of the first less
// last_digit_place (3).
constexpr int last_digit_place = result_digits - 1;
constexpr int least_digits = power_of_ten(last_digit_place);
constexpr int too_many_digits = power_of_ten(result_digits);

int binary_exponent_of(double x)
{
	std::uint64_t bits = 0;
	std::memcpy(&bits, &x, sizeof bits);
	return static_cast<int>(bits >> 52) - 1023;
}

// a * b - product, where product is a * b rounded: exact, by Dekker's
// splitting of each factor into halves whose products a double holds.  It
// relies on every operation rounding once, which the build sees to.
double product_error(double a, double b, double product)
{
	constexpr double splitter = 134217729.0; // 2^27 + 1
	double a_big = splitter * a;
	double a_high = a_big - (a_big - a);
	double a_low = a - a_high;
	double b_big = splitter * b;
	double b_high = b_big - (b_big - b);
	double b_low = b - b_high;
	return ((a_high * b_high - product) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

// Whether x * 10^power lies above its rounded value scaled (1), below it
// (-1), or is it (0).  Dividing by 10^-power, the remainder x - scaled *
// 10^-power tells, and is exact: x and the rounded product nearly cancel.
int rounding_direction(double x, int power, double scaled)
{
	double ten_power = exact_powers_of_ten[power < 0 ? -power : power];
	double error = 0.0;
	if (power >= 0) {
		error = product_error(x, ten_power, scaled);
	} else {
		double back = scaled * ten_power;
		error = (x - back) - product_error(scaled, ten_power, back);
	}
	return error > 0.0 ? 1 : error < 0.0 ? -1 : 0;
}

// Rounds magnitude to result_digits significant digits, as printf does:
// gives the digits (least_digits to too_many_digits - 1) and the decimal
// exponent of the first one.  The
// scaling rounds once, by at most half a unit in the last place, so it
// cannot carry the value across a half between two integers: the
// fraction decides, unless it is exactly one half, when the exact error
// of the scaling does, and an exact tie goes to the even digit, as in
// printf.  Far from 1, where the scale would not be exact, it gives false
// and the library decides.
bool round_to_digits(double magnitude, int &digits, int &exponent)
{
	if (!(magnitude >= 1e-15 && magnitude < 1e15))
		return false;
	// The decade of the power of two below magnitude (1233 / 4096 is just
	// below log10(2), and exact enough over this range): magnitude's own
	// decade or the one below, so the scaled value is at least least_digits.
	int e = (binary_exponent_of(magnitude) * 1233) >> 12;
	double scaled = scaled_by_power_of_ten(magnitude, last_digit_place - e);
	if (scaled >= too_many_digits) {
		e++;
		scaled = scaled_by_power_of_ten(magnitude, last_digit_place - e);
	}
	auto whole = static_cast<int>(scaled);
	double fraction = scaled - whole;
	// Which way rounds is as likely as not: a comparison's value rather
	// than a branch, which the processor would guess wrong half the time.
	digits = whole + static_cast<int>(fraction > 0.5);
	if (fraction == 0.5) {
		int direction = rounding_direction(magnitude, last_digit_place - e, scaled);
		digits = whole + static_cast<int>(direction > 0 || (direction == 0 && whole % 2 == 1));
	}
	exponent = e;
	if (digits == too_many_digits) {
		digits = least_digits;
		exponent++;
	}
	return true;
}

// The decimal digits of n (0 to 9999) as text in the first four bytes of
// a word, and "0" in the others.  n is cut into two lanes of 16 bits, one
// for each pair of digits, and each lane into tens and ones at once:
// k * 103 >> 10 is k / 10 for every k below 100.  Division by a constant
// is a multiplication and a shift in any case; written out, it needs no
// correction for a sign.
std::uint64_t digits_as_text(int n)
{
	auto whole = static_cast<std::uint64_t>(n);
	std::uint64_t high = whole * 5243 >> 19U; // whole / 100, for whole below 43699
	std::uint64_t lanes = high | (whole - 100 * high) << 16U;
	std::uint64_t tens = (lanes * 103 >> 10U) & 0x000F000FU;
	std::uint64_t ones = lanes - 10 * tens;
	return tens | ones << 8U | each_byte('0');
}

// Writes digits * 10^(exponent - last_digit_place) as "%8.4g" does,
// trailing zeros dropped, into out, which has room for result_field_max
// bytes.  The
// length comes first, so that the text is put straight in its place in
// the field, in two words: the digits with their point, and the exponent
// after them; or "0." and zeros, and the digits over the zeros.  The words
// may reach past the text, into bytes beyond the length given back.
std::size_t spell_digits(bool negative, int digits, int exponent, char *out)
{
	constexpr int width = result_width;
	constexpr std::uint64_t point = '.';
	std::uint64_t text = digits_as_text(digits);
	// The digits up to the last that is not 0, in the first half of the
	// word: a 32-bit machine counts bits of a whole word in libgcc.
	auto digit_values = static_cast<std::uint32_t>(text ^ each_byte('0'));
	int kept = static_cast<int>(std::bit_width(digit_values) + 7) / 8;
	std::uint64_t first = 0;
	std::uint64_t second = 0;
	int second_at = 0;
	int len = 0;
	if (exponent >= 0 && exponent <= last_digit_place) {
		std::uint64_t whole = first_bytes(exponent + 1);
		first = (text & whole) | point << (8U * static_cast<unsigned>(exponent + 1)) |
		        (text & ~whole) << 8U;
		len = kept > exponent + 1 ? kept + 1 : exponent + 1;
		second = each_byte(' ');
		second_at = 8;
	} else if (exponent < 0 && exponent >= -4) {
		first = each_byte('0') ^ ('0' ^ point) << 8U; // "0.000000"
		second = text;
		second_at = 1 - exponent;
		len = second_at + kept;
	} else {
		first = (text & 0xFFU) | point << 8U | (text & ~std::uint64_t{0xFF}) << 8U;
		second_at = kept > 1 ? kept + 1 : 1;
		int magnitude = exponent < 0 ? -exponent : exponent;
		std::uint64_t sign = exponent < 0 ? std::uint64_t{'-'} : std::uint64_t{'+'};
		auto tens = static_cast<std::uint64_t>(magnitude * 103 >> 10U);
		auto ones = static_cast<std::uint64_t>(magnitude) - 10 * tens;
		second = 'e' | sign << 8U | ('0' + tens) << 16U | ('0' + ones) << 24U;
		len = second_at + 4;
	}
	len += negative ? 1 : 0;
	put_eight_bytes(out, each_byte(' '));
	char *p = out + (len < width ? width - len : 0);
	if (negative)
		*p++ = '-';
	put_eight_bytes(p, first);
	put_eight_bytes(p + second_at, second);
	return static_cast<std::size_t>(len < width ? width : len);
}

// to_chars with a precision is defined to write what printf("%.4g") does.
std::size_t spell_by_library(double value, char *out, std::size_t size)
{
#if defined(TARNVELK_FORMAT_BY_TO_CHARS)
	return static_cast<std::size_t>(
		std::to_chars(out, out + size, value, std::chars_format::general, result_digits).ptr -
		out);
#else
	return static_cast<std::size_t>(std::max(std::snprintf(out, size, "%.*g", result_digits, value), 0));
#endif
}

} // namespace

std::size_t format_result(double value, char *out)
{
	int digits = 0;
	int exponent = 0;
	if (round_to_digits(std::fabs(value), digits, exponent))
		return spell_digits(std::signbit(value), digits, exponent, out);
	constexpr std::size_t width = result_width;
	char text[result_field_max];
	std::size_t len = spell_by_library(value, text, sizeof text);
	std::size_t pad = len < width ? width - len : 0;
	std::memset(out, ' ', pad);
	std::memcpy(out + pad, text, len);
	return pad + len;
}

} // namespace tarnvelk
