#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The array functions' figures for doc/performance.md: builds the bench
preset's array_relations, prints its table of nanoseconds per element (the
array functions, the scalar chain through the shared library, the formula
inline), the instructions per element of each under callgrind, and the
Python package against numpy's formula (bench/python_arrays.py, run by
PYTHON, /usr/bin/python3 unless given, which must have numpy and Python's
headers, python3-dev, to build the package's extension).

usage: python3 bench/arrays.py [PYTHON]
       python3 bench/arrays.py --guard PROGRAM
           fails unless the array functions of PROGRAM, an array_relations,
           take at most 0.4 times the instructions per element of the
           scalar chain, as vector code does (about 0.3; a scalar loop
           takes about 0.47); the tests run this in optimised builds
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BUILD = os.path.join(ROOT, "build", "bench")


def instructions(program, way, direction, n):
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "callgrind.out")
        run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                              program, way, direction, str(n)], capture_output=True, text=True,
                             check=True)
        return int(re.search(r"Collected : (\d+)", run.stderr).group(1))


def guard(program):
    n = 10**5
    failed = False
    for direction, name in (("1", "displacement"), ("2", "acceleration")):
        base = instructions(program, "none", direction, n)
        array, chain = [(instructions(program, way, direction, n) - base) / n
                        for way in ("array", "chain")]
        print("%s: %.1f instructions per element in an array, %.1f in the chain"
              % (name, array, chain))
        if array > 0.4 * chain:
            print("the %s array function is not vector code" % name)
            failed = True
    sys.exit(1 if failed else 0)


def main():
    if sys.argv[1:2] == ["--guard"]:
        guard(sys.argv[2])
    python = sys.argv[1] if len(sys.argv) > 1 else "/usr/bin/python3"
    subprocess.run(["cmake", "--preset", "bench"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "bench", "--target",
                    "tarnvelk_array_relations"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    program = os.path.join(BUILD, "bench", "array_relations")
    subprocess.run(["taskset", "-c", "0", program], check=True)
    n = 10**6
    print()
    print("| instructions per element (callgrind, 10^6) | array | chain | inline |")
    print("|---|---:|---:|---:|")
    for direction, name in (("1", "displacement"), ("2", "acceleration")):
        base = instructions(program, "none", direction, n)
        counts = [(instructions(program, way, direction, n) - base) / n
                  for way in ("array", "chain", "inline")]
        print("| %s | %.1f | %.1f | %.1f |" % (name, *counts))
    print()
    # The source tree's package, with its extension built for PYTHON.
    package = os.path.join(BUILD, "python")
    shutil.rmtree(package, ignore_errors=True)
    shutil.copytree(os.path.join(ROOT, "python"), package,
                    ignore=shutil.ignore_patterns("__pycache__", "build"))
    subprocess.run([python, "setup.py", "-q", "build_ext", "--inplace"], cwd=package, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([python, os.path.join(ROOT, "bench", "python_arrays.py"),
                    os.path.join(BUILD, "libtarnvelk.so.1"),
                    "--package", os.path.join(package, "src")], check=True)


if __name__ == "__main__":
    main()
