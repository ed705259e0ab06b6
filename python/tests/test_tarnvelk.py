# SPDX-License-Identifier: MIT
"""The installed package against the C functions of the library it loads,
called here through ctypes declarations of the test's own: bit for bit,
over awkward operands and a million random cases, in every layout numpy
hands a ufunc; numpy's rules for the rest (floating-point warnings, out=,
where=, casting, bad input); and the package without numpy, its
docstrings, where it looks for the library and its errors when the
library cannot be loaded.

Run with the package installed, from the folder of the source
distribution, whose src/ keeps the package's source off the path, so that
the package imported is the one installed:  python3 -m unittest discover
"""

import ctypes
import ctypes.util
import doctest
import os
import pickle
import shutil
import struct
import subprocess
import sys
import tempfile
import tracemalloc
import unittest

try:
    import numpy as np
except ImportError:
    np = None

import tarnvelk

needs_numpy = unittest.skipIf(np is None, "numpy is not installed (Debian: python3-numpy)")

# Zeros, infinities, NaNs of both signs with payloads, signalling NaNs,
# subnormals, the largest doubles and values whose square overflows.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases.txt")) as cases:
    AWKWARD = [int(line[:16], 16) for line in cases if line.strip() and line[0] != "#"]


def from_bits(n):
    return struct.unpack("<d", struct.pack("<Q", n))[0]


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


class C:
    """The library's scalar functions, declared here afresh, and the chain
    of them that each function of the package must match."""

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


# Each function of the package and what it must give, from the C functions.
FUNCTIONS = [
    ("angular_frequency", C.lib.tarnvelk_angular_frequency, 1),
    ("omega_squared", C.lib.tarnvelk_omega_squared, 1),
    ("rel_disp_from_abs_accel", C.lib.tarnvelk_rel_disp_from_abs_accel, 2),
    ("abs_accel_from_rel_disp", C.lib.tarnvelk_abs_accel_from_rel_disp, 2),
    ("rel_disp_from_abs_accel_at_frequency", C.disp, 2),
    ("abs_accel_from_rel_disp_at_frequency", C.accel, 2),
]
CONVERSIONS = [(name, c) for name, c, nin in FUNCTIONS if name.endswith("_at_frequency")]


def expected_bits(c, *operands):
    """What the C functions give for the operands broadcast together, as
    an array of their bits."""
    operands = np.broadcast_arrays(*[np.asarray(x, dtype=np.float64) for x in operands])
    shape = operands[0].shape
    flat = [x.ravel().tolist() for x in operands]
    return np.array([bits(c(*values)) for values in zip(*flat)],
                    dtype=np.uint64).reshape(shape)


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

    def test_docstrings_examples(self):
        for name, _, _ in FUNCTIONS:
            function = getattr(tarnvelk, name)
            with self.subTest(name):
                self.assertIn(">>>", function.__doc__)
                test = doctest.DocTestParser().get_doctest(function.__doc__, {"tarnvelk": tarnvelk},
                                                           name, None, 0)
                runner = doctest.DocTestRunner(verbose=False)
                runner.run(test, out=lambda text: self.fail(text))
                self.assertEqual(runner.failures, 0)


