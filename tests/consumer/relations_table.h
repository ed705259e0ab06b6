/* SPDX-License-Identifier: MIT */
/* What every consumer of the library prints, through whichever way it
 * reaches the four relations, so that their outputs can be compared. */
#ifndef RELATIONS_TABLE_H
#define RELATIONS_TABLE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct relations {
	double (*angular_frequency)(double natural_freq_hz);
	double (*omega_squared)(double omega_n);
	double (*rel_disp_from_abs_accel)(double abs_accel_g, double omega_n_sq);
	double (*abs_accel_from_rel_disp)(double rel_disp_in, double omega_n_sq);
	void (*rel_disp_from_abs_accel_n)(size_t n, const double *natural_freq_hz,
		const double *abs_accel_g, double *rel_disp_in);
	void (*abs_accel_from_rel_disp_n)(size_t n, const double *natural_freq_hz,
		const double *rel_disp_in, double *abs_accel_g);
	double pi, in_per_s2_per_g, g_per_in_per_s2;
};

/* Prints 1 G at 10 Hz in inches as "%.6g", the constants, and then, for
 * each operand read from standard input (a line of 16 hexadecimal digits,
 * the bits of a double; lines starting with # are skipped), the bits of
 * the one-operand relations of it, and of the two-operand relations of
 * each pair of operands, followed by those of the array functions with the
 * second operand as the frequency, all pairs in one call.  Gives 0, or 1 when the input is unreadable. */
int print_table(const struct relations *r);

#ifdef __cplusplus
}
#endif

#endif
