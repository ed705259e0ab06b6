#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Python calling the shared library through ctypes, with no compiled
extension, as an engineer's script would; prints what relations_table.c
prints for the operands on standard input.

usage: ctypes_consumer.py LIBRARY < cases.txt
"""

import ctypes
import struct
import sys

ARGUMENTS = {"angular_frequency": 1, "omega_squared": 1, "rel_disp_from_abs_accel": 2,
             "abs_accel_from_rel_disp": 2, "pi": 0, "in_per_s2_per_g": 0, "g_per_in_per_s2": 0}


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def main():
    lib = ctypes.CDLL(sys.argv[1])
    f = {}
    for name, count in ARGUMENTS.items():
        f[name] = getattr(lib, "tarnvelk_" + name)
        f[name].restype = ctypes.c_double
        f[name].argtypes = [ctypes.c_double] * count
    omega_n_sq = f["omega_squared"](f["angular_frequency"](10.0))
    print("%.6g" % f["rel_disp_from_abs_accel"](1.0, omega_n_sq))
    print("constants %016x %016x %016x" % (bits(f["pi"]()), bits(f["in_per_s2_per_g"]()),
                                           bits(f["g_per_in_per_s2"]())))
    operands = [struct.unpack(">d", bytes.fromhex(line[:16]))[0]
                for line in sys.stdin if line.strip() and not line.startswith("#")]
    for x in operands:
        print("%016x %016x %016x" % (bits(x), bits(f["angular_frequency"](x)),
                                     bits(f["omega_squared"](x))))
    for x in operands:
        for y in operands:
            print("%016x %016x %016x %016x" % (bits(x), bits(y),
                                               bits(f["rel_disp_from_abs_accel"](x, y)),
                                               bits(f["abs_accel_from_rel_disp"](x, y))))


if __name__ == "__main__":
    main()
