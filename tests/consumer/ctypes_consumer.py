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
    array = ctypes.POINTER(ctypes.c_double)
    for name in ("rel_disp_from_abs_accel_n", "abs_accel_from_rel_disp_n"):
        f[name] = getattr(lib, "tarnvelk_" + name)
        f[name].restype = None
        f[name].argtypes = [ctypes.c_size_t, array, array, array]
    omega_n_sq = f["omega_squared"](f["angular_frequency"](10.0))
    print("%.6g" % f["rel_disp_from_abs_accel"](1.0, omega_n_sq))
    print("constants %016x %016x %016x" % (bits(f["pi"]()), bits(f["in_per_s2_per_g"]()),
                                           bits(f["g_per_in_per_s2"]())))
    operands = [struct.unpack(">d", bytes.fromhex(line[:16]))[0]
                for line in sys.stdin if line.strip() and not line.startswith("#")]
    for x in operands:
        print("%016x %016x %016x" % (bits(x), bits(f["angular_frequency"](x)),
                                     bits(f["omega_squared"](x))))
    n = len(operands) ** 2
    quantity = (ctypes.c_double * n)(*[x for x in operands for _ in operands])
    freq_hz = (ctypes.c_double * n)(*[y for _ in operands for y in operands])
    rel_disp_in, abs_accel_g = (ctypes.c_double * n)(), (ctypes.c_double * n)()
    f["rel_disp_from_abs_accel_n"](n, freq_hz, quantity, rel_disp_in)
    f["abs_accel_from_rel_disp_n"](n, freq_hz, quantity, abs_accel_g)
    for i, x in enumerate(operands):
        for j, y in enumerate(operands):
            k = i * len(operands) + j
            print("%016x %016x %016x %016x %016x %016x" % (
                bits(x), bits(y), bits(f["rel_disp_from_abs_accel"](x, y)),
                bits(f["abs_accel_from_rel_disp"](x, y)), bits(rel_disp_in[k]),
                bits(abs_accel_g[k])))


if __name__ == "__main__":
    main()
