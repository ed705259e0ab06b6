// SPDX-License-Identifier: MIT
// Expected values were worked out outside the program: the decimal ones to
// 40 digits by hand-checked exact arithmetic, the bit patterns by stepping
// through each relation in another language's IEEE doubles in the order
// given, where any other order of the factors gives a different last bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include <tarnvelk/oscillator_relations.h>

#include "relation_chains.h"

namespace {

using namespace tarnvelk;

double disp_in(double accel_g, double freq_hz)
{
	return chain_rel_disp_in(freq_hz, accel_g);
}

double accel_g(double disp_in, double freq_hz)
{
	return chain_abs_accel_g(freq_hz, disp_in);
}

// Every result depends on pi, so a program of the library's users must not
// be able to assign to it.
static_assert(std::is_const_v<decltype(tarnvelk::pi)>);

TEST(oscillator_relations, constants)
{
	EXPECT_EQ(pi, 3.141592653589793);
	EXPECT_EQ(in_per_s2_per_g, 386.0);
	EXPECT_EQ(g_per_in_per_s2, 0.0025906735751295338);
}

TEST(oscillator_relations, worked_values)
{
	EXPECT_DOUBLE_EQ(disp_in(1.0, 10.0), 0.09777494221485594944);
	EXPECT_DOUBLE_EQ(disp_in(1.0, 1.0), 9.777494221485594944);
	EXPECT_DOUBLE_EQ(accel_g(0.1, 10.0), 1.022756932755373950);
	EXPECT_DOUBLE_EQ(angular_frequency(10.0), 62.83185307179586477);
	EXPECT_DOUBLE_EQ(omega_squared(62.83185307179586477), 3947.841760435743448);
}

TEST(oscillator_relations, factors_in_their_order)
{
	struct row {
		double quantity, freq_hz, disp_in, accel_g;
	};
	const row rows[] = {
		{1.1, 7.0, 0x1.c1867919c86f8p-3, 0x1.60cf6b5546bc3p+2},
		{2.9, 3.3, 0x1.4d475dc518a87p+1, 0x1.9d6f9d04f2dd2p+1},
		{3.0, 7.0, 0x1.327e986308a92p-1, 0x1.e11ad82e77badp+3},
		{0.3, 60.0, 0x1.ab2f6bf20627ap-11, 0x1.b9d4bc15c6c59p+6},
		{7.0, 11.0, 0x1.219b9656866bap-1, 0x1.5a82928f2e9d6p+6},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(testing::Message() << r.quantity << " at " << r.freq_hz << " Hz");
		EXPECT_EQ(disp_in(r.quantity, r.freq_hz), r.disp_in);
		EXPECT_EQ(accel_g(r.quantity, r.freq_hz), r.accel_g);
	}
}

// The square is the correctly rounded product in every build, whatever the
// optimisation level and the C library: over the frequencies a user types,
// and over every binade of doubles, subnormals and overflow included, of
// either sign.  (glibc's pow, which an unoptimised build would call, gets
// the last bit wrong at 16.0746805 Hz among others.)
TEST(oscillator_relations, omega_squared_is_the_correctly_rounded_square)
{
	int wrong = 0;
	auto check = [&wrong](double omega_n) {
		const double expected = omega_n * omega_n;
		const double got = omega_squared(omega_n);
		if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(expected)) {
			if (++wrong <= 5)
				ADD_FAILURE() << std::hexfloat << "omega_squared(" << omega_n << ") = " << got
				              << ", not " << expected;
		}
	};
	for (int i = 0; i <= 200000; i++)
		check(angular_frequency(0.1 + i * ((5000.0 - 0.1) / 200000)));
	std::mt19937_64 random(23);
	for (std::uint64_t biased_exponent = 0; biased_exponent < 0x7ff; biased_exponent++) {
		for (int n = 0; n < 8; n++) {
			const std::uint64_t sign_and_fraction = random() & 0x800fffffffffffff;
			check(std::bit_cast<double>(sign_and_fraction | biased_exponent << 52));
		}
	}
	constexpr double inf = std::numeric_limits<double>::infinity();
	for (double omega_n : {0.0, -0.0, inf, -inf, std::sqrt(std::numeric_limits<double>::max()),
	                       std::numeric_limits<double>::denorm_min()})
		check(omega_n);
	EXPECT_EQ(wrong, 0);
}

TEST(oscillator_relations, negative_frequency_acts_as_its_magnitude)
{
	EXPECT_EQ(disp_in(1.0, -10.0), disp_in(1.0, 10.0));
	EXPECT_EQ(accel_g(0.1, -10.0), accel_g(0.1, 10.0));
	EXPECT_EQ(disp_in(-1.0, 10.0), -disp_in(1.0, 10.0));
}

TEST(oscillator_relations, zero_frequency_and_non_finite_values)
{
	constexpr double inf = std::numeric_limits<double>::infinity();
	constexpr double nan = std::numeric_limits<double>::quiet_NaN();
	EXPECT_EQ(omega_squared(angular_frequency(0.0)), 0.0);
	EXPECT_EQ(disp_in(1.0, 0.0), inf);
	EXPECT_EQ(disp_in(-1.0, 0.0), -inf);
	EXPECT_TRUE(std::isnan(disp_in(0.0, 0.0)));
	EXPECT_EQ(accel_g(1.0, 0.0), 0.0);
	EXPECT_TRUE(std::signbit(accel_g(-1.0, 0.0)));
	EXPECT_TRUE(std::isnan(disp_in(nan, 10.0)));
	EXPECT_TRUE(std::isnan(accel_g(1.0, nan)));
	EXPECT_EQ(disp_in(inf, 10.0), inf);
}