@needs_numpy
class SameBitsAsTheC(unittest.TestCase):
    def test_they_are_numpy_ufuncs_of_doubles(self):
        for name, _, nin in FUNCTIONS:
            function = getattr(tarnvelk, name)
            self.assertIsInstance(function, np.ufunc, name)
            self.assertEqual((function.__name__, function.nin, function.nout, function.types),
                             (name, nin, 1, ["d" * nin + "->d"]))
            self.assertIs(pickle.loads(pickle.dumps(function)), function)

    def setUp(self):
        # Every flag and warning, as numpy's own, is another test's.
        errstate = np.errstate(all="ignore")
        errstate.__enter__()
        self.addCleanup(errstate.__exit__, None, None, None)

    def test_every_pair_of_awkward_operands_in_every_layout(self):
        values = np.array(AWKWARD, dtype=np.uint64).view(np.float64)
        freq_hz, quantity = np.meshgrid(values, values)
        for name, c, nin in FUNCTIONS:
            function = getattr(tarnvelk, name)
            operands = (freq_hz, quantity)[:nin]
            expected = expected_bits(c, *operands)
            # The loops take adjacent elements as they are, others through
            # buffers, a broadcast value from one place, and an output
            # that overlaps an input element by element.
            for layout, got in [
                ("contiguous", function(*operands)),
                ("Fortran order", function(*[np.asfortranarray(x) for x in operands])),
                ("strided and reversed", function(*[x[:, ::-1] for x in operands])[:, ::-1]),
                ("into a strided out",
                 function(*operands, out=np.empty(freq_hz.shape + (3,))[..., 1])),
                ("one value each", np.array([[function(*[x[i, j] for x in operands])
                                              for j in range(len(values))]
                                             for i in range(len(values))])),
            ]:
                with self.subTest(name, layout=layout):
                    got = np.ascontiguousarray(got).view(np.uint64)
                    for i in np.argwhere(got != expected)[:5]:
                        i = tuple(i)
                        self.fail("%s of %s: %#x, not %#x" % (
                            name, ", ".join("%#x" % bits(x[i]) for x in operands), got[i],
                            expected[i]))
            if nin == 2:
                for i, f in enumerate(values):
                    got = function(f, quantity[:, 0]).view(np.uint64)
                    np.testing.assert_array_equal(got, expected[:, i],
                                                  "%s: a broadcast %#x" % (name, bits(f)))

    def test_of_two_nans_the_quantitys_comes_out(self):
        # As the manual page and the headers say: the quantity is the first
        # argument of the conversions, the second of those from the
        # frequency.  Held to the C functions themselves, and to the ufuncs.
        lib = C.lib
        for name in ("rel_disp_from_abs_accel_at_frequency",
                     "abs_accel_from_rel_disp_at_frequency"):
            f = getattr(lib, "tarnvelk_" + name)
            f.restype, f.argtypes = ctypes.c_double, [ctypes.c_double] * 2
        freq_nan, quantity_nan = 0x7FF8000000000123, 0xFFF8000000000001
        f, q = from_bits(freq_nan), from_bits(quantity_nan)
        for name, got in [
            ("C rel_disp_from_abs_accel", lib.tarnvelk_rel_disp_from_abs_accel(q, f)),
            ("C abs_accel_from_rel_disp", lib.tarnvelk_abs_accel_from_rel_disp(q, f)),
            ("C rel_disp_from_abs_accel_at_frequency",
             lib.tarnvelk_rel_disp_from_abs_accel_at_frequency(f, q)),
            ("C abs_accel_from_rel_disp_at_frequency",
             lib.tarnvelk_abs_accel_from_rel_disp_at_frequency(f, q)),
            ("the chain from the frequency", C.disp(f, q)),
            ("rel_disp_from_abs_accel", tarnvelk.rel_disp_from_abs_accel(q, f)),
            ("abs_accel_from_rel_disp", tarnvelk.abs_accel_from_rel_disp(q, f)),
            ("rel_disp_from_abs_accel_at_frequency",
             tarnvelk.rel_disp_from_abs_accel_at_frequency(f, q)),
            ("abs_accel_from_rel_disp_at_frequency",
             tarnvelk.abs_accel_from_rel_disp_at_frequency([f] * 5, [q] * 5)[4]),
        ]:
            self.assertEqual(bits(got), quantity_nan, name)

    def test_a_million_random_cases(self):
        random = np.random.default_rng(29)
        n = 10**6
        freq_hz = 10.0 ** random.uniform(-1.0, 4.0, n) * random.choice([-1.0, 1.0], n)
        quantity = 10.0 ** random.uniform(-4.0, 3.0, n) * random.choice([-1.0, 1.0], n)
        omega_n = tarnvelk.angular_frequency(freq_hz)
        omega_n_sq = tarnvelk.omega_squared(omega_n)
        sample = slice(None, None, 97)
        for name, got in [("angular_frequency", omega_n), ("omega_squared", omega_n_sq)]:
            np.testing.assert_array_equal(got[sample].view(np.uint64), expected_bits(
                getattr(C.lib, "tarnvelk_" + name),
                freq_hz[sample] if name == "angular_frequency" else omega_n[sample]), name)
        for (name, c), step in zip(CONVERSIONS, ("rel_disp_from_abs_accel",
                                                 "abs_accel_from_rel_disp")):
            with self.subTest(name):
                chain = getattr(tarnvelk, step)(quantity, omega_n_sq)
                np.testing.assert_array_equal(chain[sample].view(np.uint64),
                                              expected_bits(c, freq_hz[sample], quantity[sample]))
                got = getattr(tarnvelk, name)(freq_hz, quantity)
                self.assertEqual(np.count_nonzero(got.view(np.uint64) != chain.view(np.uint64)), 0)
                strided = getattr(tarnvelk, name)(freq_hz[::2], quantity[1::2])
                self.assertEqual(np.count_nonzero(strided.view(np.uint64) != getattr(
                    tarnvelk, step)(quantity[1::2], omega_n_sq[::2]).view(np.uint64)), 0)


