/* SPDX-License-Identifier: MIT */
/* A C99 program that calls the library's C interface directly.  It also
 * holds the library's own version to the one its headers give in parts,
 * so that a library and headers from different builds are caught. */
#include <tarnvelk/tarnvelk.h>

#include <stdio.h>
#include <string.h>

#include "relations_table.h"

#define TEXT_OF(x) #x
#define TEXT(x) TEXT_OF(x)

int main(void)
{
	static const char headers_version[] = TEXT(TARNVELK_VERSION_MAJOR) "." TEXT(
		TARNVELK_VERSION_MINOR) "." TEXT(TARNVELK_VERSION_PATCH);
	struct relations c;
	if (strcmp(tarnvelk_version(), headers_version) != 0) {
		fprintf(stderr, "the library is version %s, its headers say %s\n", tarnvelk_version(),
			headers_version);
		return 1;
	}
	c.angular_frequency = tarnvelk_angular_frequency;
	c.omega_squared = tarnvelk_omega_squared;
	c.rel_disp_from_abs_accel = tarnvelk_rel_disp_from_abs_accel;
	c.abs_accel_from_rel_disp = tarnvelk_abs_accel_from_rel_disp;
	c.rel_disp_from_abs_accel_n = tarnvelk_rel_disp_from_abs_accel_n;
	c.abs_accel_from_rel_disp_n = tarnvelk_abs_accel_from_rel_disp_n;
	c.pi = tarnvelk_pi();
	c.in_per_s2_per_g = tarnvelk_in_per_s2_per_g();
	c.g_per_in_per_s2 = tarnvelk_g_per_in_per_s2();
	return print_table(&c);
}
