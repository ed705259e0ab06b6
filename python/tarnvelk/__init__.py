# SPDX-License-Identifier: MIT
"""Relative displacement (inch) and absolute acceleration (G) of an undamped
oscillator with one degree of freedom, acceleration = (2 pi f)^2 x / 386,
with exactly the bits of the tarnvelk library and its console program.

Every function calls the C library, libtarnvelk.so.1 (tarnvelk.dll on
Windows), through ctypes; nothing is computed in Python.  The functions
from the frequency take floats, sequences of them or numpy arrays, and
convert a whole array in one call to the library.

The library is looked for, in this order:

1. at the path in the environment variable TARNVELK_LIBRARY;
2. in the prefix this package is installed in, under lib/<multiarch>,
   lib64 and lib (where ``cmake --install build --prefix PREFIX`` puts it);
3. by the dynamic loader's own search for its name (the system's folders,
   after ``ldconfig``; LD_LIBRARY_PATH).
"""

import ctypes
import numbers
import os
import sys
from array import array
from collections.abc import Sequence
from typing import Any, List, Optional, Union, overload

__all__ = [
    "angular_frequency", "omega_squared", "rel_disp_from_abs_accel", "abs_accel_from_rel_disp",
    "rel_disp_from_abs_accel_at_frequency", "abs_accel_from_rel_disp_at_frequency",
    "pi", "in_per_s2_per_g", "g_per_in_per_s2", "version", "library_path",
]

__version__ = "1.0.0"

if sys.platform == "win32":
    _NAME = "tarnvelk.dll"
elif sys.platform == "darwin":
    _NAME = "libtarnvelk.1.dylib"
else:
    _NAME = "libtarnvelk.so.1"


def _candidates() -> List[str]:
    """The paths and names tried, in order."""
    given = os.environ.get("TARNVELK_LIBRARY")
    if given:
        return [given]
    # .../PREFIX/lib/pythonX.Y/site-packages/tarnvelk/__init__.py
    prefix = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.dirname(os.path.abspath(__file__))))))
    folders = []
    multiarch = getattr(sys.implementation, "_multiarch", None)
    if multiarch:
        folders.append(os.path.join(prefix, "lib", multiarch))
    folders += [os.path.join(prefix, "lib64"), os.path.join(prefix, "lib"),
                os.path.join(prefix, "bin")]
    found = [os.path.join(f, _NAME) for f in folders if os.path.isfile(os.path.join(f, _NAME))]
    return found + [_NAME]


def _load():
    tried = []
    for candidate in _candidates():
        try:
            return ctypes.CDLL(candidate), candidate
        except OSError as error:
            tried.append("%s (%s)" % (candidate, error))
    raise ImportError("tarnvelk: cannot load the tarnvelk shared library; tried "
                      + "; ".join(tried) + ". Set TARNVELK_LIBRARY to its path.")


_lib, library_path = _load()

_c_double, _c_size_t, _c_void_p = ctypes.c_double, ctypes.c_size_t, ctypes.c_void_p


def _declare(name, restype, *argtypes):
    function = getattr(_lib, "tarnvelk_" + name)
    function.restype = restype
    function.argtypes = list(argtypes)
    return function


_angular_frequency = _declare("angular_frequency", _c_double, _c_double)
_omega_squared = _declare("omega_squared", _c_double, _c_double)
_rel_disp_from_abs_accel = _declare("rel_disp_from_abs_accel", _c_double, _c_double, _c_double)
_abs_accel_from_rel_disp = _declare("abs_accel_from_rel_disp", _c_double, _c_double, _c_double)
_rel_disp_case = _declare("rel_disp_from_abs_accel_at_frequency", _c_double, _c_double, _c_double)
_abs_accel_case = _declare("abs_accel_from_rel_disp_at_frequency", _c_double, _c_double, _c_double)
_rel_disp_n = _declare("rel_disp_from_abs_accel_n", None, _c_size_t, _c_void_p, _c_void_p,
                       _c_void_p)
_abs_accel_n = _declare("abs_accel_from_rel_disp_n", None, _c_size_t, _c_void_p, _c_void_p,
                        _c_void_p)
_version = _declare("version", ctypes.c_char_p)

