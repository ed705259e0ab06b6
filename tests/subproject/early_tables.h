// SPDX-License-Identifier: MIT
// Values that a program of someone else's works out from the library
// before main, in the static initializers of early_tables.cpp.
#ifndef EARLY_TABLES_H
#define EARLY_TABLES_H

struct early_values {
	double omega_10hz_rad_per_s;
	double pi_from_c;
	double disp_1g_10hz_in;
	double accel_disp_0_1in_10hz_g;
	double pi_read_directly;
};

extern const early_values values_before_main;

#endif
