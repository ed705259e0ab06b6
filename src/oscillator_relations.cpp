// SPDX-License-Identifier: MIT
// Every result depends on the order of the factors down to its last bit, so
// each expression is written in the order it must be evaluated, and the
// build never lets the compiler contract or reassociate floating point.
//
// Processors disagree only about NaNs: which operand's NaN an operation
// passes on, and the sign of the NaN an invalid operation makes (negative
// on x86, positive on ARM, either in WebAssembly).  So a relation that
// gives a NaN gives the one x86-64 gives, chosen here from its inputs.
#include <tarnvelk/oscillator_relations.h>
#include <tarnvelk/tarnvelk.h>

#include "arc_tangent_pi.h"

#include <cfloat>
#include <cmath>
#include <limits>

// x87 arithmetic keeps extra precision and range in its registers, which
// would change last bits and turn overflows into finite results.
static_assert(FLT_EVAL_METHOD == 0, "build with SSE2 arithmetic (-msse2 -mfpmath=sse)");

namespace tarnvelk {

// Constant-initialized where the compiler works the arc tangent out while
// compiling; elsewhere set by this file's initializer at start-up.
TARNVELK_PI_CONSTEXPR const double pi = arc_tangent_pi();

namespace {

// The NaN that x86-64 gives for an operation on a and b that yields a NaN.
// Written as selections, with no branch, so that the array functions'
// loops stay vector code.
double nan_of(double a, double b)
{
	const double made = std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);
	const double of_b = std::isnan(b) ? b : made;
	return std::isnan(a) ? a : of_b;
}

} // namespace

// In each relation a NaN passes from the first step to the second as the
// second step's first operand, and only the step that combines both inputs
// can make one; so a NaN result is the NaN of that step's inputs.

double angular_frequency(double natural_freq_hz)
{
	double half = arc_tangent_pi() * natural_freq_hz;
	double omega_n = half + half;
	return std::isnan(omega_n) ? natural_freq_hz : omega_n;
}

// The square as a product, which IEEE 754 rounds correctly.  The C
// library's pow need not be correctly rounded (glibc's misses the last bit
// now and then), and an optimising compiler turns pow(omega_n, 2) into this
// product anyway, so calling pow would make the bits depend on the
// optimisation level and the C library.
double omega_squared(double omega_n)
{
	double omega_n_sq = omega_n * omega_n;
	return std::isnan(omega_n_sq) ? omega_n : omega_n_sq;
}

double rel_disp_from_abs_accel(double abs_accel_g, double omega_n_sq)
{
	double accel_in_per_s2 = abs_accel_g * in_per_s2_per_g;
	double rel_disp_in = accel_in_per_s2 / omega_n_sq;
	return std::isnan(rel_disp_in) ? nan_of(abs_accel_g, omega_n_sq) : rel_disp_in;
}

double abs_accel_from_rel_disp(double rel_disp_in, double omega_n_sq)
{
	double accel_in_per_s2 = rel_disp_in * omega_n_sq;
	double abs_accel_g = accel_in_per_s2 * g_per_in_per_s2;
	return std::isnan(abs_accel_g) ? nan_of(rel_disp_in, omega_n_sq) : abs_accel_g;
}

// The chain from the frequency, written out so that a loop over it has no
// calls and no branches and the compiler can vectorise it; each step is
// the one above, in its order, so every result that is not a NaN has the
// chain's bits.  A NaN result comes out as the chain's too: omega_n and
// then omega_n_sq are NaNs only when the frequency is one, and then carry
// the frequency on unchanged, so the NaN of the last step's inputs is the
// NaN of the quantity and the frequency.

namespace {

double rel_disp_at(double pi_rad, double natural_freq_hz, double abs_accel_g)
{
	double half = pi_rad * natural_freq_hz;
	double omega_n = half + half;
	double omega_n_sq = omega_n * omega_n;
	double accel_in_per_s2 = abs_accel_g * in_per_s2_per_g;
	double rel_disp_in = accel_in_per_s2 / omega_n_sq;
	const double if_nan = nan_of(abs_accel_g, natural_freq_hz);
	return std::isnan(rel_disp_in) ? if_nan : rel_disp_in;
}

double abs_accel_at(double pi_rad, double natural_freq_hz, double rel_disp_in)
{
	double half = pi_rad * natural_freq_hz;
	double omega_n = half + half;
	double omega_n_sq = omega_n * omega_n;
	double accel_in_per_s2 = rel_disp_in * omega_n_sq;
	double abs_accel_g = accel_in_per_s2 * g_per_in_per_s2;
	const double if_nan = nan_of(rel_disp_in, natural_freq_hz);
	return std::isnan(abs_accel_g) ? if_nan : abs_accel_g;
}

} // namespace

} // namespace tarnvelk

// These are C functions alone, which the C++ header's inline functions
// call: a C name is the same on every platform, where a C++ name with a
// size_t in it is not (unsigned long here, unsigned int on 32-bit
// processors), and the library's list of its names holds for them all.

double tarnvelk_rel_disp_from_abs_accel_at_frequency(double natural_freq_hz, double abs_accel_g)
{
	return tarnvelk::rel_disp_at(tarnvelk::arc_tangent_pi(), natural_freq_hz, abs_accel_g);
}

double tarnvelk_abs_accel_from_rel_disp_at_frequency(double natural_freq_hz, double rel_disp_in)
{
	return tarnvelk::abs_accel_at(tarnvelk::arc_tangent_pi(), natural_freq_hz, rel_disp_in);
}

// Element i is read before it is written, so the result may be an input.
void tarnvelk_rel_disp_from_abs_accel_n(size_t n, const double *natural_freq_hz,
	const double *abs_accel_g, double *rel_disp_in)
{
	const double pi_rad = tarnvelk::arc_tangent_pi();
	for (size_t i = 0; i < n; i++)
		rel_disp_in[i] = tarnvelk::rel_disp_at(pi_rad, natural_freq_hz[i], abs_accel_g[i]);
}

void tarnvelk_abs_accel_from_rel_disp_n(size_t n, const double *natural_freq_hz,
	const double *rel_disp_in, double *abs_accel_g)
{
	const double pi_rad = tarnvelk::arc_tangent_pi();
	for (size_t i = 0; i < n; i++)
		abs_accel_g[i] = tarnvelk::abs_accel_at(pi_rad, natural_freq_hz[i], rel_disp_in[i]);
}