#: The double nearest pi, as the library works it out.
pi: float = _declare("pi", _c_double)()
#: 386: inches per second squared in one G (not standard gravity's 386.09).
in_per_s2_per_g: float = _declare("in_per_s2_per_g", _c_double)()
#: The double nearest 1/386, in G per in/s^2.
g_per_in_per_s2: float = _declare("g_per_in_per_s2", _c_double)()


def version() -> str:
    """The version of the library loaded, such as "1.0.0"."""
    return _version().decode("ascii")


def _real(x: Any, what: str) -> float:
    # Strings and other objects that float() would take are not numbers.
    if not isinstance(x, numbers.Real):
        raise TypeError("%s must be a real number, not %s" % (what, type(x).__name__))
    return float(x)


def angular_frequency(natural_freq_hz: float) -> float:
    """omega_n in rad/s: 2 pi times the natural frequency in Hz."""
    return _angular_frequency(_real(natural_freq_hz, "natural_freq_hz"))


def omega_squared(omega_n: float) -> float:
    """omega_n^2 in rad^2/s^2, from omega_n in rad/s."""
    return _omega_squared(_real(omega_n, "omega_n"))


def rel_disp_from_abs_accel(abs_accel_g: float, omega_n_sq: float) -> float:
    """Relative displacement in inches: abs_accel_g (G) * 386 / omega_n_sq (rad^2/s^2)."""
    return _rel_disp_from_abs_accel(_real(abs_accel_g, "abs_accel_g"),
                                    _real(omega_n_sq, "omega_n_sq"))


def abs_accel_from_rel_disp(rel_disp_in: float, omega_n_sq: float) -> float:
    """Absolute acceleration in G: rel_disp_in (inch) * omega_n_sq (rad^2/s^2) * (1/386)."""
    return _abs_accel_from_rel_disp(_real(rel_disp_in, "rel_disp_in"),
                                    _real(omega_n_sq, "omega_n_sq"))


def _numpy_in(*values):
    """numpy, if any of the values is a numpy array; None otherwise."""
    numpy = sys.modules.get("numpy")
    if numpy is not None and any(isinstance(v, numpy.ndarray) for v in values):
        return numpy
    return None


def _sequence(x: Any, what: str):
    """A real number as a float, or a sequence of them as an array('d')."""
    if isinstance(x, numbers.Real):
        return float(x)
    if isinstance(x, (str, bytes)) or not isinstance(x, Sequence):
        raise TypeError("%s must be a real number, a sequence of them or a numpy array, not %s"
                        % (what, type(x).__name__))
    values = array("d")
    for i, v in enumerate(x):
        values.append(_real(v, "%s[%d]" % (what, i)))
    return values


def _on_sequences(case, n_function, natural_freq_hz, quantity, what):
    freq = _sequence(natural_freq_hz, "natural_freq_hz")
    other = _sequence(quantity, what)
    if isinstance(freq, float) and isinstance(other, float):
        return case(freq, other)
    if isinstance(freq, float):
        freq = array("d", [freq]) * len(other)
    elif isinstance(other, float):
        other = array("d", [other]) * len(freq)
    elif len(freq) != len(other):
        raise ValueError("natural_freq_hz has %d values and %s %d" % (len(freq), what, len(other)))
    result = array("d", bytes(8 * len(freq)))
    n_function(len(result), freq.buffer_info()[0], other.buffer_info()[0],
               result.buffer_info()[0])
    return result.tolist()


def _as_real_array(numpy, x, what):
    a = numpy.asarray(x)
    # Integers and float32 convert exactly (integers up to 2^53); booleans,
    # complex numbers, strings and objects are no quantities.
    if a.dtype.kind not in "iuf":
        raise TypeError("%s must hold real numbers, not %s" % (what, a.dtype))
    return a


