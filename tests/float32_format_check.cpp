// SPDX-License-Identifier: MIT
// The result format against the C library's "%8.4g" on every float32 bit
// pattern widened to double: 2^32 values, subnormals, infinities and NaNs
// of both signs among them, and every short binary fraction, which is
// where exact ties of the fifth digit lie.  The whole run takes about 20
// minutes of one CPU, too long for a test; run it by hand after a change
// to the format, and the tests run a sample:
//
//   float32_format_check          every pattern
//   float32_format_check STEP     every STEPth pattern, from 0
//
// It prints how many values it checked and how many differ, with the
// first few that do, and exits with status 1 if any does.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "printf_reference.h"
#include "result_format.h"

int main(int argc, char **argv)
{
	const std::uint64_t step = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
	if (step == 0) {
		std::fprintf(stderr, "usage: float32_format_check [STEP]\n");
		return 2;
	}
	std::uint64_t checked = 0;
	std::uint64_t differing = 0;
	for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += step) {
		auto bits = static_cast<std::uint32_t>(pattern);
		float narrow = 0.0F;
		std::memcpy(&narrow, &bits, sizeof narrow);
		const auto value = static_cast<double>(narrow);
		char out[tarnvelk::result_field_max];
		const std::string ours(out, tarnvelk::format_result(value, out));
		const std::string expected = printf_formatted(value);
		checked++;
		if (ours != expected && ++differing <= 10)
			std::printf("0x%08" PRIx32 " (%a): \"%s\", the C library \"%s\"\n", bits, value,
			            ours.c_str(), expected.c_str());
	}
	std::printf("%" PRIu64 " float32 values checked, %" PRIu64 " differ\n", checked, differing);
	return differing == 0 ? 0 : 1;
}
