/* SPDX-License-Identifier: MIT */
#include "relations_table.h"

#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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
		if (end != line + 16 || *count == max_operands)
			return 1;
		operands[(*count)++] = double_of(bits);
	}
	return *count == 0;
}

int print_table(const struct relations *r)
{
	double operands[max_operands];
	int count, i, j;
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
		for (j = 0; j < count; j++)
			printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n",
				bits_of(operands[i]), bits_of(operands[j]),
				bits_of(r->rel_disp_from_abs_accel(operands[i], operands[j])),
				bits_of(r->abs_accel_from_rel_disp(operands[i], operands[j])));
	return fflush(stdout) != 0;
}
