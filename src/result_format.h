// SPDX-License-Identifier: MIT
// The result format: a double as printf("%8.4g") writes it, the same bytes
// on every platform.
#ifndef TARNVELK_RESULT_FORMAT_H
#define TARNVELK_RESULT_FORMAT_H

#include <cstddef>

namespace tarnvelk {

inline constexpr std::size_t result_field_max = 32;

// Writes value into out, which must hold result_field_max bytes; gives the
// number of bytes written.
std::size_t format_result(double value, char *out);

} // namespace tarnvelk

#endif
