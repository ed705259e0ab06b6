// SPDX-License-Identifier: MIT
// A global pi with external linkage, which the linker would report twice
// if the library defined one outside its namespace.
double pi = 22.0 / 7.0;
