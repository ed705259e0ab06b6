// SPDX-License-Identifier: MIT
// Someone else's program, built against the installed library.  It has a
// pi of its own here and another in other_pi.cpp, as programs do, and the
// library's names must clash with neither, compiling or linking.
#include <cstdio>

#include <tarnvelk/oscillator_relations.h>

const double pi = 3.14159;

int main()
{
	double omega_n_sq = tarnvelk::omega_squared(tarnvelk::angular_frequency(10.0));
	std::printf("%.6g\n", tarnvelk::rel_disp_from_abs_accel(1.0, omega_n_sq));
	// Unqualified, pi is still this file's own, coarser than the library's.
	return pi < tarnvelk::pi ? 0 : 1;
}
