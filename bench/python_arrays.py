#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Nanoseconds per element of the Python package's array functions against
numpy's own formula, over 10^6 random cases (frequencies 1 to 2000 Hz,
quantities 0.01 to 50), the best of 20 runs, with the result array given
and made anew.  Run with the Python that has numpy (Debian's /usr/bin/python3).

usage: python_arrays.py LIBRARY    (the shared library the package loads)
"""

import os
import sys
import time

os.environ["TARNVELK_LIBRARY"] = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))

import numpy as np  # noqa: E402
import tarnvelk  # noqa: E402


def best_ns(function, n, runs=20):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        function()
        best = min(best, time.perf_counter() - start)
    return best * 1e9 / n


def main():
    n = 10**6
    random = np.random.default_rng(29)
    f = random.uniform(1.0, 2000.0, n)
    q = random.uniform(0.01, 50.0, n)
    out = np.empty(n)
    rows = [
        ("displacement", lambda: tarnvelk.rel_disp_from_abs_accel_at_frequency(f, q, out=out),
         lambda: tarnvelk.rel_disp_from_abs_accel_at_frequency(f, q),
         lambda: 386 * q / (2 * np.pi * f) ** 2),
        ("acceleration", lambda: tarnvelk.abs_accel_from_rel_disp_at_frequency(f, q, out=out),
         lambda: tarnvelk.abs_accel_from_rel_disp_at_frequency(f, q),
         lambda: (2 * np.pi * f) ** 2 * q / 386),
    ]
    print("| %d elements | package, out= | package | numpy's formula | package/numpy |" % n)
    print("|---|---:|---:|---:|---:|")
    for name, into, new, formula in rows:
        ns = [best_ns(g, n) for g in (into, new, formula)]
        print("| %s | %.2f ns | %.2f ns | %.2f ns | %.2f |" % (name, ns[0], ns[1], ns[2],
                                                              ns[1] / ns[2]))


if __name__ == "__main__":
    main()
