// SPDX-License-Identifier: MIT
// Tables worked out at start-up, as engineering programs build them.  This
// file comes before the library in the link, so where the library's own
// start-up code runs at all, it runs after this file's.
#include "early_tables.h"

#include <tarnvelk/oscillator_relations.h>
#include <tarnvelk/tarnvelk.h>

const early_values values_before_main = {
	tarnvelk::angular_frequency(10.0),
	tarnvelk_pi(),
	tarnvelk_rel_disp_from_abs_accel(1.0, tarnvelk_omega_squared(tarnvelk_angular_frequency(10.0))),
	tarnvelk::abs_accel_from_rel_disp(0.1, tarnvelk::omega_squared(tarnvelk::angular_frequency(10.0))),
	tarnvelk::pi,
};
