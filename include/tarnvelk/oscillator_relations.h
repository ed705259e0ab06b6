// SPDX-License-Identifier: MIT
// Relations of an undamped oscillator with one degree of freedom:
// absolute acceleration = omega_n^2 * relative displacement, with
// displacement in inches, acceleration in G and 1 G = 386 in/s^2.
//
// Every result is the same double on every platform, NaNs included: a NaN
// operand comes out unchanged (of two, the quantity's: the first argument
// of the conversions, the second of those from the frequency), and a NaN
// made by an invalid operation such as 0/0 is the negative quiet NaN.  On
// 32-bit x86 alone a double comes back in an x87 register, which makes a
// signalling NaN quiet on its way out; no reply the program reads is one.
#ifndef TARNVELK_OSCILLATOR_RELATIONS_H
#define TARNVELK_OSCILLATOR_RELATIONS_H

// The constants below are inline variables, which C++17 brought; C and
// older C++ have the same functions in tarnvelk/tarnvelk.h.  MSVC tells
// its standard in _MSVC_LANG alone.
#if !defined(__cplusplus)
#error "tarnvelk/oscillator_relations.h is for C++17 and later: C programs include tarnvelk/tarnvelk.h"
#elif __cplusplus < 201703L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)
#error "tarnvelk/oscillator_relations.h needs C++17 or later (-std=c++17); older C++ can include tarnvelk/tarnvelk.h"
#endif

#include <tarnvelk/export.h>

#include <cstddef>

// The C functions of tarnvelk/tarnvelk.h that the inline functions below
// call, as that header declares them.
extern "C" {
TARNVELK_API double tarnvelk_rel_disp_from_abs_accel_at_frequency(double natural_freq_hz,
	double abs_accel_g);
TARNVELK_API double tarnvelk_abs_accel_from_rel_disp_at_frequency(double natural_freq_hz,
	double rel_disp_in);
TARNVELK_API void tarnvelk_rel_disp_from_abs_accel_n(std::size_t n, const double *natural_freq_hz,
	const double *abs_accel_g, double *rel_disp_in);
TARNVELK_API void tarnvelk_abs_accel_from_rel_disp_n(std::size_t n, const double *natural_freq_hz,
	const double *rel_disp_in, double *abs_accel_g);
}

namespace tarnvelk {

// The double nearest pi in rad, the arc tangent of 0 and -1; const, so
// that no program can change it.  The functions below, and tarnvelk_pi() of
// tarnvelk/tarnvelk.h, work pi out themselves and are right whenever they
// are called, also from a program's static initializers.  Read directly,
// pi is right from the start of main, and before main as well where g++
// built the library (it works pi out while compiling) or where a program
// links the shared library, whose initializers run before the program's.
// Otherwise C++ leaves open whether the library's initializer runs before a
// static initializer of the program, which should then call tarnvelk_pi().
TARNVELK_API extern const double pi;

// 386: inches per second squared in one G (not standard gravity's 386.09).
inline constexpr double in_per_s2_per_g = 386.0;
// The double nearest 1/386, in G per in/s^2; division of two exact doubles
// rounds correctly.
inline constexpr double g_per_in_per_s2 = 1.0 / 386.0;

// omega_n in rad/s: 2 pi times the natural frequency in Hz.
TARNVELK_API double angular_frequency(double natural_freq_hz);
// omega_n^2 in rad^2/s^2, the correctly rounded square of omega_n in rad/s.
TARNVELK_API double omega_squared(double omega_n);
// Relative displacement in inches: abs_accel_g (G) * 386 / omega_n_sq (rad^2/s^2).
TARNVELK_API double rel_disp_from_abs_accel(double abs_accel_g, double omega_n_sq);
// Absolute acceleration in G: rel_disp_in (inch) * omega_n_sq (rad^2/s^2) * (1 / 386).
TARNVELK_API double abs_accel_from_rel_disp(double rel_disp_in, double omega_n_sq);

// The chain from the natural frequency in Hz at once, for one case:
// exactly the bits of rel_disp_from_abs_accel(abs_accel_g,
// omega_squared(angular_frequency(natural_freq_hz))), and of its twin.
// These are the C functions above under the namespace.
inline double rel_disp_from_abs_accel_at_frequency(double natural_freq_hz, double abs_accel_g)
{
	return ::tarnvelk_rel_disp_from_abs_accel_at_frequency(natural_freq_hz, abs_accel_g);
}
inline double abs_accel_from_rel_disp_at_frequency(double natural_freq_hz, double rel_disp_in)
{
	return ::tarnvelk_abs_accel_from_rel_disp_at_frequency(natural_freq_hz, rel_disp_in);
}

// The same for n cases of arrays: element i of the result is what the
// function above gives for element i of each input.  The result may be
// one of the input arrays, but may not overlap them otherwise; with n of 0
// nothing is read or written, and the pointers may be null.
inline void rel_disp_from_abs_accel_n(std::size_t n, const double *natural_freq_hz,
	const double *abs_accel_g, double *rel_disp_in)
{
	::tarnvelk_rel_disp_from_abs_accel_n(n, natural_freq_hz, abs_accel_g, rel_disp_in);
}
inline void abs_accel_from_rel_disp_n(std::size_t n, const double *natural_freq_hz,
	const double *rel_disp_in, double *abs_accel_g)
{
	::tarnvelk_abs_accel_from_rel_disp_n(n, natural_freq_hz, rel_disp_in, abs_accel_g);
}

} // namespace tarnvelk

#endif
