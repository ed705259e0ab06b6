// SPDX-License-Identifier: MIT
// The reply scanner and the result format against the C library functions
// they must agree with.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "console_input.h"
#include "printf_reference.h"
#include "result_format.h"

namespace {

using namespace tarnvelk;

// Texts built from the pieces of numbers, often well formed, often not.
std::string random_real_text(std::mt19937_64 &rng)
{
	static const char *const pieces[] = {
		"0", "1", "7", "9", "12", "000", "99999999999999999999", ".", ".",
		"e", "E", "e-", "e+", "+", "-", "x", "0x", "0X", "p", "P-", "a", "F",
		"inf", "INF", "inity", "nan", "NaN", "(", ")", "_", "9e", "e308",
		"e-324", "e400", "4.9", "2.2250738585072011", "1797693134862315", "5",
	};
	std::string text;
	auto n = 1 + rng() % 6;
	for (std::size_t i = 0; i < n; i++)
		text += pieces[rng() % std::size(pieces)];
	return text;
}

std::string random_decimal_text(std::mt19937_64 &rng)
{
	char buf[64];
	double v = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 120);
	switch (rng() % 6) {
	case 0: std::snprintf(buf, sizeof buf, "%.17g", v); break;
	case 1: std::snprintf(buf, sizeof buf, "%.6g", v); break;
	case 2: std::snprintf(buf, sizeof buf, "%.25e", v); break;
	case 3: std::snprintf(buf, sizeof buf, "%.3f", v); break;
	case 4: std::snprintf(buf, sizeof buf, "%a", v); break;
	default: std::snprintf(buf, sizeof buf, "%.40g", v); break;
	}
	return buf;
}

// mingw-w64's strtod() takes any characters between "nan(" and ")", where
// C allows only letters, digits and underscores; the scanner keeps C's
// rule everywhere, as its table shows.
#ifdef _WIN32
constexpr bool strtod_is_lax_inside_nan = true;
#else
constexpr bool strtod_is_lax_inside_nan = false;
#endif

TEST(differential, real_replies_agree_with_strtod)
{
	std::mt19937_64 rng(386);
	int read_count = 0;
	console_input in("");
	for (int i = 0; i < 200000; i++) {
		std::string text = i % 2 ? random_real_text(rng) : random_decimal_text(rng);
		if (rng() % 4 == 0)
			text = (rng() % 2 ? "-" : "+") + text;
		// Alone at the end of the input, or followed by more, where the
		// scanner can take a word of text at a time.
		std::string input = text + (rng() % 2 ? " " : " and the next reply");
		in.load(input);
		double value = 0.0;
		reply r = in.real(value);
		ASSERT_NE(r, reply::end) << text;
		std::size_t taken = input.size() - in.rest().size();
		char *end = nullptr;
		errno = 0;
		double expected = std::strtod(text.c_str(), &end);
		auto strtod_taken = static_cast<std::size_t>(end - text.c_str());
		if (r == reply::read) {
			read_count++;
			ASSERT_EQ(strtod_taken, taken) << text;
			if (std::isnan(expected)) {
				// Not every C library keeps the sign of "-nan"; the scanner does.
				ASSERT_TRUE(std::isnan(value)) << text;
				ASSERT_EQ(std::signbit(value), text[0] == '-') << text;
				continue;
			}
			ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
				<< text;
		} else if (!strtod_is_lax_inside_nan || text.find('(') == std::string::npos) {
			ASSERT_NE(strtod_taken, text.size()) << text;
		}
	}
	EXPECT_GT(read_count, 100000);
}

std::uint64_t bits_of(double value)
{
	return std::bit_cast<std::uint64_t>(value);
}

