# SPDX-License-Identifier: MIT
"""The installed package against the C functions of the library it loads,
called here through ctypes declarations of the test's own: bit for bit,
over awkward operands and a million random cases, with numpy arrays of
every layout, with lists and floats, and with the input a user gets wrong.

Run from outside the source tree, so that the package imported is the one
installed:  python3 -m unittest discover -s python/tests
"""

import ctypes
import os
import struct
import subprocess
import sys
import tracemalloc
import unittest

import numpy as np

import tarnvelk

# Zeros, infinities, NaNs of both signs with payloads, signalling NaNs,
# subnormals, the largest doubles and values whose square overflows, as
# the bits of doubles: the operands every consumer of the library is
# given, from the source tree's tests/consumer/cases.txt.
CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "consumer",
                     "cases.txt")
with open(CASES) as cases:
    AWKWARD = [int(line[:16], 16) for line in cases if line.strip() and line[0] != "#"]


def from_bits(n):
    return struct.unpack("<d", struct.pack("<Q", n))[0]


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


class C:
    """The library's scalar functions, declared here afresh."""

    lib = ctypes.CDLL(tarnvelk.library_path)
    for name, count in (("angular_frequency", 1), ("omega_squared", 1),
                        ("rel_disp_from_abs_accel", 2), ("abs_accel_from_rel_disp", 2)):
        f = getattr(lib, "tarnvelk_" + name)
        f.restype, f.argtypes = ctypes.c_double, [ctypes.c_double] * count

    @classmethod
    def disp(cls, freq_hz, accel_g):
        omega_n_sq = cls.lib.tarnvelk_omega_squared(cls.lib.tarnvelk_angular_frequency(freq_hz))
        return cls.lib.tarnvelk_rel_disp_from_abs_accel(accel_g, omega_n_sq)

    @classmethod
    def accel(cls, freq_hz, disp_in):
        omega_n_sq = cls.lib.tarnvelk_omega_squared(cls.lib.tarnvelk_angular_frequency(freq_hz))
        return cls.lib.tarnvelk_abs_accel_from_rel_disp(disp_in, omega_n_sq)


DIRECTIONS = [
    ("displacement", tarnvelk.rel_disp_from_abs_accel_at_frequency, C.disp),
    ("acceleration", tarnvelk.abs_accel_from_rel_disp_at_frequency, C.accel),
]


def chain_bits(chain, freq_hz, quantity):
    return np.array([bits(chain(f, q)) for f, q in zip(freq_hz.ravel().tolist(),
                                                       quantity.ravel().tolist())],
                    dtype=np.uint64).reshape(freq_hz.shape)


class WorkedValues(unittest.TestCase):
    def test_one_g_at_ten_hz_and_back(self):
        self.assertEqual("%.6g" % tarnvelk.rel_disp_from_abs_accel_at_frequency(10.0, 1.0),
                         "0.0977749")
        self.assertEqual("%.6g" % tarnvelk.abs_accel_from_rel_disp_at_frequency(10.0, 0.1),
                         "1.02276")
        omega_n_sq = tarnvelk.omega_squared(tarnvelk.angular_frequency(10))
        self.assertEqual("%.6g" % tarnvelk.rel_disp_from_abs_accel(1, omega_n_sq), "0.0977749")
        self.assertEqual("%.6g" % tarnvelk.abs_accel_from_rel_disp(0.1, omega_n_sq), "1.02276")

    def test_constants_and_version(self):
        self.assertEqual(tarnvelk.pi, 3.141592653589793)
        self.assertEqual(tarnvelk.in_per_s2_per_g, 386.0)
        self.assertEqual(tarnvelk.g_per_in_per_s2, 0.0025906735751295338)
        self.assertEqual(tarnvelk.version(), tarnvelk.__version__)


