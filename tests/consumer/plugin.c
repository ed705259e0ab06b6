/* SPDX-License-Identifier: MIT */
/* A user's own shared library with the static archive linked into it, as
 * a plugin of some larger program is built. */
#include <tarnvelk/tarnvelk.h>

#include "relations_table.h"

#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void plugin_relations(struct relations *c);

void plugin_relations(struct relations *c)
{
	c->angular_frequency = tarnvelk_angular_frequency;
	c->omega_squared = tarnvelk_omega_squared;
	c->rel_disp_from_abs_accel = tarnvelk_rel_disp_from_abs_accel;
	c->abs_accel_from_rel_disp = tarnvelk_abs_accel_from_rel_disp;
	c->rel_disp_from_abs_accel_n = tarnvelk_rel_disp_from_abs_accel_n;
	c->abs_accel_from_rel_disp_n = tarnvelk_abs_accel_from_rel_disp_n;
	c->pi = tarnvelk_pi();
	c->in_per_s2_per_g = tarnvelk_in_per_s2_per_g();
	c->g_per_in_per_s2 = tarnvelk_g_per_in_per_s2();
}
