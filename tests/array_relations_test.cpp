// SPDX-License-Identifier: MIT
// The relations from the frequency, for one case and for arrays, through
// the C++ and the C interface alike, against the chain of the four scalar
// relations that the dialogue calls: the same bits for every pair of
// awkward operands, for random realistic cases at every array length and
// alignment a vector loop treats apart, and when the result is an input.
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tarnvelk/oscillator_relations.h>
#include <tarnvelk/tarnvelk.h>

#include "relation_chains.h"

namespace {

using namespace tarnvelk;

// 32-bit x86 returns a double in an x87 register, which quiets a
// signalling NaN on the way out of each scalar function; a result stored
// in an array keeps it.  There the two are compared with NaNs quiet.
std::string bits(double v)
{
	std::uint64_t n = std::bit_cast<std::uint64_t>(v);
#if defined(__i386__)
	if (std::isnan(v))
		n |= std::uint64_t{1} << 51;
#endif
	char text[19];
	std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(n));
	return text;
}

struct pairs {
	std::vector<double> freq_hz, quantity;
};

pairs awkward_pairs()
{
	const std::uint64_t operands[] = {
		0x0000000000000000, 0x8000000000000000, 0x3ff0000000000000, 0x4024000000000000,
		0xc024000000000000, 0x3fb999999999999a, 0x7ff0000000000000, 0xfff0000000000000,
		0x7ff8000000000000, 0xfff8000000000000, 0xfff8000000000001, 0x7ff8000000000123,
		0x7ff4000000000000, 0xfff0000000000001, 0x0000000000000001, 0x800fffffffffffff,
		0x0010000000000000, 0x7fefffffffffffff, 0xffefffffffffffff, 0x5fe0000000000000,
		0x6000000000000000, 0x1ff0000000000000, 0x3ff8000000000000, 0x408f400000000000,
	};
	pairs p;
	for (std::uint64_t f : operands) {
		for (std::uint64_t q : operands) {
			p.freq_hz.push_back(std::bit_cast<double>(f));
			p.quantity.push_back(std::bit_cast<double>(q));
		}
	}
	return p;
}

using array_function = void (*)(std::size_t, const double *, const double *, double *);
using case_function = double (*)(double, double);
using chain_function = double (*)(double, double);

struct direction {
	const char *name;
	chain_function chain;
	case_function cxx_case, c_case;
	array_function cxx_array, c_array;
};

const direction directions[] = {
	{"displacement from acceleration", chain_rel_disp_in, rel_disp_from_abs_accel_at_frequency,
		tarnvelk_rel_disp_from_abs_accel_at_frequency, rel_disp_from_abs_accel_n,
		tarnvelk_rel_disp_from_abs_accel_n},
	{"acceleration from displacement", chain_abs_accel_g, abs_accel_from_rel_disp_at_frequency,
		tarnvelk_abs_accel_from_rel_disp_at_frequency, abs_accel_from_rel_disp_n,
		tarnvelk_abs_accel_from_rel_disp_n},
};

TEST(relations_from_frequency, worked_values)
{
	const double freq_hz[] = {10.0, 1.0, -10.0};
	const double accel_g[] = {1.0, 1.0, 1.0};
	double disp_in[3];
	tarnvelk_rel_disp_from_abs_accel_n(3, freq_hz, accel_g, disp_in);
	EXPECT_DOUBLE_EQ(disp_in[0], 0.09777494221485594944);
	EXPECT_DOUBLE_EQ(disp_in[1], 9.777494221485594944);
	EXPECT_EQ(disp_in[2], disp_in[0]);
	const double disp[] = {0.1};
	double accel[1];
	tarnvelk_abs_accel_from_rel_disp_n(1, freq_hz, disp, accel);
	EXPECT_DOUBLE_EQ(accel[0], 1.022756932755373950);
	EXPECT_DOUBLE_EQ(tarnvelk_rel_disp_from_abs_accel_at_frequency(10.0, 1.0),
		0.09777494221485594944);
	EXPECT_DOUBLE_EQ(tarnvelk_abs_accel_from_rel_disp_at_frequency(10.0, 0.1),
		1.022756932755373950);
}

// Zeros, infinities, NaNs of both signs with payloads, subnormals and
// values whose square or product overflows, as frequency and as quantity.
TEST(relations_from_frequency, the_chains_bits_for_every_awkward_pair)
{
	const pairs p = awkward_pairs();
	const std::size_t n = p.freq_hz.size();
	for (const direction &d : directions) {
		SCOPED_TRACE(d.name);
		std::vector<double> cxx(n), c(n);
		d.cxx_array(n, p.freq_hz.data(), p.quantity.data(), cxx.data());
		d.c_array(n, p.freq_hz.data(), p.quantity.data(), c.data());
		for (std::size_t i = 0; i < n; i++) {
			SCOPED_TRACE("frequency " + bits(p.freq_hz[i]) + ", quantity " + bits(p.quantity[i]));
			const std::string expected = bits(d.chain(p.freq_hz[i], p.quantity[i]));
			EXPECT_EQ(bits(cxx[i]), expected);
			EXPECT_EQ(bits(c[i]), expected);
			EXPECT_EQ(bits(d.cxx_case(p.freq_hz[i], p.quantity[i])), expected);
			EXPECT_EQ(bits(d.c_case(p.freq_hz[i], p.quantity[i])), expected);
		}
	}
}

