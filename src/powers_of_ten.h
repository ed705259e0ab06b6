// SPDX-License-Identifier: MIT
// The powers of ten that a double holds exactly, so that scaling by one of
// them rounds once: what makes the fast paths of the scanner and the result
// format exact.
#ifndef TARNVELK_POWERS_OF_TEN_H
#define TARNVELK_POWERS_OF_TEN_H

#include <cstddef>

namespace tarnvelk {

inline constexpr double exact_powers_of_ten[] = {
	1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
	1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
inline constexpr int max_exact_power = 22;

// x * 10^power, correctly rounded; |power| <= max_exact_power.
inline double scaled_by_power_of_ten(double x, int power)
{
	auto index = static_cast<std::size_t>(power < 0 ? -power : power);
	return power < 0 ? x / exact_powers_of_ten[index] : x * exact_powers_of_ten[index];
}

} // namespace tarnvelk

#endif
