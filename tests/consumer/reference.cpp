// SPDX-License-Identifier: MIT
// The table printed from the C++ functions, which every consumer of the C
// interface must print too, bit for bit.
#include <tarnvelk/oscillator_relations.h>

#include <cstddef>

#include "relations_table.h"

namespace {

// What the array functions must give: the chain of the scalar relations
// from the frequency, element by element.
void rel_disp_chain(std::size_t n, const double *natural_freq_hz, const double *abs_accel_g,
	double *rel_disp_in)
{
	for (std::size_t i = 0; i < n; i++)
		rel_disp_in[i] = tarnvelk::rel_disp_from_abs_accel(abs_accel_g[i],
			tarnvelk::omega_squared(tarnvelk::angular_frequency(natural_freq_hz[i])));
}

void abs_accel_chain(std::size_t n, const double *natural_freq_hz, const double *rel_disp_in,
	double *abs_accel_g)
{
	for (std::size_t i = 0; i < n; i++)
		abs_accel_g[i] = tarnvelk::abs_accel_from_rel_disp(rel_disp_in[i],
			tarnvelk::omega_squared(tarnvelk::angular_frequency(natural_freq_hz[i])));
}

} // namespace

int main()
{
	const relations cxx = {tarnvelk::angular_frequency, tarnvelk::omega_squared,
		tarnvelk::rel_disp_from_abs_accel, tarnvelk::abs_accel_from_rel_disp, rel_disp_chain,
		abs_accel_chain, tarnvelk::pi, tarnvelk::in_per_s2_per_g, tarnvelk::g_per_in_per_s2};
	return print_table(&cxx);
}
