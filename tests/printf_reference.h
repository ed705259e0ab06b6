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

#endif
