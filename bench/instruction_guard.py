#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when the program needs more instructions per case, or the shared
library more per conversion, than kept.

Counts, with callgrind, the instructions per case of PROGRAM on the
benchmark's batch in both directions, as bench/run.py does, and compares
them with the figures in bench/instructions_per_case.txt, which are those
of the default preset's build (g++).  With --library, it counts too the
instructions of one conversion (angular frequency, its square, the
displacement) through the C interface of the shared library built in each
BUILD_DIR, by bench/conversions.c, against the figure kept for that
build's compiler.  The counts are the same on every run, so a margin of
3 % catches a real loss and nothing else.  When a change makes the program
cheaper, lower the figures to the new counts that this prints.

usage: python3 bench/instruction_guard.py [PROGRAM] [--library BUILD_DIR...]
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402  (the benchmark's batches and its way of counting)

KEPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "instructions_per_case.txt")
MARGIN = 1.03


def kept_figures():
    with open(KEPT) as f:
        rows = [line.split() for line in f if line.strip() and not line.startswith("#")]
    return {key: float(count) for key, count in rows}


def compiler_of(build_dir):
    """clang or g++, as BUILD_DIR's CMakeCache.txt names the C++ compiler."""
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        path = re.search(r"^CMAKE_CXX_COMPILER:\w+=(.*)$", f.read(), re.M).group(1)
    return "clang" if "clang" in os.path.basename(path) else "g++"


def instructions_per_conversion(build_dir, scratch):
    """bench/conversions.c, linked to BUILD_DIR's shared library."""
    source = os.path.abspath(os.path.dirname(__file__))
    build_dir = os.path.abspath(build_dir)
    program = os.path.join(scratch, "conversions")
    subprocess.run(["cc", "-O2", "-o", program, os.path.join(source, "conversions.c"),
                    "-I" + os.path.join(source, "..", "include"),
                    "-I" + os.path.join(build_dir, "include"),
                    "-L" + build_dir, "-Wl,-rpath," + build_dir, "-ltarnvelk"], check=True)
    many = run.instructions([program, "100000"], os.devnull)
    one = run.instructions([program, "1"], os.devnull)
    return (many - one) / (100000 - 1)


def main():
    args = sys.argv[1:]
    programs = args[:args.index("--library")] if "--library" in args else args
    build_dirs = args[len(programs) + 1:]
    if len(programs) > 1 or not (programs or build_dirs):
        sys.exit(__doc__.strip().splitlines()[-1])
    kept = kept_figures()
    failed = False
    counted = []

    def compare(what, key, count):
        nonlocal failed
        counted.append(f"{what} {count:.0f} (kept {kept[key]:.0f})")
        if count > kept[key] * MARGIN:
            print(f"{what}: {count:.1f} instructions, more than 3 % over the "
                  f"{kept[key]:.0f} kept in {KEPT}")
            failed = True
        elif count < kept[key] / MARGIN:
            print(f"{what}: {count:.1f} instructions; lower the {kept[key]:.0f} kept in {KEPT}")

    with tempfile.TemporaryDirectory() as scratch:
        for program in programs:
            for direction in ("1", "2"):
                compare(f"dir {direction}", direction, run.instructions_per_case(
                    [os.path.abspath(program)], int(direction), scratch))
        for build_dir in build_dirs:
            compiler = compiler_of(build_dir)
            compare(f"conversion ({compiler})", "conversion-" + compiler,
                    instructions_per_conversion(build_dir, scratch))
    print("ci: instructions: " + ", ".join(counted))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
