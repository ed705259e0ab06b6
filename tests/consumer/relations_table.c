/* SPDX-License-Identifier: MIT */
#include "relations_table.h"

#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Reads up to 64 doubles from standard input as hexadecimal bit patterns, then prints through the
   given relations the constants, each operand's one-operand results, and for every ordered pair of
   operands the scalar and array results, all as raw bits so that outputs can be compared exactly.
   The array functions get all count*count pairs in one call each, laid out by row, with the first
   operand as the quantity and the second as the frequency. */
enum { max_operands = 64 };

static uint64_t bits_of(double x)
{
	uint64_t bits;
	memcpy(&bits, &x, sizeof bits);
	return bits;
}

static double double_of(uint64_t bits)
{
	double x;
	memcpy(&x, &bits, sizeof x);
	return x;
}

static int read_operands(double *operands, int *count)
{
	char line[256];
	*count = 0;
	while (fgets(line, sizeof line, stdin)) {
		char *end;
		uint64_t bits;
		if (line[0] == '#' || line[0] == '\n' || line[0] == '\r')
			continue;
		bits = strtoull(line, &end, 16);
		/* The parse must consume exactly 16 digits; a shorter field, trailing text or a 65th
		   operand makes the whole input unreadable. */
		if (end != line + 16 || *count == max_operands)
			return 1;
		operands[(*count)++] = double_of(bits);
	}
	/* An input with no operands counts as unreadable too. */
	return *count == 0;
}

/* 32-bit x86 returns a double in an x87 register, which quiets a
 * signalling NaN on its way out of a scalar function; the arrays keep it,
 * so there their NaNs are shown quiet, as the reference's scalar chain
 * gives them. */
static uint64_t array_bits_of(double x)
{
	uint64_t bits = bits_of(x);
#if defined(__i386__)
	/* Only a NaN compares unequal to itself; bit 51 is the top mantissa bit, which marks a NaN
	   quiet. */
	if (x != x)
		bits |= (uint64_t)1 << 51;
#endif
	return bits;
}

int print_table(const struct relations *r)
{
	/* Static, so the four 4,096-element arrays are kept off the stack. */
	static double freq_hz[max_operands * max_operands], quantity[max_operands * max_operands],
		rel_disp_in[max_operands * max_operands], abs_accel_g[max_operands * max_operands];
	double operands[max_operands];
	int count, i, j;
	size_t n;
	if (read_operands(operands, &count)) {
		fputs("unreadable operands\n", stderr);
		return 1;
	}
	printf("%.6g\n", r->rel_disp_from_abs_accel(1.0, r->omega_squared(r->angular_frequency(10.0))));
	printf("constants %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", bits_of(r->pi),
		bits_of(r->in_per_s2_per_g), bits_of(r->g_per_in_per_s2));
	for (i = 0; i < count; i++)
		printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", bits_of(operands[i]),
			bits_of(r->angular_frequency(operands[i])),
			bits_of(r->omega_squared(operands[i])));
	for (i = 0; i < count; i++)
		for (j = 0; j < count; j++) {
			/* By row: with a count of 3, i = 1 and j = 2 give n = 5. */
			n = (size_t)(i * count + j);
			quantity[n] = operands[i];
			freq_hz[n] = operands[j];
		}
	n = (size_t)count * (size_t)count;
	r->rel_disp_from_abs_accel_n(n, freq_hz, quantity, rel_disp_in);
	r->abs_accel_from_rel_disp_n(n, freq_hz, quantity, abs_accel_g);
	for (i = 0; i < count; i++)
		for (j = 0; j < count; j++) {
			n = (size_t)(i * count + j);
			printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64
			       " %016" PRIx64 "\n",
				bits_of(operands[i]), bits_of(operands[j]),
				bits_of(r->rel_disp_from_abs_accel(operands[i], operands[j])),
				bits_of(r->abs_accel_from_rel_disp(operands[i], operands[j])),
				array_bits_of(rel_disp_in[n]), array_bits_of(abs_accel_g[n]));
		}
	/* A failed flush of the output returns 1. */
	return fflush(stdout) != 0;
}
