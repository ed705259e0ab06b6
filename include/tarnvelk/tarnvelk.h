/* SPDX-License-Identifier: MIT */
/* The oscillator relations for C and for every language that calls C
 * functions in a shared library (Python's ctypes, MATLAB, Excel, LabVIEW):
 * absolute acceleration = omega_n^2 * relative displacement, with the
 * displacement in inches, the acceleration in G and 1 G = 386 in/s^2.
 * The relation holds between amplitudes of one kind (peak with peak, RMS
 * with RMS, peak-to-peak with peak-to-peak) of sinusoidal motion.
 *
 * Each function gives exactly the double its C++ namespace counterpart in
 * tarnvelk/oscillator_relations.h gives, on every platform: a NaN operand
 * comes out unchanged, and a NaN made by an invalid operation such as 0/0
 * is the negative quiet NaN.  Of two NaN operands the quantity's comes out
 * (the acceleration's or the displacement's, never the frequency's or
 * omega_n_sq's): the first argument of the two conversions, the second of
 * the functions from the frequency.  (On 32-bit x86 a double comes back in
 * an x87 register, which makes a signalling NaN quiet, from either
 * interface alike.)  A program linked with -ffast-math flushes subnormal
 * numbers to zero, and so gets other results where a step is subnormal.
 * The functions are pure, thread-safe, and never fail or print. */
#ifndef TARNVELK_TARNVELK_H
#define TARNVELK_TARNVELK_H

#include <tarnvelk/export.h>
#include <tarnvelk/version.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* omega_n in rad/s: 2 pi times the natural frequency in Hz. */
TARNVELK_API double tarnvelk_angular_frequency(double natural_freq_hz);
/* omega_n^2 in rad^2/s^2. */
TARNVELK_API double tarnvelk_omega_squared(double omega_n);
/* Relative displacement in inches: abs_accel_g * 386 / omega_n_sq. */
TARNVELK_API double tarnvelk_rel_disp_from_abs_accel(double abs_accel_g, double omega_n_sq);
/* Absolute acceleration in G: rel_disp_in * omega_n_sq * (1 / 386). */
TARNVELK_API double tarnvelk_abs_accel_from_rel_disp(double rel_disp_in, double omega_n_sq);

/* The chain from the natural frequency in Hz, for one case: exactly the
 * bits of tarnvelk_rel_disp_from_abs_accel(abs_accel_g,
 * tarnvelk_omega_squared(tarnvelk_angular_frequency(natural_freq_hz))),
 * and of its twin, in one call. */
TARNVELK_API double tarnvelk_rel_disp_from_abs_accel_at_frequency(double natural_freq_hz,
	double abs_accel_g);
TARNVELK_API double tarnvelk_abs_accel_from_rel_disp_at_frequency(double natural_freq_hz,
	double rel_disp_in);

/* The same for arrays of n cases, in one call: element i of the result is
 * what the function above gives for element i of each input.  The result
 * may be one of the inputs, but may not overlap them otherwise.  With n of
 * 0 nothing is read or written and the pointers may be null; otherwise
 * none may be. */
TARNVELK_API void tarnvelk_rel_disp_from_abs_accel_n(size_t n, const double *natural_freq_hz,
	const double *abs_accel_g, double *rel_disp_in);
TARNVELK_API void tarnvelk_abs_accel_from_rel_disp_n(size_t n, const double *natural_freq_hz,
	const double *rel_disp_in, double *abs_accel_g);

/* The double nearest pi, as the library works it out. */
TARNVELK_API double tarnvelk_pi(void);
/* 386: inches per second squared in one G (not standard gravity's
 * 386.09). */
TARNVELK_API double tarnvelk_in_per_s2_per_g(void);
/* The double nearest 1/386. */
TARNVELK_API double tarnvelk_g_per_in_per_s2(void);

/* The library's version, such as "1.0.0". */
TARNVELK_API const char *tarnvelk_version(void);

#ifdef __cplusplus
}
#endif

#endif
