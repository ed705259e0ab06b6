#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Python package against numpy: nanoseconds per call and per element
of its functions from the frequency against numpy's own formula
(386 * a / (2 * np.pi * f) ** 2 and (2 * np.pi * f) ** 2 * x / 386, which
make temporary arrays), at 1, 10^3, 10^6 and 10^7 elements, for one
frequency (a float) against an array and for two arrays, over random cases
(frequencies 1 to 2000 Hz, quantities 0.01 to 50); a call on two floats
against numpy's own ufunc call, np.add(1.0, 2.0); two threads converting
at once against one (the GIL released); and, where dask.distributed is, 10^8
cases on a local cluster of two worker processes against one process.
Each figure is the best of several rounds; the single-threaded ones are
taken on one CPU (CPU 1, as bench/run.py pins its runs).  Run with the
Python that has numpy (Debian's /usr/bin/python3).

usage: python_arrays.py LIBRARY [--package DIR] [--no-cluster]
    LIBRARY  the shared library the package loads
    DIR      the folder holding the package tarnvelk (the source tree's
             python/src by default, whose extension must be built; see
             bench/arrays.py); another, such as an older version's, for a
             comparison
"""

import argparse
import os
import sys
import threading
import time
import timeit

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def best_per_call(function, calls, rounds=7):
    """Seconds per call, the best of the rounds of that many calls."""
    return min(timeit.Timer(function).repeat(repeat=rounds, number=calls)) / calls


def calls_for(n):
    return max(1, min(100000, 10**7 // max(n, 1) // 20))


def sizes_table(tarnvelk, np):
    random = np.random.default_rng(29)
    print("| elements | operands | direction | package | numpy's formula | package/numpy |")
    print("|---:|---|---|---:|---:|---:|")
    ratios = {}
    for n in (1, 10**3, 10**6, 10**7):
        f = random.uniform(1.0, 2000.0, n)
        q = random.uniform(0.01, 50.0, n)
        for operands, freq in (("one frequency", 440.0), ("two arrays", f)):
            for direction, package, formula in (
                ("displacement", lambda: tarnvelk.rel_disp_from_abs_accel_at_frequency(freq, q),
                 lambda: 386 * q / (2 * np.pi * freq) ** 2),
                ("acceleration", lambda: tarnvelk.abs_accel_from_rel_disp_at_frequency(freq, q),
                 lambda: (2 * np.pi * freq) ** 2 * q / 386),
            ):
                calls = calls_for(n)
                rounds = 5 if n >= 10**7 else 7
                ours = best_per_call(package, calls, rounds)
                theirs = best_per_call(formula, calls, rounds)
                ratios[(n, operands, direction)] = ours / theirs
                unit, scale = ("ns/element", 1e9 / n) if n > 1 else ("ns", 1e9)
                print("| %d | %s | %s | %.2f %s | %.2f %s | %.2f |" % (
                    n, operands, direction, ours * scale, unit, theirs * scale, unit,
                    ours / theirs), flush=True)
    return ratios


def scalar_call(tarnvelk, np):
    ours = best_per_call(lambda: tarnvelk.rel_disp_from_abs_accel_at_frequency(10.0, 1.0),
                         200000)
    add = best_per_call(lambda: np.add(1.0, 2.0), 200000)
    formula = best_per_call(lambda: 386 * 1.0 / (2 * np.pi * 10.0) ** 2, 200000)
    print("\n| one case, two floats | ns per call | /np.add(1.0, 2.0) |")
    print("|---|---:|---:|")
    print("| package | %.0f | %.2f |" % (ours * 1e9, ours / add))
    print("| np.add(1.0, 2.0) | %.0f | 1.00 |" % (add * 1e9))
    print("| the formula on Python floats | %.0f | %.2f |" % (formula * 1e9, formula / add))


def threads(tarnvelk, np):
    """Two threads converting at once against one converting their work in
    turn, on arrays of 10^5 elements that stay in the cache, so that memory
    does not set the pace: about 0.5 where the GIL is released and the
    machine has two free CPUs, 1 where it is held."""
    n, calls = 10**5, 200
    f = np.random.default_rng(1).uniform(1.0, 2000.0, n)
    outs = [np.empty(n), np.empty(n)]

    def convert(i):
        for _ in range(calls):
            tarnvelk.rel_disp_from_abs_accel_at_frequency(f, f, out=outs[i])

    def in_turn():
        convert(0)
        convert(1)

    def at_once():
        workers = [threading.Thread(target=convert, args=(i,)) for i in (0, 1)]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()

    one = best_per_call(in_turn, 1, 7)
    two = best_per_call(at_once, 1, 7)
    print("\nTwo threads each converting %d elements %d times: %.1f ms at once, %.1f ms in turn,"
          " ratio %.2f (0.5 with the GIL released on two free CPUs, 1 with it held)."
          % (n, calls, two * 1e3, one * 1e3, two / one))


def cluster(tarnvelk):
    try:
        import dask
        import dask.array as da
        from dask.distributed import Client, LocalCluster
    except ImportError:
        print("\n(no dask.distributed: no cluster figures)")
        return
    import warnings
    warnings.filterwarnings("ignore", "make_current is deprecated", DeprecationWarning)

    runs = iter(range(1000))

    def work():
        # A graph of its own each time (the lowest frequency a hair apart),
        # so that no run finds the blocks of one before it still held.
        freq_hz = da.linspace(1.0 + next(runs) * 1e-12, 2000.0, 10**8, chunks=10**7)
        abs_accel_g = da.linspace(50.0, 0.01, 10**8, chunks=10**7)
        rel_disp_in = tarnvelk.rel_disp_from_abs_accel_at_frequency(freq_hz, abs_accel_g)
        return dask.compute(rel_disp_in.max(), rel_disp_in.mean())

    rounds = 3
    start = time.perf_counter()
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as local, Client(local):
        started = time.perf_counter() - start
        first = best_per_call(work, 1, 1)
        on_cluster = best_per_call(work, 1, rounds)
    with dask.config.set(scheduler="synchronous"):
        one_process = best_per_call(work, 1, rounds)
    with dask.config.set(scheduler="threads", num_workers=2):
        two_threads = best_per_call(work, 1, rounds)
    print("\n| 10^8 cases in 10 blocks (dask) | seconds | /one process |")
    print("|---|---:|---:|")
    print("| one process, one thread | %.2f | 1.00 |" % one_process)
    print("| one process, two threads | %.2f | %.2f |" % (two_threads, two_threads / one_process))
    print("| two worker processes (LocalCluster), started | %.2f | %.2f |"
          % (on_cluster, on_cluster / one_process))
    print("| the same, first run | %.2f | %.2f |" % (first, first / one_process))
    print("| starting the cluster | %.2f | |" % started)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("library")
    parser.add_argument("--package", default=os.path.join(ROOT, "python", "src"))
    parser.add_argument("--no-cluster", action="store_true")
    args = parser.parse_args()
    os.environ["TARNVELK_LIBRARY"] = os.path.abspath(args.library)
    os.environ["PYTHONPATH"] = os.path.abspath(args.package)   # for the cluster's workers
    sys.path.insert(0, os.path.abspath(args.package))
    import numpy as np
    import tarnvelk
    kind = "ufuncs" if isinstance(tarnvelk.rel_disp_from_abs_accel_at_frequency, np.ufunc) \
        else "no ufuncs"
    print("The package in %s (%s), numpy %s; best of 7 rounds (5 at 10^7).\n"
          % (os.path.dirname(tarnvelk.__file__), kind, np.__version__))
    every_cpu = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {1} if 1 in every_cpu else {min(every_cpu)})
    sizes_table(tarnvelk, np)
    scalar_call(tarnvelk, np)
    os.sched_setaffinity(0, every_cpu)
    threads(tarnvelk, np)
    if not args.no_cluster:
        cluster(tarnvelk)


if __name__ == "__main__":
    main()
