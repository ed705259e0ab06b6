/* SPDX-License-Identifier: MIT */
/* A C99 program that calls the library's C interface directly. */
#include <tarnvelk/tarnvelk.h>

#include "relations_table.h"

int main(void)
{
	struct relations c;
	c.angular_frequency = tarnvelk_angular_frequency;
	c.omega_squared = tarnvelk_omega_squared;
	c.rel_disp_from_abs_accel = tarnvelk_rel_disp_from_abs_accel;
	c.abs_accel_from_rel_disp = tarnvelk_abs_accel_from_rel_disp;
	c.pi = tarnvelk_pi();
	c.in_per_s2_per_g = tarnvelk_in_per_s2_per_g();
	c.g_per_in_per_s2 = tarnvelk_g_per_in_per_s2();
	return print_table(&c);
}
