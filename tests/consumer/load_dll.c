/* SPDX-License-Identifier: MIT */
/* Finds tarnvelk.dll by name and its functions by their plain names at run
 * time, as a spreadsheet macro or LabVIEW's Call Library Function node
 * does, without the library's header or import library. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "relations_table.h"

static FARPROC function(HMODULE dll, const char *name)
{
	FARPROC address = GetProcAddress(dll, name);
	if (!address)
		fprintf(stderr, "tarnvelk.dll has no function %s\n", name);
	return address;
}

int main(void)
{
	typedef double (*constant)(void);
	struct relations c;
	FARPROC f[9];
	constant pi, in_per_s2_per_g, g_per_in_per_s2;
	int i;
	static const char *const names[9] = {"tarnvelk_angular_frequency",
		"tarnvelk_omega_squared", "tarnvelk_rel_disp_from_abs_accel",
		"tarnvelk_abs_accel_from_rel_disp", "tarnvelk_pi", "tarnvelk_in_per_s2_per_g",
		"tarnvelk_g_per_in_per_s2", "tarnvelk_rel_disp_from_abs_accel_n",
		"tarnvelk_abs_accel_from_rel_disp_n"};
	HMODULE dll = LoadLibraryA("tarnvelk.dll");
	if (!dll) {
		fprintf(stderr, "cannot load tarnvelk.dll: error %lu\n", GetLastError());
		return 1;
	}
	for (i = 0; i < 9; i++)
		if (!(f[i] = function(dll, names[i])))
			return 1;
	/* A FARPROC is a function pointer of no particular type; each is
	 * given the type the header declares. */
	memcpy(&c.angular_frequency, &f[0], sizeof f[0]);
	memcpy(&c.omega_squared, &f[1], sizeof f[1]);
	memcpy(&c.rel_disp_from_abs_accel, &f[2], sizeof f[2]);
	memcpy(&c.abs_accel_from_rel_disp, &f[3], sizeof f[3]);
	memcpy(&c.rel_disp_from_abs_accel_n, &f[7], sizeof f[7]);
	memcpy(&c.abs_accel_from_rel_disp_n, &f[8], sizeof f[8]);
	memcpy(&pi, &f[4], sizeof f[4]);
	memcpy(&in_per_s2_per_g, &f[5], sizeof f[5]);
	memcpy(&g_per_in_per_s2, &f[6], sizeof f[6]);
	c.pi = pi();
	c.in_per_s2_per_g = in_per_s2_per_g();
	c.g_per_in_per_s2 = g_per_in_per_s2();
	return print_table(&c);
}
