#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a batch of random cases in one direction to standard output, made
to find where two builds of the program could part: plain, long and
hexadecimal numbers, inf, nan and -nan, quantities beside the rounding ties
of the result format, zero, negative, tiny and huge frequencies, and
magnitudes that overflow or underflow.

usage: make_batch.py DIRECTION CASES SEED
"""

import math
import random
import sys

SPECIALS = ["inf", "-inf", "INFINITY", "nan", "-nan", "NaN(42)", "0", "-0", "0x0p0"]
TIES = [9999.5, 999.95, 99.995, 9.9995, 0.99995, 1.0005, 1.0015, 12.345, 0.00099995,
        9.9995e-5, 9.9995e14, 123450.0, 0.5]


def plain(rng):
    value = 10 ** rng.uniform(-8, 8) * rng.choice([1, 1, 1, -1])
    return rng.choice(["%.6g", "%.17g", "%.3f", "%.25e"]) % value


def beside_tie(rng):
    value = rng.choice(TIES) * 10 ** rng.randint(-6, 6)
    value = rng.choice([value, math.nextafter(value, 0), math.nextafter(value, math.inf)])
    return repr(value)


def extreme(rng):
    return rng.choice(["1e308", "-1e308", "1.7976931348623157e308", "4.9e-324", "1e-320",
                       "2.2250738585072014e-308", "1e200", "1e-200", "1e400", "1e-400"])


def hexadecimal(rng):
    return float.hex(10 ** rng.uniform(-30, 30) * rng.choice([1, -1]))


def number(rng):
    kind = rng.random()
    if kind < 0.4:
        return plain(rng)
    if kind < 0.6:
        return beside_tie(rng)
    if kind < 0.75:
        return rng.choice(SPECIALS)
    if kind < 0.9:
        return extreme(rng)
    return hexadecimal(rng)


def main():
    direction, cases, seed = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    out = [f"{direction}\n"]
    for i in range(cases):
        out.append(f"{number(rng)}\n{number(rng)}\n{1 if i < cases - 1 else 2}\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
