// SPDX-License-Identifier: MIT
// The C library's own "%8.4g", what the result format must write for every
// value but NaNs: glibc writes the sign of a NaN and mingw-w64's printf
// does not, and the program writes it everywhere, as glibc does.
#ifndef TARNVELK_TESTS_PRINTF_REFERENCE_H
#define TARNVELK_TESTS_PRINTF_REFERENCE_H

#include <cmath>
#include <cstdio>
#include <string>

#include "dialogue_texts.h"
#include "output_grammar.h"

inline std::string printf_formatted(double value)
{
	if (std::isnan(value)) {
		std::string nan = std::signbit(value) ? "-nan" : "nan";
		return std::string(tarnvelk::result_width - nan.size(), ' ') + nan;
	}
	char out[64];
	int n = std::snprintf(out, sizeof out, "%*.*g", TARNVELK_RESULT_WIDTH, TARNVELK_RESULT_DIGITS,
	                      value);
	return {out, static_cast<std::size_t>(n)};
}

// The two result lines of a case whose quantities, worked out by hand, are
// these, as the C library prints them; whatever the digits and the width.
inline std::string printf_results(double rel_disp_in, double abs_accel_g)
{
	return output_grammar::result_lines(printf_formatted(rel_disp_in),
	                                    printf_formatted(abs_accel_g));
}

#endif
