// SPDX-License-Identifier: MIT
// pi as the library works it out: the arc tangent of 0 and -1, the double
// nearest pi.  The functions work it out wherever they need it rather than
// read the variable tarnvelk::pi, which a program's own start-up code might
// read before it is set, so that they are right whenever they are called.
#ifndef TARNVELK_ARC_TANGENT_PI_H
#define TARNVELK_ARC_TANGENT_PI_H

#include <cmath>

// g++ works the C library's arc tangent out while compiling, as C++26 lets
// every compiler do; there the result is a constant expression, and
// tarnvelk::pi is set before any code runs.
#if (defined(__GNUC__) && !defined(__clang__)) || \
	(defined(__cpp_lib_constexpr_cmath) && __cpp_lib_constexpr_cmath >= 202306L)
#define TARNVELK_PI_CONSTEXPR constexpr
#else
#define TARNVELK_PI_CONSTEXPR
#endif

namespace tarnvelk {

TARNVELK_PI_CONSTEXPR inline double arc_tangent_pi() noexcept
{
	return std::atan2(0.0, -1.0);
}

} // namespace tarnvelk

#endif
