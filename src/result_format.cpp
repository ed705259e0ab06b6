// SPDX-License-Identifier: MIT
// The result format.  Four significant digits come from one exactly rounded
// scaling by a power of ten; the library's general formatter is left only
// what that cannot decide: values near a tie, far from 1, or not finite.
#include "result_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <version>
#if defined(__cpp_lib_to_chars)
#include <charconv>
#else
#include <cstdio>
#endif

#include "powers_of_ten.h"

namespace tarnvelk {

namespace {

int binary_exponent_of(double x)
{
	std::uint64_t bits = 0;
	std::memcpy(&bits, &x, sizeof bits);
	return static_cast<int>(bits >> 52) - 1023;
}

// Rounds magnitude to four significant digits, as printf does: gives the
// digits (1000 to 9999) and the decimal exponent of the first one.  The one
// rounding in the scaling is far smaller than the margin kept around ties,
// so the result is exact; near a tie, and far from 1 where the scale would
// not be exact, it gives false and the library decides.
bool round_to_four_digits(double magnitude, int &digits, int &exponent)
{
	if (!(magnitude >= 1e-15 && magnitude < 1e15))
		return false;
	int e = (binary_exponent_of(magnitude) * 1233) >> 12; // within one of the decade
	for (int tries = 0; tries < 3; tries++) {
		double scaled = scaled_by_power_of_ten(magnitude, 3 - e);
		if (scaled < 1000.0) {
			e--;
			continue;
		}
		if (scaled >= 10000.0) {
			e++;
			continue;
		}
		auto whole = static_cast<int>(scaled);
		double fraction = scaled - whole;
		if (std::fabs(fraction - 0.5) < 1e-6)
			return false;
		digits = fraction > 0.5 ? whole + 1 : whole;
		exponent = e;
		if (digits == 10000) {
			digits = 1000;
			exponent++;
		}
		return true;
	}
	return false;
}

// Writes digits * 10^(exponent - 3) as "%.4g" does, trailing zeros dropped.
std::size_t spell_four_digits(bool negative, int digits, int exponent, char *out)
{
	char d[4];
	for (int i = 3; i >= 0; i--) {
		d[i] = static_cast<char>('0' + digits % 10);
		digits /= 10;
	}
	int kept = 4;
	while (kept > 1 && d[kept - 1] == '0')
		kept--;
	char *p = out;
	if (negative)
		*p++ = '-';
	if (exponent >= 0 && exponent <= 3) {
		for (int i = 0; i <= exponent; i++)
			*p++ = d[i];
		if (kept > exponent + 1)
			*p++ = '.';
		for (int i = exponent + 1; i < kept; i++)
			*p++ = d[i];
	} else if (exponent < 0 && exponent >= -4) {
		*p++ = '0';
		*p++ = '.';
		for (int i = -1; i > exponent; i--)
			*p++ = '0';
		for (int i = 0; i < kept; i++)
			*p++ = d[i];
	} else {
		*p++ = d[0];
		if (kept > 1)
			*p++ = '.';
		for (int i = 1; i < kept; i++)
			*p++ = d[i];
		*p++ = 'e';
		*p++ = exponent < 0 ? '-' : '+';
		int magnitude = exponent < 0 ? -exponent : exponent;
		*p++ = static_cast<char>('0' + magnitude / 10);
		*p++ = static_cast<char>('0' + magnitude % 10);
	}
	return static_cast<std::size_t>(p - out);
}

// to_chars with a precision is defined to write what printf("%.4g") does;
// where the library lacks it, printf is the same text, more slowly.
std::size_t spell_by_library(double value, char *out, std::size_t size)
{
#if defined(__cpp_lib_to_chars)
	return static_cast<std::size_t>(
		std::to_chars(out, out + size, value, std::chars_format::general, 4).ptr - out);
#else
	int n = std::snprintf(out, size, "%.4g", value);
	return n < 0 ? 0 : static_cast<std::size_t>(n);
#endif
}

} // namespace

std::size_t format_result(double value, char *out)
{
	constexpr std::size_t width = 8;
	char text[result_field_max];
	std::size_t len = 0;
	int digits = 0;
	int exponent = 0;
	if (round_to_four_digits(std::fabs(value), digits, exponent))
		len = spell_four_digits(std::signbit(value), digits, exponent, text);
	else
		len = spell_by_library(value, text, sizeof text);
	std::size_t pad = len < width ? width - len : 0;
	std::memset(out, ' ', pad);
	std::memcpy(out + pad, text, len);
	return pad + len;
}

} // namespace tarnvelk