class SameBitsAsTheC(unittest.TestCase):
    def test_every_pair_of_awkward_operands(self):
        values = np.array(AWKWARD, dtype=np.uint64).view(np.float64)
        freq_hz, quantity = np.meshgrid(values, values)
        for name, function, chain in DIRECTIONS:
            with self.subTest(name):
                expected = chain_bits(chain, freq_hz, quantity)
                got = function(freq_hz, quantity).view(np.uint64)
                for i in np.argwhere(got != expected)[:5]:
                    i = tuple(i)
                    self.fail("frequency %#x, quantity %#x: %#x, not %#x" % (
                        bits(freq_hz[i]), bits(quantity[i]), got[i], expected[i]))
                # Without numpy: floats, and lists.
                as_lists = function(freq_hz.ravel().tolist(), quantity.ravel().tolist())
                self.assertEqual([bits(x) for x in as_lists], expected.ravel().tolist())
                for f, q in zip(map(from_bits, AWKWARD), map(from_bits, AWKWARD[::-1])):
                    self.assertEqual(bits(function(f, q)), bits(chain(f, q)))

    def test_a_million_random_cases(self):
        random = np.random.default_rng(29)
        n = 10**6
        freq_hz = 10.0 ** random.uniform(-1.0, 4.0, n) * random.choice([-1.0, 1.0], n)
        quantity = 10.0 ** random.uniform(-4.0, 3.0, n) * random.choice([-1.0, 1.0], n)
        for name, function, chain in DIRECTIONS:
            with self.subTest(name):
                expected = chain_bits(chain, freq_hz, quantity)
                got = function(freq_hz, quantity).view(np.uint64)
                self.assertEqual(int(np.count_nonzero(got != expected)), 0)


class Arrays(unittest.TestCase):
    def expect(self, function, chain, freq_hz, quantity, got):
        freq_hz, quantity = np.broadcast_arrays(np.asarray(freq_hz, dtype=np.float64),
                                                np.asarray(quantity, dtype=np.float64))
        np.testing.assert_array_equal(got.view(np.uint64), chain_bits(chain, freq_hz, quantity))

    def test_shapes_layouts_and_broadcasting(self):
        grid = 1.0 + np.arange(60.0).reshape(3, 4, 5)
        cases = [
            (grid, grid[::-1] / 7),             # 3-D, one input reversed
            (grid.T, grid.T / 3),               # Fortran order
            (grid[:, ::2, 1:], 0.5),            # a strided view and a float
            (grid[:, :1, :], grid[0]),          # broadcast both ways
            (50.0, grid),                       # one frequency for all
            (np.float32(3.5), np.arange(5, dtype=np.int64)),   # converted
            (np.arange(1, 6, dtype=np.uint8), np.float32([0.1] * 5)),
            (np.arange(1.0, 4.0).astype(">f8"), 2.0),   # big-endian doubles
            (np.empty(0), np.empty(0)),
            (np.empty((2, 0)), 1.0),
        ]
        for name, function, chain in DIRECTIONS:
            for freq_hz, quantity in cases:
                with self.subTest(name, freq=np.shape(freq_hz), quantity=np.shape(quantity)):
                    got = function(freq_hz, quantity)
                    self.assertEqual(got.dtype, np.float64)
                    self.assertEqual(got.shape, np.broadcast_shapes(np.shape(freq_hz),
                                                                    np.shape(quantity)))
                    self.expect(function, chain, freq_hz, quantity, got)

    def test_a_zero_dimensional_result_is_a_scalar(self):
        got = tarnvelk.rel_disp_from_abs_accel_at_frequency(np.float64(10.0), np.array(1.0))
        self.assertEqual(np.ndim(got), 0)
        self.assertEqual("%.6g" % got, "0.0977749")

    def test_out_in_place_of_an_input_strided_or_overlapping(self):
        for name, function, chain in DIRECTIONS:
            with self.subTest(name):
                freq_hz = 1.0 + np.arange(1000.0)
                quantity = 0.01 * np.arange(1000.0)
                expected = function(freq_hz, quantity)
                for target in ("quantity", "frequency"):
                    f, q = freq_hz.copy(), quantity.copy()
                    out = q if target == "quantity" else f
                    self.assertIs(function(f, q, out=out), out)
                    np.testing.assert_array_equal(out, expected)
                wide = np.zeros((1000, 3))
                function(freq_hz, quantity, out=wide[:, 1])
                np.testing.assert_array_equal(wide[:, 1], expected)
                self.assertFalse(wide[:, ::2].any())
                # out one element past the quantity in the same memory
                memory = np.concatenate([quantity, [0.0]])
                function(freq_hz, memory[:-1], out=memory[1:])
                np.testing.assert_array_equal(memory[1:], expected)

    def test_contiguous_arrays_are_not_copied(self):
        freq_hz = np.full(10**6, 10.0)
        quantity = np.ones(10**6)
        out = np.empty(10**6)
        for name, function, chain in DIRECTIONS:
            with self.subTest(name):
                tracemalloc.start()
                try:
                    function(freq_hz, quantity, out=out)
                    peak = tracemalloc.get_traced_memory()[1]
                finally:
                    tracemalloc.stop()
                self.assertLess(peak, 10**5, "bytes allocated for arrays of 8 MB")
                self.assertEqual(out[-1], chain(10.0, 1.0))


