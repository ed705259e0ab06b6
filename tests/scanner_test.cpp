// SPDX-License-Identifier: MIT
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "console_input.h"

namespace {

using namespace tarnvelk;

using namespace std::string_literals;

// Tests the console scanner. Most cases build a console_input over a given text, make one integer
// or real call into a value that already holds 99, and then check three things: the reply, the
// value left behind and the unread rest. Because no row reads 99, a row that replies unreadable or
// end shows the value was left alone. Other tests call scan_plain_decimal directly, and read a
// number that straddles console_buffer_size or is longer than it.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr auto read = reply::read;
constexpr auto unreadable = reply::unreadable;
constexpr auto end = reply::end;

// Turns a reply into a word so that a failed EXPECT_STREQ prints text rather than an enum; any
// reply other than read and unreadable prints "end".
const char *name(reply r)
{
	return r == read ? "read" : r == unreadable ? "unreadable" : "end";
}

struct integer_row {
	std::string input;
	reply result;
	std::int32_t value;
	std::string rest;
};

TEST(scanner, integer_replies)
{
	// An out-of-range integer still replies read and saturates to the int32 limits, so
	// "4294967297" gives 2147483647. An unreadable token is dropped up to the next whitespace,
	// leaving " 5". A lone "+" at the text's end replies end, like blank text.
	const integer_row rows[] = {
		{"1", read, 1, ""},
		{" \t\n\v\f\r42 x", read, 42, " x"},
		{"+7\n", read, 7, "\n"},
		{"-3 ", read, -3, " "},
		{"007", read, 7, ""},
		{"1.5\n", read, 1, ".5\n"},
		{"12abc", read, 12, "abc"},
		{"2147483647", read, 2147483647, ""},
		{"2147483648", read, 2147483647, ""},
		{"4294967297", read, 2147483647, ""},
		{"-2147483648", read, -2147483647 - 1, ""},
		{"-99999999999999999999", read, -2147483647 - 1, ""},
		{"abc 5", unreadable, 99, " 5"},
		{"- 5", unreadable, 99, " 5"},
		{"-x1 2", unreadable, 99, " 2"},
		{"\0\xff\xfe 3"s, unreadable, 99, " 3"},
		{"", end, 99, ""},
		{" \n\t ", end, 99, ""},
		{"+", end, 99, ""},
	};
	for (const integer_row &r : rows) {
		SCOPED_TRACE("input \"" + r.input + "\"");
		console_input in(r.input);
		std::int32_t value = 99;
		EXPECT_STREQ(name(in.integer(value)), name(r.result));
		EXPECT_EQ(value, r.value);
		EXPECT_EQ(in.rest(), r.rest);
	}
}

struct real_row {
	std::string input;
	reply result;
	double value;
	std::string rest;
};

TEST(scanner, real_replies)
{
	// The two 0.3 rows differ only in their last bit, which checks that long decimal text is
	// rounded correctly. An unreadable token drops its characters up to whitespace, so "nan(x y"
	// leaves " y". A "1e", "0x", "nan(" or "-" that ends the text replies end.
	const real_row rows[] = {
		{"10", read, 10.0, ""},
		{"\n\n 0.1\n", read, 0.1, "\n"},
		{".5", read, 0.5, ""},
		{"1.", read, 1.0, ""},
		{"-0", read, -0.0, ""},
		{"+2.5e3x", read, 2500.0, "x"},
		{"1E-2 ", read, 0.01, " "},
		{"12 34", read, 12.0, " 34"},
		{"0.30000000000000001665", read, 0x1.3333333333333p-2, ""},
		{"0.3000000000000000166533453693773481063544750213623046875", read,
		 0x1.3333333333334p-2, ""},
		{"2.2250738585072011e-308", read, 0x0.fffffffffffffp-1022, ""},
		{"1e400", read, inf, ""},
		{"-1e400", read, -inf, ""},
		{"1e-400", read, 0.0, ""},
		{"4.9e-324", read, 0x0.0000000000001p-1022, ""},
		{"0x1.8p3", read, 12.0, ""},
		{"0X.8P+1,", read, 1.0, ","},
		{"-0x10", read, -16.0, ""},
		{"0x1p-1074", read, 0x0.0000000000001p-1022, ""},
		{"0", read, 0.0, ""},
		{"0xg 1", unreadable, 99.0, " 1"},
		{"inf", read, inf, ""},
		{"-Infinity", read, -inf, ""},
		{"INFINITYx", read, inf, "x"},
		{"infx", read, inf, "x"},
		{"nan", read, nan, ""},
		{"-NaN(abc_1) 2", read, nan, " 2"},
		{"nan()", read, nan, ""},
		{"100ergs 5", unreadable, 99.0, " 5"},
		{"1e+x 5", unreadable, 99.0, " 5"},
		{"infin 1", unreadable, 99.0, " 1"},
		{"nan(x y", unreadable, 99.0, " y"},
		{"nan(a{b) 1", unreadable, 99.0, " 1"},
		{". 3", unreadable, 99.0, " 3"},
		{"abc\tdef", unreadable, 99.0, "\tdef"},
		{"+-1 2", unreadable, 99.0, " 2"},
		{"\0 1"s, unreadable, 99.0, " 1"},
		{"1e", end, 99.0, ""},
		{"0x", end, 99.0, ""},
		{"nan(", end, 99.0, ""},
		{"-", end, 99.0, ""},
		{"  ", end, 99.0, ""},
	};
	for (const real_row &r : rows) {
		SCOPED_TRACE("input \"" + r.input + "\"");
		console_input in(r.input);
		double value = 99.0;
		EXPECT_STREQ(name(in.real(value)), name(r.result));
		// The rows fix no sign or payload for NaN, so only NaN-ness is checked; every other value
		// is compared bit for bit, so -0 and subnormals must match exactly.
		if (std::isnan(r.value))
			EXPECT_TRUE(std::isnan(value)) << value;
		else
			EXPECT_EQ(std::bit_cast<std::uint64_t>(value),
			          std::bit_cast<std::uint64_t>(r.value))
				<< value << " != " << r.value;
		EXPECT_EQ(in.rest(), r.rest);
	}
}

// The fast path takes a plain decimal only when the text shows where it
// ends; a number that reaches the end of what has been read may go on in
// the next read.
TEST(scanner, plain_decimals_only_when_followed_by_another_character)
{
	struct row {
		std::string text;
		std::size_t length;
		double value;
	};
	// A length of 0 means the fast path declined and value stays 99. That happens at the text's
	// end, for hex, inf and twenty digits. A following space, newline or comma gives the length,
	// as in "-2.5," giving 4.
	const row rows[] = {
		{"", 0, 99.0},
		{"1e1", 0, 99.0},
		{"1e1 ", 3, 10.0},
		{"1e10\n", 4, 1e10},
		{"-2.5,", 4, -2.5},
		{"10", 0, 99.0},
		{"1.", 0, 99.0},
		{"1e", 0, 99.0},
		{"1e-", 0, 99.0},
		{"1e+ ", 0, 99.0},
		{"0x1 ", 0, 99.0},
		{"12345678901234567890 ", 0, 99.0},
		{"inf ", 0, 99.0},
	};
	for (const row &r : rows) {
		SCOPED_TRACE("text \"" + r.text + "\"");
		double value = 99.0;
		EXPECT_EQ(scan_plain_decimal(r.text, value), r.length);
		EXPECT_EQ(value, r.value);
	}
}

TEST(scanner, replies_across_buffer_boundaries)
{
	// The number straddles the first read of the console's buffer.
	std::string text(console_buffer_size - 3, ' ');
	text += "123.456e1 7 8";
	console_input in(text);
	double value = 0.0;
	std::int32_t seven = 0;
	std::int32_t eight = 0;
	ASSERT_EQ(in.real(value), read);
	EXPECT_EQ(value, 1234.56);
	EXPECT_EQ(in.integer(seven), read);
	EXPECT_EQ(in.integer(eight), read);
	EXPECT_EQ(seven, 7);
	EXPECT_EQ(eight, 8);
}

TEST(scanner, overlong_replies)
{
	// A real too long for the buffer is dropped whole; an integer that long
	// still saturates.
	const std::string digits = "1" + std::string(3 * console_buffer_size, '0');
	console_input real_in(digits + " 2.5");
	double value = 0.0;
	EXPECT_EQ(real_in.real(value), unreadable);
	EXPECT_EQ(real_in.real(value), read);
	EXPECT_EQ(value, 2.5);

	console_input integer_in(digits + " 3");
	std::int32_t choice = 0;
	// Unlike real, integer reads the overlong number whole, saturating, and stops at the space
	// before " 3".
	EXPECT_EQ(integer_in.integer(choice), read);
	EXPECT_EQ(choice, 2147483647);
	EXPECT_EQ(integer_in.rest(), " 3");
}

} // namespace
