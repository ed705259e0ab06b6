#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The GNU Octave functions against the library's scalar C functions, bit
for bit: every pair of awkward operands and random cases go to Octave as
raw doubles, through both functions, and back; then shapes, a scalar with
a matrix, integers and single precision, and the errors for what is no
real number or of another size.  Skipped (77) without octave-cli.

usage: octave_test.py OCTAVE_FUNCTIONS_DIR LIBRARY
"""

import ctypes
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

# The operands every consumer of the library is given.
CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "consumer", "cases.txt")

SCRIPT = r"""
addpath(getenv("FUNCTIONS"));
function a = load_doubles(name)
  f = fopen(name, "r"); a = fread(f, Inf, "double"); fclose(f);
end
function save_doubles(name, a)
  f = fopen(name, "w"); fwrite(f, a, "double"); fclose(f);
end
freq = load_doubles("freq.bin"); quantity = load_doubles("quantity.bin");
save_doubles("disp.bin", tarnvelk_rel_disp_from_abs_accel_at_frequency(freq, quantity));
save_doubles("accel.bin", tarnvelk_abs_accel_from_rel_disp_at_frequency(freq, quantity));
m = tarnvelk_rel_disp_from_abs_accel_at_frequency([10 1 10; 1 10 1], 1);
printf("%s %.6g %.6g\n", mat2str(size(m)), m(1, 1), m(2, 1));
printf("%.6g\n", tarnvelk_abs_accel_from_rel_disp_at_frequency(int32(10), single([0.1 0.2])));
calls = {"tarnvelk_rel_disp_from_abs_accel_at_frequency([1 2], [1 2 3])",
         "tarnvelk_rel_disp_from_abs_accel_at_frequency(10, \"1\")",
         "tarnvelk_abs_accel_from_rel_disp_at_frequency(10i, 1)",
         "tarnvelk_abs_accel_from_rel_disp_at_frequency(10)"};
for i = 1:numel(calls)
  try
    eval([calls{i} ";"]);
    printf("no error\n");
  catch e
    printf("%s\n", strtrim(strsplit(e.message, "\n"){1}));
  end
end
"""

EXPECTED = """[2 3] 0.0977749 9.77749
1.02276
2.04551
natural_freq_hz and abs_accel_g must be of one size, or one of them a scalar
abs_accel_g must be real numbers
natural_freq_hz must be real numbers
Invalid call to tarnvelk_abs_accel_from_rel_disp_at_frequency.  Correct usage is:
"""


def main():
    functions, library = sys.argv[1:]
    octave = shutil.which("octave-cli")
    if not octave:
        print("skipped: no octave-cli (Debian: octave)")
        sys.exit(77)
    c = ctypes.CDLL(library)
    for name, count in (("angular_frequency", 1), ("omega_squared", 1),
                        ("rel_disp_from_abs_accel", 2), ("abs_accel_from_rel_disp", 2)):
        f = getattr(c, "tarnvelk_" + name)
        f.restype, f.argtypes = ctypes.c_double, [ctypes.c_double] * count
    with open(CASES) as cases:
        awkward = [int(line[:16], 16) for line in cases if line.strip() and line[0] != "#"]
    pairs = [(f, q) for f in awkward for q in awkward]
    rng = random.Random(29)
    pairs += [(struct.unpack("<Q", struct.pack("<d", 10 ** rng.uniform(-1, 4)))[0],
               struct.unpack("<Q", struct.pack("<d", 10 ** rng.uniform(-4, 3)))[0])
              for _ in range(10000)]
    with tempfile.TemporaryDirectory() as scratch:
        for name, column in (("freq.bin", 0), ("quantity.bin", 1)):
            with open(os.path.join(scratch, name), "wb") as out:
                out.write(struct.pack("<%dQ" % len(pairs), *[p[column] for p in pairs]))
        run = subprocess.run([octave, "--norc", "--quiet", "--eval", SCRIPT], cwd=scratch,
                             capture_output=True, text=True,
                             env=dict(os.environ, FUNCTIONS=os.path.abspath(functions)))
        failures = []
        if run.returncode != 0 or not run.stdout.startswith(EXPECTED):
            failures.append("Octave printed\n%s%s\nnot\n%s" % (run.stdout, run.stderr, EXPECTED))
        for name, conversion in (("disp.bin", c.tarnvelk_rel_disp_from_abs_accel),
                                 ("accel.bin", c.tarnvelk_abs_accel_from_rel_disp)):
            try:
                with open(os.path.join(scratch, name), "rb") as result:
                    got = struct.unpack("<%dQ" % len(pairs), result.read())
            except (OSError, struct.error) as error:
                failures.append("%s: %s" % (name, error))
                continue
            wrong = 0
            for (f, q), g in zip(pairs, got):
                freq, quantity = (struct.unpack("<d", struct.pack("<Q", x))[0] for x in (f, q))
                omega_n_sq = c.tarnvelk_omega_squared(c.tarnvelk_angular_frequency(freq))
                expected = struct.unpack("<Q", struct.pack("<d", conversion(quantity,
                                                                            omega_n_sq)))[0]
                if g != expected:
                    wrong += 1
                    if wrong <= 5:
                        failures.append("%s: frequency %#x, quantity %#x: %#x, not %#x"
                                        % (name, f, q, g, expected))
            if wrong:
                failures.append("%s: %d of %d differ" % (name, wrong, len(pairs)))
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
