// SPDX-License-Identifier: MIT
#include <cstdio>

#include <tarnvelk/oscillator_relations.h>

int main()
{
	double omega_n_sq = tarnvelk::omega_squared(tarnvelk::angular_frequency(10.0));
	std::printf("%.6g\n", tarnvelk::rel_disp_from_abs_accel(1.0, omega_n_sq));
}
