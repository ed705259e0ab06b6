/* SPDX-License-Identifier: MIT */
/* Nanoseconds per element for the array functions of the shared library,
 * for its chain of scalar functions called element by element, and for the
 * formula written inline here, over arrays of 10^6 and 10^7 random cases
 * (frequencies 1 to 2000 Hz, quantities 0.01 to 50); the best of several
 * runs of each.  The three must give the same bits, which is checked first.
 *
 * usage: array_relations              the table
 *        array_relations WAY DIR N    one run of one way (array, chain,
 *                                     inline or none) in one direction
 *                                     (1 displacement, 2 acceleration),
 *                                     for counting its instructions */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <tarnvelk/tarnvelk.h>

typedef void way_fn(size_t n, const double *freq_hz, const double *quantity, double *out);

static void chain_disp(size_t n, const double *freq_hz, const double *accel_g, double *disp_in)
{
	size_t i;
	for (i = 0; i < n; i++)
		disp_in[i] = tarnvelk_rel_disp_from_abs_accel(accel_g[i],
			tarnvelk_omega_squared(tarnvelk_angular_frequency(freq_hz[i])));
}

static void chain_accel(size_t n, const double *freq_hz, const double *disp_in, double *accel_g)
{
	size_t i;
	for (i = 0; i < n; i++)
		accel_g[i] = tarnvelk_abs_accel_from_rel_disp(disp_in[i],
			tarnvelk_omega_squared(tarnvelk_angular_frequency(freq_hz[i])));
}

static const double pi = 3.141592653589793;

static void inline_disp(size_t n, const double *freq_hz, const double *accel_g, double *disp_in)
{
	size_t i;
	for (i = 0; i < n; i++) {
		double omega_n = 2 * (pi * freq_hz[i]);
		disp_in[i] = accel_g[i] * 386.0 / (omega_n * omega_n);
	}
}

static void inline_accel(size_t n, const double *freq_hz, const double *disp_in, double *accel_g)
{
	size_t i;
	for (i = 0; i < n; i++) {
		double omega_n = 2 * (pi * freq_hz[i]);
		accel_g[i] = disp_in[i] * (omega_n * omega_n) * (1.0 / 386);
	}
}

/* Nothing: what the program costs besides, subtracted from the counts. */
static void none(size_t n, const double *freq_hz, const double *quantity, double *out)
{
	(void)n;
	(void)freq_hz;
	(void)quantity;
	(void)out;
}

struct way {
	const char *name;
	way_fn *disp, *accel;
};

static const struct way ways[] = {
	{"array", tarnvelk_rel_disp_from_abs_accel_n, tarnvelk_abs_accel_from_rel_disp_n},
	{"chain", chain_disp, chain_accel},
	{"inline", inline_disp, inline_accel},
	{"none", none, none},
};

static double *random_array(size_t n, double low, double high, unsigned long long *state)
{
	double *a = malloc(n * sizeof *a);
	size_t i;
	if (!a) {
		fputs("out of memory\n", stderr);
		exit(1);
	}
	for (i = 0; i < n; i++) {
		*state = *state * 6364136223846793005ULL + 1442695040888963407ULL;
		a[i] = low + (high - low) * (double)(*state >> 11) / 9007199254740992.0;
	}
	return a;
}

static double seconds(void)
{
	struct timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* The best of the runs of each way, the ways taking turns in each round,
 * so that a spell of other work on the machine slows them all alike. */
static void best_ns(way_fn *const *fn, size_t n, const double *freq_hz, const double *quantity,
	double *const *out, int runs, double *ns)
{
	int r, w;
	for (w = 0; w < 3; w++)
		ns[w] = 1e300;
	for (r = 0; r < runs; r++)
		for (w = 0; w < 3; w++) {
			double start = seconds(), t;
			fn[w](n, freq_hz, quantity, out[w]);
			t = (seconds() - start) * 1e9 / (double)n;
			if (t < ns[w])
				ns[w] = t;
		}
}

int main(int argc, char **argv)
{
	static const size_t sizes[] = {1000000, 10000000};
	unsigned long long state = 29;
	size_t s, i, w;
	if (argc == 4) {
		size_t n = strtoul(argv[3], NULL, 10);
		double *f = random_array(n, 1.0, 2000.0, &state), *q = random_array(n, 0.01, 50.0, &state);
		double *out = malloc(n * sizeof *out);
		for (w = 0; w < sizeof ways / sizeof ways[0]; w++)
			if (strcmp(argv[1], ways[w].name) == 0 && out) {
				(strcmp(argv[2], "1") == 0 ? ways[w].disp : ways[w].accel)(n, f, q, out);
				return 0;
			}
	}
	if (argc != 1) {
		fprintf(stderr, "usage: array_relations [array|chain|inline|none 1|2 N]\n");
		return 2;
	}
	printf("| elements | direction | array ns | chain ns | inline ns | chain/array | array/inline |\n");
	printf("|---:|---|---:|---:|---:|---:|---:|\n");
	for (s = 0; s < sizeof sizes / sizeof sizes[0]; s++) {
		size_t n = sizes[s];
		double *f = random_array(n, 1.0, 2000.0, &state), *q = random_array(n, 0.01, 50.0, &state);
		double *out[3];
		int d;
		for (w = 0; w < 3; w++)
			if (!(out[w] = malloc(n * sizeof *out[w])))
				return 1;
		for (d = 0; d < 2; d++) {
			double ns[3];
			way_fn *fn[3];
			for (w = 0; w < 3; w++)
				fn[w] = d == 0 ? ways[w].disp : ways[w].accel;
			best_ns(fn, n, f, q, out, n > 1000000 ? 10 : 50, ns);
			for (i = 0; i < n; i++)
				if (memcmp(&out[0][i], &out[1][i], sizeof(double)) != 0 ||
					memcmp(&out[0][i], &out[2][i], sizeof(double)) != 0) {
					fprintf(stderr, "element %zu differs: %.17g %.17g %.17g\n", i, out[0][i],
						out[1][i], out[2][i]);
					return 1;
				}
			printf("| %zu | %s | %.2f | %.2f | %.2f | %.1f | %.2f |\n", n,
				d == 0 ? "displacement" : "acceleration", ns[0], ns[1], ns[2], ns[1] / ns[0],
				ns[0] / ns[2]);
		}
		for (w = 0; w < 3; w++)
			free(out[w]);
		free(f);
		free(q);
	}
	return 0;
}