// The edges of the scanner's paths: seven and eight digits, which a word
// of text holds or does not, with and without a point; 19 and 20 digits,
// which a 64-bit mantissa holds or does not; 2^53 and its neighbours, the
// last mantissa that converts exactly; the largest powers of ten a double
// holds exactly and the first it does not.  Each reply is followed by
// more text, and comes whole and cut by a read at every byte.
TEST(differential, real_reply_edges_agree_with_strtod_in_any_pieces)
{
	const char *const edges[] = {
		"1234567", "12345678", "123456789", "1234.567", "1234.5678", "0.0123457",
		".1234567", ".12345678", "1234567.", "12345678.", "0.5", "7", "0", ".0",
		"1234567890123456789", "12345678901234567890", "9999999999999999999",
		"18446744073709551615", "18446744073709551616", "1.234567890123456789",
		"123456789012345678.9", "0.00000000000000000001",
		"9007199254740992", "9007199254740993", "9007199254740994", "9007199254740995",
		"9007199254740993.0", "900719925474099.3", "9007199254740993e-10",
		"1e22", "1e23", "1e-22", "1e-23", "9007199254740992e22", "9007199254740992e-22",
		"9007199254740993e22", "10000000000000000000000", "0.0000000000000000000001",
		"1.7976931348623157e308", "4.9e-324",
	};
	const std::string after = "\n" + std::string(20, ' ') + "1";
	console_input in("");
	for (const char *edge : edges) {
		for (const char *sign : {"", "-", "+"}) {
			const std::string reply_text = sign + std::string(edge);
			const std::string text = reply_text + after;
			const double expected = std::strtod(reply_text.c_str(), nullptr);
			for (std::size_t cut = 0; cut <= text.size(); cut++) {
				in.load_cut(text, cut);
				double value = 0.0;
				ASSERT_EQ(in.real(value), reply::read) << reply_text << " cut at " << cut;
				ASSERT_EQ(bits_of(value), bits_of(expected)) << reply_text << " cut at " << cut;
				ASSERT_EQ(in.rest(), after) << reply_text << " cut at " << cut;
			}
		}
	}
}

TEST(differential, integer_reply_edges_agree_with_strtol_in_any_pieces)
{
	const char *const edges[] = {
		"0", "-0", "+7", "1234567", "12345678", "123456789", "2147483647",
		"2147483648", "-2147483648", "-2147483649", "4294967296", "-4294967297",
		"9223372036854775807", "9223372036854775808", "99999999999999999999",
	};
	const std::string after = "\n" + std::string(20, ' ') + "1";
	console_input in("");
	for (const char *edge : edges) {
		const std::string text = edge + after;
		const long expected = std::clamp<long>(std::strtol(edge, nullptr, 10), INT32_MIN, INT32_MAX);
		for (std::size_t cut = 0; cut <= text.size(); cut++) {
			in.load_cut(text, cut);
			std::int32_t value = 0;
			ASSERT_EQ(in.integer(value), reply::read) << edge << " cut at " << cut;
			ASSERT_EQ(value, expected) << edge << " cut at " << cut;
			ASSERT_EQ(in.rest(), after) << edge << " cut at " << cut;
		}
	}
}

TEST(differential, integer_replies_agree_with_strtol)
{
	std::mt19937_64 rng(2007);
	console_input in("");
	for (int i = 0; i < 100000; i++) {
		std::string text = rng() % 3 == 0 ? (rng() % 2 ? "-" : "+") : "";
		auto digits = 1 + rng() % 25;
		for (std::size_t d = 0; d < digits; d++)
			text += static_cast<char>('0' + rng() % 10);
		in.load(text + " ");
		std::int32_t value = 0;
		ASSERT_EQ(in.integer(value), reply::read) << text;
		long expected = std::strtol(text.c_str(), nullptr, 10);
		expected = std::clamp<long>(expected, INT32_MIN, INT32_MAX);
		ASSERT_EQ(value, expected) << text;
	}
}

std::string formatted(double value)
{
	char out[tarnvelk::result_field_max];
	return {out, tarnvelk::format_result(value, out)};
}

// Every four digits at every decimal exponent that the result format spells
// itself, of either sign, exactly and beside: every layout of the digits,
// point, zeros and exponent, and every way the last digits can be zeros.
// Then halfway between each two neighbours of four digits, where rounding
// decides, and the doubles on either side of that.
TEST(differential, every_four_digits_at_every_exponent_agree_with_printf)
{
	for (int exponent = -16; exponent <= 16; exponent++) {
		const double scale = std::pow(10.0, exponent - 3);
		for (int digits = 1000; digits <= 9999; digits++) {
			for (double half : {0.0, 0.5}) {
				const double v = (digits + half) * scale;
				for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, HUGE_VAL)}) {
					ASSERT_EQ(formatted(w), printf_formatted(w)) << std::hexfloat << w;
					ASSERT_EQ(formatted(-w), printf_formatted(-w)) << std::hexfloat << -w;
				}
			}
		}
	}
}

} // namespace