def _on_arrays(numpy, n_function, natural_freq_hz, quantity, out, what):
    freq = _as_real_array(numpy, natural_freq_hz, "natural_freq_hz")
    other = _as_real_array(numpy, quantity, what)
    try:
        shape = numpy.broadcast_shapes(freq.shape, other.shape)
    except ValueError:
        raise ValueError("natural_freq_hz of shape %s and %s of shape %s do not broadcast together"
                         % (freq.shape, what, other.shape)) from None
    if out is not None:
        if not isinstance(out, numpy.ndarray) or out.dtype != numpy.float64:
            raise TypeError("out must be a numpy array of float64")
        if out.shape != shape:
            raise ValueError("out has shape %s, the result %s" % (out.shape, shape))
        if not out.flags.writeable:
            raise ValueError("out is read-only")
    inputs = []
    for a in (freq, other):
        # An array of float64 in C order and of the result's shape goes to
        # the library as it is; any other is copied so once.
        if a.shape != shape or a.dtype != numpy.float64 or not a.flags.c_contiguous:
            a = numpy.ascontiguousarray(numpy.broadcast_to(a, shape), dtype=numpy.float64)
        inputs.append(a)
    # The library writes the result in place of an input, element for
    # element, but not into an array that overlaps an input otherwise.
    direct = (out is not None and out.flags.c_contiguous and
              all(a.ctypes.data == out.ctypes.data or not numpy.may_share_memory(a, out)
                  for a in inputs))
    result = out if direct else numpy.empty(shape, dtype=numpy.float64)
    n_function(result.size, inputs[0].ctypes.data, inputs[1].ctypes.data, result.ctypes.data)
    if out is not None:
        if not direct:
            out[...] = result
        return out
    return result if shape else result[()]


Quantities = Union[float, Sequence[float], Any]


@overload
def rel_disp_from_abs_accel_at_frequency(natural_freq_hz: float, abs_accel_g: float) -> float:
    ...


@overload
def rel_disp_from_abs_accel_at_frequency(natural_freq_hz: Quantities, abs_accel_g: Quantities,
                                         out: Optional[Any] = None) -> Any:
    ...


def rel_disp_from_abs_accel_at_frequency(natural_freq_hz, abs_accel_g, out=None):
    """Relative displacement in inches from the absolute acceleration in G
    at the natural frequency in Hz: abs_accel_g * 386 / (2 pi f)^2, with
    the bits of rel_disp_from_abs_accel(abs_accel_g,
    omega_squared(angular_frequency(natural_freq_hz))).

    Floats give a float; sequences (lists, tuples) of floats, or a float
    with a sequence, give a list, without numpy.  numpy arrays of any shape
    broadcast together as numpy's own arithmetic does and give a float64
    array, or fill ``out``; arrays of float64 in C order go to the library
    without a copy, others (integers, float32, other layouts) are converted
    first.  Raises TypeError for anything that is not real numbers, and
    ValueError for shapes that do not broadcast or an ``out`` of another
    shape or read-only.
    """
    numpy = _numpy_in(natural_freq_hz, abs_accel_g, out)
    if numpy is not None:
        return _on_arrays(numpy, _rel_disp_n, natural_freq_hz, abs_accel_g, out, "abs_accel_g")
    if out is not None:
        raise TypeError("out must be a numpy array of float64")
    return _on_sequences(_rel_disp_case, _rel_disp_n, natural_freq_hz, abs_accel_g, "abs_accel_g")


@overload
def abs_accel_from_rel_disp_at_frequency(natural_freq_hz: float, rel_disp_in: float) -> float:
    ...


@overload
def abs_accel_from_rel_disp_at_frequency(natural_freq_hz: Quantities, rel_disp_in: Quantities,
                                         out: Optional[Any] = None) -> Any:
    ...


def abs_accel_from_rel_disp_at_frequency(natural_freq_hz, rel_disp_in, out=None):
    """Absolute acceleration in G from the relative displacement in inches
    at the natural frequency in Hz: rel_disp_in * (2 pi f)^2 * (1/386), with
    the bits of abs_accel_from_rel_disp(rel_disp_in,
    omega_squared(angular_frequency(natural_freq_hz))).

    Takes and gives floats, sequences and numpy arrays as
    rel_disp_from_abs_accel_at_frequency does.
    """
    numpy = _numpy_in(natural_freq_hz, rel_disp_in, out)
    if numpy is not None:
        return _on_arrays(numpy, _abs_accel_n, natural_freq_hz, rel_disp_in, out, "rel_disp_in")
    if out is not None:
        raise TypeError("out must be a numpy array of float64")
    return _on_sequences(_abs_accel_case, _abs_accel_n, natural_freq_hz, rel_disp_in,
                         "rel_disp_in")
