#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when the program needs more instructions per case than kept.

Counts, with callgrind, the instructions per case of PROGRAM on the
benchmark's batch in both directions, as bench/run.py does, and compares
them with the figures in bench/instructions_per_case.txt, which are those
of the default preset's build (g++, statically linked).  The counts are the
same on every run, so a margin of 3 % catches a real loss and nothing
else.  When a change makes the program cheaper, lower the figures to the
new counts that this prints.

usage: python3 bench/instruction_guard.py PROGRAM
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402  (the benchmark's batches and its way of counting)

KEPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "instructions_per_case.txt")
MARGIN = 1.03


def kept_figures():
    with open(KEPT) as f:
        rows = [line.split() for line in f if line.strip() and not line.startswith("#")]
    return {int(direction): float(count) for direction, count in rows}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    program = os.path.abspath(sys.argv[1])
    kept = kept_figures()
    failed = False
    counted = []
    with tempfile.TemporaryDirectory() as scratch:
        for direction in sorted(kept):
            count = run.instructions_per_case([program], direction, scratch)
            counted.append(f"dir {direction} {count:.0f} (kept {kept[direction]:.0f})")
            if count > kept[direction] * MARGIN:
                print(f"direction {direction}: {count:.1f} instructions per case, more than "
                      f"3 % over the {kept[direction]:.0f} kept in {KEPT}")
                failed = True
            elif count < kept[direction] / MARGIN:
                print(f"direction {direction}: {count:.1f} instructions per case; "
                      f"lower the {kept[direction]:.0f} kept in {KEPT}")
    print("ci: instructions per case: " + ", ".join(counted))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
