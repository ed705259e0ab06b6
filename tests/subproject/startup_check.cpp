// SPDX-License-Identifier: MIT
// What the library gave before main must be what it gives in main, and what
// was worked out by hand: 2 pi 10 Hz = 62.8319 rad/s, 1 G at 10 Hz is
// 386 / (20 pi)^2 = 0.0977749 inch, 0.1 inch at 10 Hz is 1.02276 G.
// tarnvelk::pi read directly is checked before main only where the header
// says it is set by then (PI_SET_BEFORE_MAIN).
#include <cstdio>
#include <cstring>

#include <tarnvelk/oscillator_relations.h>
#include <tarnvelk/tarnvelk.h>

#include "early_tables.h"

namespace {

int failures = 0;

void expect(const char *what, double before_main, double in_main, const char *by_hand)
{
	char text[32];
	std::snprintf(text, sizeof text, "%.6g", before_main);
	if (std::strcmp(text, by_hand) != 0 || before_main != in_main) {
		std::printf("%s: %.17g before main, %.17g in main, %s by hand\n", what, before_main,
		            in_main, by_hand);
		failures++;
	}
}

} // namespace

int main()
{
	const early_values &early = values_before_main;
	const double omega_n_sq = tarnvelk::omega_squared(tarnvelk::angular_frequency(10.0));
	expect("angular_frequency(10 Hz)", early.omega_10hz_rad_per_s,
	       tarnvelk::angular_frequency(10.0), "62.8319");
	expect("tarnvelk_pi()", early.pi_from_c, tarnvelk_pi(), "3.14159");
	expect("rel_disp_from_abs_accel(1 G, 10 Hz)", early.disp_1g_10hz_in,
	       tarnvelk::rel_disp_from_abs_accel(1.0, omega_n_sq), "0.0977749");
	expect("abs_accel_from_rel_disp(0.1 inch, 10 Hz)", early.accel_disp_0_1in_10hz_g,
	       tarnvelk::abs_accel_from_rel_disp(0.1, omega_n_sq), "1.02276");
	expect("tarnvelk::pi in main", tarnvelk::pi, tarnvelk_pi(), "3.14159");
#if PI_SET_BEFORE_MAIN
	expect("tarnvelk::pi before main", early.pi_read_directly, tarnvelk::pi, "3.14159");
#endif
	if (failures == 0)
		std::printf("the library gave the same values before main as in main\n");
	return failures == 0 ? 0 : 1;
}
