# SPDX-License-Identifier: MIT
"""A hundred million cases converted on a dask.distributed cluster of two
worker processes on this machine, as on many machines: the operands made
lazily, block by block, in the workers, the results reduced there, and a
sample brought back to be held to the C functions, bit for bit.  Skipped,
with the reason, where dask.distributed is not installed.
"""

import ctypes
import os
import sys
import unittest
import warnings

import tarnvelk

try:
    import dask
    import dask.array as da
    import numpy as np
    from dask.distributed import Client, LocalCluster
except ImportError as error:
    missing = "%s is not installed (Debian: python3-numpy, python3-dask, python3-distributed)" % (
        error.name)
else:
    missing = None


def c_chain():
    """The library's functions from the frequency, each a chain of its C
    functions declared here."""
    lib = ctypes.CDLL(tarnvelk.library_path)
    for name, count in (("angular_frequency", 1), ("omega_squared", 1),
                        ("rel_disp_from_abs_accel", 2), ("abs_accel_from_rel_disp", 2)):
        f = getattr(lib, "tarnvelk_" + name)
        f.restype, f.argtypes = ctypes.c_double, [ctypes.c_double] * count

    def omega_n_sq(freq_hz):
        return lib.tarnvelk_omega_squared(lib.tarnvelk_angular_frequency(freq_hz))

    return (lambda f, a: lib.tarnvelk_rel_disp_from_abs_accel(a, omega_n_sq(f)),
            lambda f, x: lib.tarnvelk_abs_accel_from_rel_disp(x, omega_n_sq(f)))


@unittest.skipIf(missing, missing)
class Cluster(unittest.TestCase):
    def test_a_hundred_million_cases_on_two_worker_processes(self):
        n, chunk, step = 10**8, 10**7, 99991
        # Debian's tornado is newer than its distributed.
        warnings.filterwarnings("ignore", "make_current is deprecated", DeprecationWarning)
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            freq_hz = da.linspace(1.0, 2000.0, n, chunks=chunk)
            abs_accel_g = da.linspace(50.0, 0.01, n, chunks=chunk)
            rel_disp_in = tarnvelk.rel_disp_from_abs_accel_at_frequency(freq_hz, abs_accel_g)
            back = tarnvelk.abs_accel_from_rel_disp_at_frequency(freq_hz, rel_disp_in)
            self.assertEqual(rel_disp_in.numblocks, (10,))
            largest, finite, f, a, x, g = dask.compute(
                rel_disp_in.max(), da.isfinite(back).sum(), freq_hz[::step],
                abs_accel_g[::step], rel_disp_in[::step], back[::step])
            workers = client.run(lambda: (os.getpid(), "tarnvelk" in sys.modules))
        self.assertEqual(len(workers), 2)
        for pid, converted in workers.values():
            self.assertNotEqual(pid, os.getpid())
            self.assertTrue(converted, "a worker never loaded tarnvelk")
        disp, accel = c_chain()
        self.assertEqual(finite, n)
        self.assertEqual(largest, disp(1.0, 50.0))
        self.assertEqual(len(x), len(range(0, n, step)))
        bits = np.uint64
        np.testing.assert_array_equal(x.view(bits), np.array(
            [disp(*p) for p in zip(f.tolist(), a.tolist())]).view(bits))
        np.testing.assert_array_equal(g.view(bits), np.array(
            [accel(*p) for p in zip(f.tolist(), x.tolist())]).view(bits))