class BadInput(unittest.TestCase):
    def test_what_is_refused_and_why(self):
        f = tarnvelk.rel_disp_from_abs_accel_at_frequency
        refused = [
            (TypeError, "abs_accel_g must be a real number", lambda: f(10.0, "1")),
            (TypeError, "natural_freq_hz must be a real number", lambda: f(None, 1.0)),
            (TypeError, "abs_accel_g[1] must be a real number", lambda: f(10.0, [1.0, "2"])),
            (TypeError, "abs_accel_g[0] must be a real number", lambda: f(10.0, [[1.0]])),
            (TypeError, "must hold real numbers, not complex128", lambda: f(np.ones(2), 1j)),
            (TypeError, "must hold real numbers, not bool", lambda: f(np.ones(2) > 0, 1.0)),
            (TypeError, "must hold real numbers, not <U1", lambda: f(np.ones(2), np.array(["1"]))),
            (TypeError, "omega_n must be a real number", lambda: tarnvelk.omega_squared("62.8")),
            (TypeError, "out must be a numpy array", lambda: f([1.0], [1.0], out=[0.0])),
            (TypeError, "out must be a numpy array of float64",
             lambda: f(np.ones(2), 1.0, out=np.ones(2, dtype=np.float32))),
            (ValueError, "natural_freq_hz has 2 values and abs_accel_g 3",
             lambda: f([1.0, 2.0], [1.0, 2.0, 3.0])),
            (ValueError, "natural_freq_hz of shape (2, 3) and abs_accel_g of shape (2,) do not"
                         " broadcast together", lambda: f(np.ones((2, 3)), np.ones(2))),
            (ValueError, "out has shape (3,), the result (2,)",
             lambda: f(np.ones(2), 1.0, out=np.ones(3))),
            (ValueError, "out is read-only", lambda: f(np.ones(2), 1.0, out=read_only(2))),
        ]
        for error, message, call in refused:
            with self.subTest(message):
                with self.assertRaises(error) as caught:
                    call()
                self.assertIn(message, str(caught.exception))

    def test_sequences_and_floats_broadcast_without_numpy(self):
        script = (
            "import sys; sys.modules['numpy'] = None\n"
            "import tarnvelk\n"
            "f = tarnvelk.rel_disp_from_abs_accel_at_frequency\n"
            "print(['%.6g' % x for x in f([10, 1.0], 1)], '%.6g' % f(10, 1), f((), []))\n"
            "print(['%.6g' % x for x in tarnvelk.abs_accel_from_rel_disp_at_frequency(10, (0.1,"
            " 0.2))])\n")
        run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
        self.assertEqual(run.stderr, "")
        self.assertEqual(run.stdout, "['0.0977749', '9.77749'] 0.0977749 []\n"
                                     "['1.02276', '2.04551']\n")


def read_only(n):
    a = np.ones(n)
    a.flags.writeable = False
    return a


class Loading(unittest.TestCase):
    def test_a_library_that_is_not_there_is_named(self):
        missing = os.path.join(os.sep, "nowhere", "libtarnvelk.so.1")
        run = subprocess.run([sys.executable, "-c", "import tarnvelk"], capture_output=True,
                             text=True, env=dict(os.environ, TARNVELK_LIBRARY=missing))
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("ImportError: tarnvelk: cannot load the tarnvelk shared library; tried "
                      + missing, run.stderr)
        self.assertIn("Set TARNVELK_LIBRARY to its path.", run.stderr)


if __name__ == "__main__":
    unittest.main()