// A signalling NaN goes through an array unchanged on every processor,
// 32-bit x86 included.
TEST(relations_from_frequency, arrays_keep_signalling_nans)
{
	const double snan = std::bit_cast<double>(std::uint64_t{0xfff0000000000001});
	const double freq_hz[] = {snan, 10.0};
	const double quantity[] = {1.0, snan};
	for (const direction &d : directions) {
		double out[2];
		d.c_array(2, freq_hz, quantity, out);
		EXPECT_EQ(std::bit_cast<std::uint64_t>(out[0]), 0xfff0000000000001) << d.name;
		EXPECT_EQ(std::bit_cast<std::uint64_t>(out[1]), 0xfff0000000000001) << d.name;
	}
}

// Vector loops treat the first elements up to an alignment and the last
// ones past a whole vector apart: every length up to a few vectors, from
// every start, on the frequencies and quantities of real cases.
TEST(relations_from_frequency, the_chains_bits_at_every_length_and_start)
{
	std::mt19937_64 random(29);
	std::uniform_real_distribution<double> exponent(-2.0, 4.0);
	std::vector<double> freq_hz(4096), quantity(4096), out(4096);
	for (std::size_t i = 0; i < freq_hz.size(); i++) {
		freq_hz[i] = std::pow(10.0, exponent(random));
		quantity[i] = std::pow(10.0, exponent(random) - 2.0);
	}
	int wrong = 0;
	for (const direction &d : directions) {
		for (std::size_t start = 0; start < 4; start++) {
			for (std::size_t n = 0; n < 40; n++) {
				out.assign(out.size(), -1.0);
				d.c_array(n, &freq_hz[start], &quantity[start], &out[start]);
				for (std::size_t i = 0; i < out.size(); i++) {
					const bool inside = i >= start && i < start + n;
					const double expected =
						inside ? d.chain(freq_hz[i], quantity[i]) : -1.0;
					if (out[i] != expected && ++wrong <= 5)
						ADD_FAILURE() << d.name << ", " << n << " from " << start
						              << ": element " << i << " is " << out[i] << ", not "
						              << expected;
				}
			}
		}
		d.cxx_array(freq_hz.size(), freq_hz.data(), quantity.data(), out.data());
		for (std::size_t i = 0; i < out.size(); i++)
			if (out[i] != d.chain(freq_hz[i], quantity[i]) && ++wrong <= 5)
				ADD_FAILURE() << d.name << ": element " << i << " of " << out.size();
	}
	EXPECT_EQ(wrong, 0);
}

// The result may be either input; null arrays with no elements are not
// touched.
TEST(relations_from_frequency, result_in_place_of_an_input)
{
	const pairs p = awkward_pairs();
	const std::size_t n = p.freq_hz.size();
	for (const direction &d : directions) {
		SCOPED_TRACE(d.name);
		std::vector<double> apart(n);
		d.c_array(n, p.freq_hz.data(), p.quantity.data(), apart.data());
		std::vector<double> over_quantity = p.quantity, over_freq = p.freq_hz;
		d.c_array(n, p.freq_hz.data(), over_quantity.data(), over_quantity.data());
		d.c_array(n, over_freq.data(), p.quantity.data(), over_freq.data());
		for (std::size_t i = 0; i < n; i++) {
			EXPECT_EQ(bits(over_quantity[i]), bits(apart[i])) << "element " << i;
			EXPECT_EQ(bits(over_freq[i]), bits(apart[i])) << "element " << i;
		}
		d.c_array(0, nullptr, nullptr, nullptr);
		d.cxx_array(0, nullptr, nullptr, nullptr);
	}
}

// The floating-point exceptions the library's documentation lists, and no
// others: an array raises those of its elements; a quiet NaN goes through
// without invalid; errno is never touched.
TEST(relations_from_frequency, documented_exceptions_and_errno)
{
	constexpr double inf = std::numeric_limits<double>::infinity();
	const double qnan = std::numeric_limits<double>::quiet_NaN();
	const int all = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW;
	struct row {
		const char *what;
		int direction;
		double freq_hz, quantity;
		int raised;
	} const rows[] = {
		{"1 G at 10 Hz", 0, 10.0, 1.0, 0},
		{"1 G at 0 Hz", 0, 0.0, 1.0, FE_DIVBYZERO},
		{"0 G at 0 Hz", 0, 0.0, 0.0, FE_INVALID},
		{"infinite G at infinite Hz", 0, inf, inf, FE_INVALID},
		{"0 inch at infinite Hz", 1, inf, 0.0, FE_INVALID},
		{"1 inch at 0 Hz", 1, 0.0, 1.0, 0},
		{"a quiet NaN", 0, 10.0, qnan, 0},
		{"a quiet NaN frequency", 1, qnan, 1.0, 0},
		{"1 G at 1e300 Hz", 0, 1e300, 1.0, FE_OVERFLOW},
		{"1e306 G at 10 Hz", 0, 10.0, 1e306, FE_OVERFLOW},
		{"1e-300 inch at 1 Hz", 1, 1.0, 1e-300, 0},
		{"1e-310 inch at 1 Hz", 1, 1.0, 1e-310, FE_UNDERFLOW},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.what);
		const direction &d = directions[r.direction];
		errno = 12345;
		std::feclearexcept(FE_ALL_EXCEPT);
		volatile double result = d.c_case(r.freq_hz, r.quantity);
		(void)result;
		EXPECT_EQ(std::fetestexcept(all), r.raised);
		const double freq_hz[] = {1.0, r.freq_hz, 2.0}, quantity[] = {1.0, r.quantity, 1.0};
		double out[3];
		std::feclearexcept(FE_ALL_EXCEPT);
		d.c_array(3, freq_hz, quantity, out);
		EXPECT_EQ(std::fetestexcept(all), r.raised) << "in an array";
		EXPECT_EQ(errno, 12345);
	}
}

} // namespace
