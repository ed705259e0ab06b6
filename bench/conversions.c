/* SPDX-License-Identifier: MIT */
/* N conversions through the shared library's C interface, as a program
 * that uses the library makes them: the angular frequency, its square,
 * and the displacement for an acceleration.  bench/instruction_guard.py
 * counts the instructions of one conversion from the runs with N and 1.
 * usage: conversions N */
#include <stdlib.h>

#include <tarnvelk/tarnvelk.h>

int main(int argc, char **argv)
{
	long count = argc > 1 ? atol(argv[1]) : 1;
	double natural_freq_hz = 10.0;
	volatile double rel_disp_in;
	for (long i = 0; i < count; i++) {
		double omega_n = tarnvelk_angular_frequency(natural_freq_hz);
		double omega_n_sq = tarnvelk_omega_squared(omega_n);
		rel_disp_in = tarnvelk_rel_disp_from_abs_accel(1.0, omega_n_sq);
		natural_freq_hz += 0.5;
	}
	(void)rel_disp_in;
	return 0;
}
