# SPDX-License-Identifier: MIT
"""What numpy users pass besides arrays: pandas columns and frames,
nullable and NaN-marked columns, masked arrays, xarray DataArrays and dask
arrays, which each keep their kind, index, mask or laziness through the
ufuncs as through numpy's own.  Each part is skipped, with the reason,
where its library is not installed.
"""

import importlib
import unittest
import warnings

import tarnvelk


def optional(module, package):
    try:
        return importlib.import_module(module), None
    except ImportError:
        return None, "%s is not installed (Debian: %s)" % (module, package)


np, no_numpy = optional("numpy", "python3-numpy")
pd, no_pandas = optional("pandas", "python3-pandas")
xr, no_xarray = optional("xarray", "python3-xarray")
da, no_dask = optional("dask.array", "python3-dask")

DISP = tarnvelk.rel_disp_from_abs_accel_at_frequency
ACCEL = tarnvelk.abs_accel_from_rel_disp_at_frequency


def same_bits(test, got, expected):
    test.assertEqual(np.asarray(got, dtype=np.float64).tobytes(),
                     np.asarray(expected, dtype=np.float64).tobytes())


@unittest.skipIf(no_numpy or no_pandas, no_numpy or no_pandas)
class Pandas(unittest.TestCase):
    frame = None

    def setUp(self):
        self.frame = pd.DataFrame({"freq_hz": [10.0, 1.0, 500.0], "accel_g": [1.0, 2.0, 0.5]},
                                  index=["a", "b", "c"])

    def test_columns_give_a_series_with_their_index(self):
        df = self.frame
        for got, expected in [
            (DISP(df["freq_hz"], df["accel_g"]), DISP(df["freq_hz"].to_numpy(),
                                                      df["accel_g"].to_numpy())),
            (DISP(df["freq_hz"], 1.0), DISP(df["freq_hz"].to_numpy(), 1.0)),
            (ACCEL(10.0, df["accel_g"]), ACCEL(10.0, df["accel_g"].to_numpy())),
        ]:
            self.assertIsInstance(got, pd.Series)
            self.assertEqual(list(got.index), ["a", "b", "c"])
            same_bits(self, got, expected)
        # Series are aligned on their index, as numpy's ufuncs align them.
        shuffled = DISP(df["freq_hz"], df["accel_g"].iloc[::-1])
        same_bits(self, shuffled, DISP(df["freq_hz"], df["accel_g"]))

    def test_a_frame_gives_a_frame(self):
        got = DISP(self.frame, 1.0)
        self.assertIsInstance(got, pd.DataFrame)
        self.assertEqual(list(got.columns), ["freq_hz", "accel_g"])
        same_bits(self, got, DISP(self.frame.to_numpy(), 1.0))

    def test_missing_values_stay_missing(self):
        nullable = pd.Series([10.0, None, 1.0], dtype="Float64")
        got = DISP(nullable, 1.0)
        self.assertEqual(str(got.dtype), "Float64")
        self.assertEqual(list(got.isna()), [False, True, False])
        same_bits(self, got[[0, 2]].to_numpy(dtype=np.float64), DISP([10.0, 1.0], 1.0))
        # A NaN that marks a missing value comes out as it went in, with no
        # warning: a quiet NaN raises no flag.
        column = pd.Series([10.0, np.nan, 1.0])
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            got = DISP(column, 1.0)
        self.assertEqual(list(got.isna()), [False, True, False])
        same_bits(self, got.iloc[1], np.nan)


@unittest.skipIf(no_numpy, no_numpy)
class MaskedArrays(unittest.TestCase):
    def test_the_mask_is_kept(self):
        freq_hz = np.ma.array([10.0, 0.0, 1.0], mask=[0, 1, 0])
        # numpy computes under the mask too, and warns, as for np.divide.
        with np.errstate(divide="ignore"):
            got = DISP(freq_hz, 1.0)
        self.assertIsInstance(got, np.ma.MaskedArray)
        self.assertEqual(list(got.mask), [False, True, False])
        same_bits(self, got.compressed(), DISP([10.0, 1.0], 1.0))
        got = ACCEL(10.0, np.ma.array([[0.1, 0.2]], mask=[[1, 0]]))
        self.assertEqual(got.mask.tolist(), [[True, False]])


@unittest.skipIf(no_numpy or no_xarray, no_numpy or no_xarray)
class Xarray(unittest.TestCase):
    def test_a_data_array_keeps_its_coordinates(self):
        freq_hz = xr.DataArray([10.0, 1.0], dims="mode", coords={"mode": ["first", "second"]})
        accel_g = xr.DataArray([1.0, 2.0, 3.0], dims="case")
        got = DISP(freq_hz, accel_g)
        self.assertIsInstance(got, xr.DataArray)
        self.assertEqual(got.dims, ("mode", "case"))
        self.assertEqual(list(got.coords["mode"].values), ["first", "second"])
        same_bits(self, got, DISP(freq_hz.values[:, None], accel_g.values))


@unittest.skipIf(no_numpy or no_dask, no_numpy or no_dask)
class Dask(unittest.TestCase):
    def test_a_dask_array_is_converted_block_by_block_when_computed(self):
        freq_hz = da.linspace(1.0, 2000.0, 10**6, chunks=10**5)
        accel_g = da.linspace(50.0, 0.01, 10**6, chunks=2 * 10**5)
        got = DISP(freq_hz, accel_g)
        self.assertIsInstance(got, da.Array)
        self.assertEqual(got.chunks, ((10**5,) * 10,))
        # Lazy: one task per block, in the graph, and nothing computed yet.
        tasks = [key for key in dict(got.__dask_graph__()) if key[0] == got.name]
        self.assertEqual(len(tasks), 10)
        same_bits(self, got.compute(scheduler="threads"),
                  DISP(freq_hz.compute(), accel_g.compute()))

    def test_unknown_chunk_sizes(self):
        values = da.from_array(np.array([10.0, 0.5, 500.0, 2.0, 1.0, 3.0, 4.0, 0.2]), chunks=4)
        kept = values[values > 0.9]
        self.assertTrue(np.isnan(kept.chunks[0][0]))
        got = ACCEL(kept, 0.1)
        self.assertTrue(np.isnan(got.chunks[0][0]))
        same_bits(self, got.compute(), ACCEL([10.0, 500.0, 2.0, 1.0, 3.0, 4.0], 0.1))
        # Two such arrays meet as they do in numpy's own ufuncs: block by
        # block, whose lengths must agree when computed.
        other = values[values < 100.0]
        for ufunc in (np.multiply, ACCEL):
            with self.subTest(ufunc.__name__):
                with self.assertRaisesRegex(ValueError, "could not be broadcast together"):
                    ufunc(kept, other).compute()