def unaligned(values):
    """The values in memory that starts one byte past a double's alignment."""
    memory = np.zeros(values.nbytes + 1, dtype=np.uint8)
    array = np.ndarray(values.shape, dtype=np.float64, buffer=memory, offset=1)
    array[...] = values
    assert not array.flags.aligned
    return array


@needs_numpy
class NumpysRules(unittest.TestCase):
    def test_shapes_casts_and_scalars(self):
        grid = 1.0 + np.arange(60.0).reshape(3, 4, 5)
        cases = [
            (grid[:, :1, :], grid[0]),          # broadcast both ways
            (50.0, grid),                       # one frequency for all
            ([10, 1], 1),                       # lists and ints
            (np.float32(3.5), np.arange(5, dtype=np.int64)),   # cast to float64
            (np.arange(1, 6, dtype=np.uint8), np.float32([0.1] * 5)),
            (np.arange(1.0, 4.0).astype(">f8"), 2.0),   # big-endian doubles
            (unaligned(np.arange(1.0, 6.0)), unaligned(np.full(5, 0.5))),
            (np.array([True, False]), True),    # bools are 1.0 and 0.0, as in numpy
            (np.empty(0), np.empty(0)),
            (np.empty((2, 0)), 1.0),
        ]
        for name, c in CONVERSIONS:
            function = getattr(tarnvelk, name)
            for freq_hz, quantity in cases:
                with self.subTest(name, freq=np.shape(freq_hz), quantity=np.shape(quantity)):
                    got = function(freq_hz, quantity)
                    self.assertEqual(got.dtype, np.float64)
                    np.testing.assert_array_equal(got.view(np.uint64),
                                                  expected_bits(c, freq_hz, quantity))
            got = function(10.0, np.array(1.0))
            self.assertIsInstance(got, np.float64)
            self.assertEqual(bits(got), bits(c(10.0, 1.0)))
            self.assertEqual(bits(function(True, 1.0)), bits(function(np.array([True]), 1.0)[0]))

    def test_out_where_and_overlap(self):
        for name, c in CONVERSIONS:
            function = getattr(tarnvelk, name)
            with self.subTest(name):
                freq_hz = 1.0 + np.arange(1000.0)
                quantity = 0.01 * np.arange(1000.0)
                expected = function(freq_hz, quantity)
                for i in (0, 1):
                    operands = [freq_hz.copy(), quantity.copy()]
                    self.assertIs(function(*operands, out=operands[i]), operands[i])
                    np.testing.assert_array_equal(operands[i], expected)
                # out one element past the quantity in the same memory
                memory = np.concatenate([quantity, [0.0]])
                function(freq_hz, memory[:-1], out=memory[1:])
                np.testing.assert_array_equal(memory[1:], expected)
                out = np.full(1000, -1.0)
                function(freq_hz, quantity, out=out, where=freq_hz > 500)
                np.testing.assert_array_equal(out, np.where(freq_hz > 500, expected, -1.0))
                # float32 out, by numpy's same_kind casting
                single = function(freq_hz, quantity, out=np.empty(1000, np.float32))
                np.testing.assert_array_equal(single, expected.astype(np.float32))
                # reduce and accumulate feed each result to the next element
                values = np.array([10.0, 2.0, 3.0, 4.0])
                chain = [values[0]]
                for v in values[1:]:
                    chain.append(c(chain[-1], v))
                np.testing.assert_array_equal(function.accumulate(values).view(np.uint64),
                                              np.array(chain).view(np.uint64))
                self.assertEqual(bits(function.reduce(values)), bits(chain[-1]))

    def test_broadcasting_copies_nothing(self):
        n = 10**6
        quantity = np.ones(n)
        for name, _ in CONVERSIONS:
            function = getattr(tarnvelk, name)
            for what, call, result_bytes in [
                ("a frequency against 10^6 values, into out", lambda out: function(
                    10.0, quantity, out=out), 0),
                ("a frequency against 10^6 values", lambda out: function(10.0, quantity), 8 * n),
                ("a 1000 x 1000 grid from (1000, 1) and (1000,)", lambda out: function(
                    np.arange(1000.0).reshape(-1, 1), quantity[:1000]), 8 * n),
                ("strided operands, into out", lambda out: function(
                    quantity[::2], quantity[1::2], out=out[:n // 2]), 0),
            ]:
                with self.subTest(name, what=what):
                    out = np.empty(n)
                    tracemalloc.start()
                    try:
                        result = call(out)
                        peak = tracemalloc.get_traced_memory()[1]
                    finally:
                        tracemalloc.stop()
                    # numpy's iterator may take a buffer of 8192 elements for
                    # each operand, copies would take megabytes.
                    self.assertLess(peak, result_bytes + 3 * 8192 * 8 + 10**5)
                    if result_bytes == 0:
                        self.assertTrue(np.shares_memory(result, out))
                    else:
                        self.assertEqual(result.nbytes, result_bytes)
        out = np.empty(n)
        self.assertIs(tarnvelk.rel_disp_from_abs_accel_at_frequency(10.0, quantity, out=out), out)

    def test_floating_point_warnings_are_numpys_formulas(self):
        # The library's steps, as doc/library.md gives them for numpy.
        def disp(f, a):
            omega_n = 2 * (np.pi * f)
            omega_n_sq = omega_n * omega_n
            return a * 386.0 / omega_n_sq

        def accel(f, x):
            omega_n = 2 * (np.pi * f)
            omega_n_sq = omega_n * omega_n
            return x * omega_n_sq * (1 / 386)

        snan = from_bits(0x7FF4000000000000)
        cases = [(10.0, 1.0), (0.0, 1.0), (0.0, 0.0), (0.0, np.inf), (np.inf, np.inf),
                 (1e200, 1.0), (1e-200, 1.0), (10.0, 1e306), (10.0, 1e-320), (snan, 1.0),
                 (10.0, snan), (np.nan, 1.0)]
        for (name, _), formula in zip(CONVERSIONS, (disp, accel)):
            function = getattr(tarnvelk, name)
            for f, q in cases:
                with self.subTest(name, freq=f, quantity=q):
                    raised = []
                    for call in (function, formula):
                        seen = set()
                        with np.errstate(all="call"):
                            old = np.seterrcall(lambda kind, flag: seen.add(kind))
                            try:
                                call(np.array([f, f]), np.array([q, q]))
                            finally:
                                np.seterrcall(old)
                        raised.append(seen)
                    self.assertEqual(raised[0], raised[1])
            with self.assertWarnsRegex(RuntimeWarning, "divide by zero encountered in " + name) \
                    if name.startswith("rel") else self.assertWarnsRegex(
                        RuntimeWarning, "invalid value encountered in " + name):
                function(0.0, np.inf if name.startswith("abs") else 1.0)
            with np.errstate(all="raise"):
                self.assertRaises(FloatingPointError, function, 1e200, 1e300)

    def test_what_is_refused_as_numpy_refuses_it(self):
        f = tarnvelk.rel_disp_from_abs_accel_at_frequency
        read_only = np.ones(2)
        read_only.flags.writeable = False
        refused = [
            (TypeError, "not supported for the input types", lambda: f(10.0, "1")),
            (TypeError, "not supported for the input types", lambda: f(None, 1.0)),
            (TypeError, "not supported for the input types", lambda: f(np.ones(2), 1j)),
            (TypeError, "not supported for the input types",
             lambda: f(np.ones(2), np.array([1.0], dtype=object))),
            (TypeError, "not supported for the input types",
             lambda: f(np.longdouble(10.0), 1.0)),
            (TypeError, "Cannot cast ufunc", lambda: f(np.ones(2), 1.0, out=np.ones(2, int))),
            (ValueError, "output array is read-only", lambda: f(np.ones(2), 1.0, out=read_only)),
            (ValueError, "non-broadcastable output operand",
             lambda: f(np.ones(2), 1.0, out=np.ones(1))),
            (ValueError, "could not be broadcast together",
             lambda: f(np.ones(2), 1.0, out=np.ones(3))),
            (ValueError, "could not be broadcast together",
             lambda: f(np.ones((2, 3)), np.ones(2))),
            (ValueError, "could not be broadcast together", lambda: f([1.0, 2.0], [1, 2, 3])),
            (TypeError, "takes from 2 to 3 positional arguments", lambda: f(10.0)),
        ]
        for error, message, call in refused:
            with self.subTest(message):
                with self.assertRaisesRegex(error, message):
                    call()


def run_python(code, **environment):
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          env=dict(os.environ, **environment))


class WithoutNumpy(unittest.TestCase):
    def test_floats_and_sequences(self):
        run = run_python(
            "import sys, doctest; sys.modules['numpy'] = None\n"
            "import tarnvelk\n"
            "f = tarnvelk.rel_disp_from_abs_accel_at_frequency\n"
            "print(type(f).__name__, ['%.6g' % x for x in f([10, 1.0], 1)], '%.6g' % f(10, 1),"
            " f((), []))\n"
            "print(['%.6g' % x for x in tarnvelk.abs_accel_from_rel_disp_at_frequency(10, (0.1,"
            " 0.2))])\n"
            "print('%.6g' % tarnvelk.rel_disp_from_abs_accel(1, tarnvelk.omega_squared("
            "tarnvelk.angular_frequency(10))))\n"
            "for call in (lambda: f(10.0, '1'), lambda: f(None, 1.0), lambda: f(10.0, [1.0, '2']),"
            " lambda: f([1.0, 2.0], [1.0]), lambda: tarnvelk.omega_squared('62.8')):\n"
            "    try: call()\n"
            "    except (TypeError, ValueError) as e: print(type(e).__name__, e)\n"
            "print(doctest.testmod(tarnvelk, extraglobs={'tarnvelk': tarnvelk}))\n")
        self.assertEqual(run.stderr, "")
        self.assertEqual(run.stdout.splitlines(), [
            "function ['0.0977749', '9.77749'] 0.0977749 []",
            "['1.02276', '2.04551']",
            "0.0977749",
            "TypeError abs_accel_g must be a real number or a sequence of them, not str",
            "TypeError natural_freq_hz must be a real number or a sequence of them, not NoneType",
            "TypeError abs_accel_g[1] must be a real number, not str",
            "ValueError natural_freq_hz has 2 values and abs_accel_g 1",
            "TypeError omega_n must be a real number, not str",
            "TestResults(failed=0, attempted=8)",
        ])

    def test_a_package_built_without_numpy_where_numpy_is(self):
        with tempfile.TemporaryDirectory() as scratch:
            _, site = installed_copy(scratch, os.path.dirname(library_file()))
            for name in os.listdir(os.path.join(site, "tarnvelk")):
                if name.startswith("_ufuncs.") and not name.endswith((".c", ".pyi")):
                    os.remove(os.path.join(site, "tarnvelk", name))
            run = run_without_hints(
                "import tarnvelk\nf = tarnvelk.rel_disp_from_abs_accel_at_frequency\n"
                "print(type(f).__name__, '%.6g' % f(10.0, 1.0))", site, scratch)
        self.assertEqual((run.stdout, run.stderr), ("function 0.0977749\n", ""))


class Loading(unittest.TestCase):
    def test_a_library_that_is_not_there_is_named(self):
        missing = os.path.join(os.sep, "nowhere", "libtarnvelk.so.1")
        run = run_python("import tarnvelk", TARNVELK_LIBRARY=missing)
        self.assertIn("ImportError: tarnvelk: cannot load " + missing
                      + ", which TARNVELK_LIBRARY names", run.stderr)
        self.assertIn("Set TARNVELK_LIBRARY to the path of", run.stderr)

    def test_another_library_is_an_import_error(self):
        other = ctypes.util.find_library("m")
        run = run_python("import tarnvelk", TARNVELK_LIBRARY=other)
        self.assertIn("ImportError: tarnvelk: %s is not the tarnvelk library, or an older one: it"
                      " has no function tarnvelk_angular_frequency." % other, run.stderr)

    def test_every_path_tried_is_named(self):
        with tempfile.TemporaryDirectory() as scratch:
            recorded = os.path.join(scratch, "recorded")
            prefix, site = installed_copy(scratch, recorded)
            run = run_without_hints("import tarnvelk", site, scratch)
        if run.returncode == 0:
            self.skipTest("the dynamic loader finds the library in the system's folders")
        self.assertIn("ImportError: tarnvelk: cannot load the tarnvelk shared library; tried ",
                      run.stderr)
        for folder in ("lib64", "lib", "bin"):
            self.assertIn(os.path.join(prefix, folder, "libtarnvelk.so.1") + " (not there)",
                          run.stderr)
        self.assertIn(os.path.join(recorded, "libtarnvelk.so.1")
                      + ", in the folder the package was built for (not there)", run.stderr)
        self.assertIn("libtarnvelk.so.1 by the dynamic loader's search", run.stderr)
        self.assertIn("build the package with TARNVELK_LIBRARY_DIR set to its folder, or set"
                      " TARNVELK_LIBRARY to its path.", run.stderr)

    def test_the_folder_recorded_by_the_build_comes_before_the_loaders_search(self):
        with tempfile.TemporaryDirectory() as scratch:
            recorded = os.path.join(scratch, "recorded folder")
            os.mkdir(recorded)
            shutil.copy(library_file(), os.path.join(recorded, "libtarnvelk.so.1"))
            _, site = installed_copy(scratch, recorded)
            run = run_without_hints("import tarnvelk; print(tarnvelk.library_path)", site,
                                    scratch)
        self.assertEqual(run.stdout, os.path.join(recorded, "libtarnvelk.so.1") + "\n",
                         run.stderr)


def installed_copy(scratch, recorded):
    """The package copied into a prefix in the scratch folder, with no
    library, and built for the folder recorded; the prefix and the folder
    of its packages."""
    prefix = os.path.join(scratch, "prefix")
    site = os.path.join(prefix, "lib", "python3", "site-packages")
    package = os.path.join(site, "tarnvelk")
    shutil.copytree(os.path.dirname(tarnvelk.__file__), package,
                    ignore=shutil.ignore_patterns("__pycache__"))
    with open(os.path.join(package, "_library_dir.py"), "w") as f:
        f.write("LIBRARY_DIR = %r\n" % recorded)
    return prefix, site


def run_without_hints(code, site, folder):
    """Python running code, with the package from site and neither
    TARNVELK_LIBRARY nor LD_LIBRARY_PATH."""
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("TARNVELK_LIBRARY", "LD_LIBRARY_PATH")}
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          env=dict(environment, PYTHONPATH=site), cwd=folder)


def library_file():
    """The file of the library the package loaded, also where the dynamic
    loader found it by its name (the file mapped, libtarnvelk.so.1.x.y)."""
    if os.path.isabs(tarnvelk.library_path):
        return tarnvelk.library_path
    with open("/proc/self/maps") as maps:
        for line in maps:
            path = line.split(maxsplit=5)[-1].strip()
            if os.path.basename(path).startswith(tarnvelk.library_path + "."):
                return path
    raise AssertionError("%s is not among the files mapped" % tarnvelk.library_path)


if __name__ == "__main__":
    unittest.main()
