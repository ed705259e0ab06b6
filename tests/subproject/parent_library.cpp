// SPDX-License-Identifier: MIT
// The parent project's own code, under target names of its choosing.
int parent_library_answer()
{
	return 42;
}
