/* SPDX-License-Identifier: MIT */
/*
 * The same dialogue written the plain way, with C stdio and its default
 * buffering: the reference the benchmark measures the program against.
 * It holds prompts back on pipes, which is why the program is not written
 * like this.  Its output matches the program's on well-formed batches.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "dialogue_texts.h"

#define FIELD TARNVELK_RESULT_WIDTH, TARNVELK_RESULT_DIGITS

int main(void)
{
	double pi = atan2(0.0, -1.0);
	long analysis_choice = 0, another_case = 0;
	double natural_freq_hz = 0, omega_n, omega_n_sq, half;
	double rel_disp_in = 0, abs_accel_g = 0;

	fputs(TARNVELK_BANNER TARNVELK_MENU, stdout);
	if (scanf("%ld", &analysis_choice) != 1)
		return 1;
	do {
		fputs(TARNVELK_ASK_FREQUENCY, stdout);
		if (scanf("%lf", &natural_freq_hz) != 1)
			return 1;
		half = pi * natural_freq_hz;
		omega_n = half + half;
		omega_n_sq = pow(omega_n, 2.0);
		if (analysis_choice == 1) {
			fputs(TARNVELK_ASK_ACCEL, stdout);
			if (scanf("%lf", &abs_accel_g) != 1)
				return 1;
			rel_disp_in = abs_accel_g * 386.0 / omega_n_sq;
		} else {
			fputs(TARNVELK_ASK_DISP, stdout);
			if (scanf("%lf", &rel_disp_in) != 1)
				return 1;
			abs_accel_g = rel_disp_in * omega_n_sq * (1.0 / 386.0);
		}
		printf(TARNVELK_DISP_LABEL "%*.*g" TARNVELK_DISP_UNIT, FIELD, rel_disp_in);
		printf(TARNVELK_ACCEL_LABEL "%*.*g" TARNVELK_ACCEL_UNIT, FIELD, abs_accel_g);
		fputs(TARNVELK_ASK_ANOTHER, stdout);
		if (scanf("%ld", &another_case) != 1)
			return 1;
	} while (another_case != 2);
	return 1;
}
