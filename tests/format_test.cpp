// SPDX-License-Identifier: MIT
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "printf_reference.h"
#include "result_format.h"

namespace {

using namespace tarnvelk;

// Builds the string from the buffer and the length format_result returns, so a test sees exactly
// the bytes written and nothing past them.
std::string formatted(double value)
{
	char out[result_field_max];
	return {out, format_result(value, out)};
}

TEST(result_format, worked_examples)
{
	constexpr double inf = std::numeric_limits<double>::infinity();
	EXPECT_EQ(formatted(0.09777494221485595), " 0.09777");
	EXPECT_EQ(formatted(1.0), "       1");
	EXPECT_EQ(formatted(0.1), "     0.1");
	EXPECT_EQ(formatted(1.0227569327553740), "   1.023");
	EXPECT_EQ(formatted(3.911e-05), "3.911e-05");
	EXPECT_EQ(formatted(9999.5), "   1e+04");
	EXPECT_EQ(formatted(-1234.5), "   -1234");
	EXPECT_EQ(formatted(-1.7976931348623157e308), "-1.798e+308");
	EXPECT_EQ(formatted(inf), "     inf");
	EXPECT_EQ(formatted(-inf), "    -inf");
	EXPECT_EQ(formatted(std::numeric_limits<double>::quiet_NaN()), "     nan");
	EXPECT_EQ(formatted(-std::numeric_limits<double>::quiet_NaN()), "    -nan");
	// Negative zero keeps its sign.
	EXPECT_EQ(formatted(-0.0), "      -0");
}

// Where the fifth digit is a 5 and nothing follows it in decimal, the
// double decides: an exact tie goes to the even digit, and a double a
// little above or below it, as most decimals are, goes that way.  The
// expected texts are Python's "%8.4g", and the negatives the C library's.
TEST(result_format, ties_and_doubles_beside_them)
{
	const struct {
		double value;
		const char *text;
	} rows[] = {
		{1234.5, "    1234"},
		{1235.5, "    1236"},
		{9999.5, "   1e+04"},
		{0.0625, "  0.0625"},
		{1.0005, "       1"},                  // 1.000499999...
		{1.0015, "   1.002"},                  // 1.001500000...06
		{0.00012345, "0.0001234"},             // below
		{0.00012355, "0.0001235"},             // below
		{2.5e-05, " 2.5e-05"},
		{12345.0, "1.234e+04"},
		{12355.0, "1.236e+04"},
		{99995000000000.0, "   1e+14"},
		{99994999999999.98, "9.999e+13"},
		{123450000000000.0, "1.234e+14"},
		{123449999999999.98, "1.234e+14"},
		{123450000000000.02, "1.235e+14"},
		{12345000000.000002, "1.235e+10"},
		{1234499.9999999998, "1.234e+06"},
		{1234500.0000000002, "1.235e+06"},
	};
	for (const auto &row : rows) {
		EXPECT_EQ(formatted(row.value), row.text) << std::hexfloat << row.value;
		// The negatives are checked against the C library at run time, so the sign is tested on
		// the same rows without a second table.
		EXPECT_EQ(formatted(-row.value), printf_formatted(-row.value))
			<< std::hexfloat << -row.value;
	}
}

// Under "%g", exponent form is chosen when the decimal exponent is below -4 or at least 4. So
// 0.0001 stays fixed while 0.00009999 does not, and 1e4 becomes 1e+04 while 9999.4999999 stays
// 9999. The list also covers the smallest subnormal, the smallest normal and the largest double.
TEST(result_format, matches_printf)
{
	const double boundaries[] = {
		0.0, 9999.5, 9999.4999999, 99995.0, 0.000099995, 0.0001, 0.00009999,
		0.00099995, 1e-4, 1e4, 123456789.0, 5e-324, 2.2250738585072014e-308,
		1.7976931348623157e308, 0.5, 1.00005, 1.00015, 12.345, 0.12345,
	};
	for (double v : boundaries) {
		EXPECT_EQ(formatted(v), printf_formatted(v));
		EXPECT_EQ(formatted(-v), printf_formatted(-v));
	}
	std::mt19937_64 rng(20070529);
	std::uniform_real_distribution<double> exponent(-12.0, 12.0);
	// Each round checks a value spread evenly over 10^-12 to 10^12 on a log scale, and a raw bit
	// pattern that may be a NaN, an infinity or a subnormal.
	for (int i = 0; i < 100000; i++) {
		double wide = std::pow(10.0, exponent(rng));
		std::uint64_t bits = rng();
		double any;
		std::memcpy(&any, &bits, sizeof any);
		ASSERT_EQ(formatted(wide), printf_formatted(wide));
		ASSERT_EQ(formatted(any), printf_formatted(any)) << std::hexfloat << any;
	}
}

TEST(result_format, matches_printf_on_millions_of_doubles)
{
	std::mt19937_64 rng(29);
	std::uniform_real_distribution<double> exponent(-20.0, 20.0);
	for (int i = 0; i < 3000000; i++) {
		double v = 0.0;
		// The three kinds of value take turns by i % 3.
		switch (i % 3) {
		case 0: // any bit pattern: subnormals, infinities, NaNs of both signs
			v = std::bit_cast<double>(rng());
			break;
		case 1:
			v = std::pow(10.0, exponent(rng));
			break;
		default: { // at and beside a tie of the fifth digit, e.g. 9999.5
			auto digits = static_cast<double>(10000 + rng() % 90000) + 0.5;
			// The exponent runs from -24 to 15. nextafter then moves one double toward zero or
			// toward infinity, so the checked value is a neighbour of the scaled one.
			v = digits * std::pow(10.0, static_cast<int>(rng() % 40) - 24);
			v = std::nextafter(v, rng() % 2 ? 0.0 : HUGE_VAL);
			break;
		}
		}
		ASSERT_EQ(formatted(v), printf_formatted(v)) << std::hexfloat << v;
	}
	// These values round up into the next power of ten, as 9999.5 does to 1e+04, which can switch
	// the output between fixed and exponent form. Each is checked together with its two
	// neighbours.
	for (double v : {9999.5, 99995.0, 0.000099995, 0.00099995, 999.95, 1e-5,
	                 9.9995e-5, 9.9995e14, 9.9995e15}) {
		EXPECT_EQ(formatted(v), printf_formatted(v));
		EXPECT_EQ(formatted(std::nextafter(v, 0.0)), printf_formatted(std::nextafter(v, 0.0)));
		EXPECT_EQ(formatted(std::nextafter(v, 1e300)), printf_formatted(std::nextafter(v, 1e300)));
	}
}

} // namespace
