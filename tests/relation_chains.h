// SPDX-License-Identifier: MIT
// The chain of scalar functions that one case runs through: the angular
// frequency, its square, then the conversion.  Tests hold other ways of
// computing a case (the array functions, the C interface) to its bits.
#ifndef TARNVELK_TESTS_RELATION_CHAINS_H
#define TARNVELK_TESTS_RELATION_CHAINS_H

#include <tarnvelk/oscillator_relations.h>

inline double chain_rel_disp_in(double natural_freq_hz, double abs_accel_g)
{
	using namespace tarnvelk;
	return rel_disp_from_abs_accel(abs_accel_g, omega_squared(angular_frequency(natural_freq_hz)));
}

inline double chain_abs_accel_g(double natural_freq_hz, double rel_disp_in)
{
	using namespace tarnvelk;
	return abs_accel_from_rel_disp(rel_disp_in, omega_squared(angular_frequency(natural_freq_hz)));
}

#endif
