/* SPDX-License-Identifier: MIT */
/* The relative displacement of an oscillator with a natural frequency of
 * 10 Hz under 1 G, through the C interface of libtarnvelk.  Build and run:
 *   cc displacement.c $(pkg-config --cflags --libs tarnvelk) -o displacement
 *   ./displacement
 * It prints "0.0977749 inch". */
#include <stdio.h>

#include <tarnvelk/tarnvelk.h>

int main(void)
{
	double omega_n_sq = tarnvelk_omega_squared(tarnvelk_angular_frequency(10.0));
	printf("%.6g inch\n", tarnvelk_rel_disp_from_abs_accel(1.0, omega_n_sq));
	return 0;
}