// What the program prints of a special value, and "finite" for the rest.
std::string kind(double v)
{
	if (std::isnan(v))
		return std::signbit(v) ? "-nan" : "nan";
	if (std::isinf(v))
		return v < 0 ? "-inf" : "inf";
	if (v == 0.0)
		return std::signbit(v) ? "-0" : "0";
	return "finite";
}

// The same NaN on every processor: a NaN input comes out unchanged (the
// quantity's, when both are NaNs), and 0/0, inf/inf and 0*inf make the
// negative NaN.
TEST(oscillator_relations, same_nan_on_every_processor)
{
	constexpr double inf = std::numeric_limits<double>::infinity();
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double minus_nan = std::copysign(nan, -1.0);
	const double values[] = {nan, minus_nan, 0.0, inf, -inf, 1.0};
	// Rows: the frequency; columns: the quantity, both in the order above.
	const char *const disp_from_accel[6][6] = {
		{"nan", "-nan", "nan", "nan", "nan", "nan"},
		{"nan", "-nan", "-nan", "-nan", "-nan", "-nan"},
		{"nan", "-nan", "-nan", "inf", "-inf", "inf"},
		{"nan", "-nan", "0", "-nan", "-nan", "0"},
		{"nan", "-nan", "0", "-nan", "-nan", "0"},
		{"nan", "-nan", "0", "inf", "-inf", "finite"},
	};
	const char *const accel_from_disp[6][6] = {
		{"nan", "-nan", "nan", "nan", "nan", "nan"},
		{"nan", "-nan", "-nan", "-nan", "-nan", "-nan"},
		{"nan", "-nan", "0", "-nan", "-nan", "0"},
		{"nan", "-nan", "-nan", "inf", "-inf", "inf"},
		{"nan", "-nan", "-nan", "inf", "-inf", "inf"},
		{"nan", "-nan", "0", "inf", "-inf", "finite"},
	};
	for (int f = 0; f < 6; f++) {
		for (int q = 0; q < 6; q++) {
			SCOPED_TRACE(testing::Message() << "frequency " << kind(values[f])
			                                << ", quantity " << kind(values[q]));
			EXPECT_EQ(kind(disp_in(values[q], values[f])), disp_from_accel[f][q]);
			EXPECT_EQ(kind(accel_g(values[q], values[f])), accel_from_disp[f][q]);
		}
	}
}

std::string hex(std::uint64_t n)
{
	char text[19];
	std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(n));
	return text;
}

std::string bits(double v)
{
	return hex(std::bit_cast<std::uint64_t>(v));
}

// A NaN operand comes out bit for bit, signalling or quiet, of either sign,
// with any payload, and the first of two; a NaN that the arithmetic makes
// is the negative quiet NaN.  32-bit x86 returns a double in an x87
// register, and loading a signalling NaN there quiets it: a limit of that
// calling convention, which nothing above the relations can tell, since no
// reply reads as a signalling NaN.
TEST(oscillator_relations, nan_operands_come_out_bit_for_bit)
{
	const std::uint64_t nans[] = {
		0x7ff8000000000000, // the quiet NaN
		0xfff8000000000000, // the negative quiet NaN
		0x7ffc0000deadbeef, // quiet, with a payload
		0x7ff4000000000000, // signalling
		0xfff0000000000001, // signalling, negative, the least payload
		0x7ff7ffffffffffff, // signalling, the greatest payload
	};
	const double others[] = {1.0, 0.0, -0.0, -2.5, 1e300, std::numeric_limits<double>::infinity()};
	for (std::uint64_t n : nans) {
		SCOPED_TRACE("NaN " + hex(n));
		const double x = std::bit_cast<double>(n);
#if defined(__i386__)
		const std::string out = hex(n | std::uint64_t{1} << 51);
#else
		const std::string out = hex(n);
#endif
		EXPECT_EQ(bits(angular_frequency(x)), out);
		EXPECT_EQ(bits(omega_squared(x)), out);
		EXPECT_EQ(bits(disp_in(1.0, x)), out);
		EXPECT_EQ(bits(accel_g(1.0, x)), out);
		for (double o : others) {
			SCOPED_TRACE(testing::Message() << "with " << o);
			EXPECT_EQ(bits(rel_disp_from_abs_accel(x, o)), out);
			EXPECT_EQ(bits(rel_disp_from_abs_accel(o, x)), out);
			EXPECT_EQ(bits(abs_accel_from_rel_disp(x, o)), out);
			EXPECT_EQ(bits(abs_accel_from_rel_disp(o, x)), out);
		}
		for (std::uint64_t m : nans) {
			const double y = std::bit_cast<double>(m);
			EXPECT_EQ(bits(rel_disp_from_abs_accel(x, y)), out) << "before " << hex(m);
			EXPECT_EQ(bits(abs_accel_from_rel_disp(x, y)), out) << "before " << hex(m);
		}
	}
	constexpr double inf = std::numeric_limits<double>::infinity();
	EXPECT_EQ(bits(disp_in(0.0, 0.0)), "0xfff8000000000000");
	EXPECT_EQ(bits(disp_in(inf, inf)), "0xfff8000000000000");
	EXPECT_EQ(bits(accel_g(inf, 0.0)), "0xfff8000000000000");
	EXPECT_EQ(bits(accel_g(0.0, inf)), "0xfff8000000000000");
}

} // namespace
