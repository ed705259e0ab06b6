// SPDX-License-Identifier: MIT
// The C functions are the C++ ones under plain names that foreign-function
// callers can find, so both give the same bits by construction.  Those from
// the frequency, and the array functions, are C alone, and live beside the
// relations in oscillator_relations.cpp.
#include <tarnvelk/oscillator_relations.h>
#include <tarnvelk/tarnvelk.h>

#include "arc_tangent_pi.h"

double tarnvelk_angular_frequency(double natural_freq_hz)
{
	return tarnvelk::angular_frequency(natural_freq_hz);
}

double tarnvelk_omega_squared(double omega_n)
{
	return tarnvelk::omega_squared(omega_n);
}

double tarnvelk_rel_disp_from_abs_accel(double abs_accel_g, double omega_n_sq)
{
	return tarnvelk::rel_disp_from_abs_accel(abs_accel_g, omega_n_sq);
}

double tarnvelk_abs_accel_from_rel_disp(double rel_disp_in, double omega_n_sq)
{
	return tarnvelk::abs_accel_from_rel_disp(rel_disp_in, omega_n_sq);
}

// Right whenever it is called, also before the variable tarnvelk::pi is set.
double tarnvelk_pi(void)
{
	return tarnvelk::arc_tangent_pi();
}

double tarnvelk_in_per_s2_per_g(void)
{
	return tarnvelk::in_per_s2_per_g;
}

double tarnvelk_g_per_in_per_s2(void)
{
	return tarnvelk::g_per_in_per_s2;
}

const char *tarnvelk_version(void)
{
	return TARNVELK_VERSION_STRING;
}
