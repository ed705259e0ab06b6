// SPDX-License-Identifier: MIT
// The table printed from the C++ functions, which every consumer of the C
// interface must print too, bit for bit.
#include <tarnvelk/oscillator_relations.h>

#include "relations_table.h"

int main()
{
	const relations cxx = {tarnvelk::angular_frequency, tarnvelk::omega_squared,
		tarnvelk::rel_disp_from_abs_accel, tarnvelk::abs_accel_from_rel_disp, tarnvelk::pi,
		tarnvelk::in_per_s2_per_g, tarnvelk::g_per_in_per_s2};
	return print_table(&cxx);
}
