/* SPDX-License-Identifier: MIT */
/* The floor for start-up: a C program that does nothing at all. */
int main(void)
{
	return 0;
}
