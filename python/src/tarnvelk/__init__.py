# SPDX-License-Identifier: MIT
"""Relative displacement (inch) and absolute acceleration (G) of an undamped
oscillator with one degree of freedom, acceleration = (2 pi f)^2 x / 386,
with exactly the bits of the tarnvelk library and its console program.

Nothing is computed in Python: every function calls the C library,
libtarnvelk.so.1 (tarnvelk.dll on Windows).  With numpy, the six functions
are numpy ufuncs, from the package's small extension module, whose loops
call the library's C functions: they broadcast, take ``out=``, ``where=``
and every array-like (pandas, xarray, dask, masked arrays) as numpy's own
ufuncs do.  Without numpy they take floats, and the two from the frequency
also lists or tuples of floats, which give a list.

The library is looked for, in this order:

1. at the path in the environment variable TARNVELK_LIBRARY, if set;
2. in the prefix this package is installed in, under lib/<multiarch>,
   lib64, lib and bin (where ``cmake --install build --prefix PREFIX``
   puts it);
3. in the folder recorded when the package was built: the libdir of
   tarnvelk.pc, as pkg-config found it then, or the folder that
   TARNVELK_LIBRARY_DIR named (for a distribution whose packages each have
   a folder of their own, such as Nix);
4. by the dynamic loader's own search for its name (the system's folders,
   after ``ldconfig``; LD_LIBRARY_PATH).
"""

import ctypes
import numbers
import os
import sys
from array import array
from typing import TYPE_CHECKING, Callable, List, Sequence, Tuple, Union

from tarnvelk._library_dir import LIBRARY_DIR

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

_FUNCTIONS = (
    "angular_frequency", "omega_squared", "rel_disp_from_abs_accel", "abs_accel_from_rel_disp",
    "rel_disp_from_abs_accel_at_frequency", "abs_accel_from_rel_disp_at_frequency",
    "rel_disp_from_abs_accel_n", "abs_accel_from_rel_disp_n",
    "pi", "in_per_s2_per_g", "g_per_in_per_s2", "version",
)


def _candidates() -> List[Tuple[str, str]]:
    """The library's paths to try before the dynamic loader's search, each
    with the words that name it: in the prefix this package is installed
    in, then in the folder recorded when it was built."""
    # .../PREFIX/lib/pythonX.Y/site-packages/tarnvelk/__init__.py
    prefix = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.dirname(os.path.abspath(__file__))))))
    folders = []
    multiarch = getattr(sys.implementation, "_multiarch", None)
    if multiarch:
        folders.append(os.path.join(prefix, "lib", multiarch))
    folders += [os.path.join(prefix, "lib64"), os.path.join(prefix, "lib"),
                os.path.join(prefix, "bin")]
    paths = [(os.path.join(folder, _NAME), os.path.join(folder, _NAME)) for folder in folders]
    if LIBRARY_DIR is not None:
        path = os.path.join(LIBRARY_DIR, _NAME)
        paths.append((path, "%s, in the folder the package was built for" % path))
    return paths


def _load() -> Tuple[ctypes.CDLL, str]:
    given = os.environ.get("TARNVELK_LIBRARY")
    if given:
        try:
            return ctypes.CDLL(given), given
        except OSError as error:
            raise ImportError("tarnvelk: cannot load %s, which TARNVELK_LIBRARY names (%s). Set"
                              " TARNVELK_LIBRARY to the path of %s, or unset it to have the"
                              " package look for it." % (given, error, _NAME)) from None
    tried = []
    for path, named in _candidates():
        if not os.path.isfile(path):
            tried.append("%s (not there)" % named)
            continue
        try:
            return ctypes.CDLL(path), path
        except OSError as error:
            tried.append("%s (%s)" % (named, error))
    try:
        return ctypes.CDLL(_NAME), _NAME
    except OSError as error:
        tried.append("%s by the dynamic loader's search (%s)" % (_NAME, error))
    raise ImportError("tarnvelk: cannot load the tarnvelk shared library; tried " + "; ".join(tried)
                      + ". Install it into this prefix (cmake --install BUILD --prefix PREFIX"
                      " --component lib) or into the system's folders, build the package with"
                      " TARNVELK_LIBRARY_DIR set to its folder, or set TARNVELK_LIBRARY to its"
                      " path.")


def _functions(lib: ctypes.CDLL, path: str) -> List["ctypes._NamedFuncPointer"]:
    """The library's C functions, in the order of _FUNCTIONS."""
    found = []
    for name in _FUNCTIONS:
        try:
            found.append(getattr(lib, "tarnvelk_" + name))
        except AttributeError:
            raise ImportError("tarnvelk: %s is not the tarnvelk library, or an older one: it has"
                              " no function tarnvelk_%s. Set TARNVELK_LIBRARY to the path of %s"
                              " %s or later." % (path, name, _NAME, __version__)) from None
    return found


_lib, library_path = _load()
(_c_angular_frequency, _c_omega_squared, _c_rel_disp, _c_abs_accel,
 _c_rel_disp_at_frequency, _c_abs_accel_at_frequency, _c_rel_disp_n, _c_abs_accel_n,
 _c_pi, _c_in_per_s2_per_g, _c_g_per_in_per_s2, _c_version) = _functions(_lib, library_path)

for _function, _count in ((_c_angular_frequency, 1), (_c_omega_squared, 1), (_c_rel_disp, 2),
                          (_c_abs_accel, 2), (_c_rel_disp_at_frequency, 2),
                          (_c_abs_accel_at_frequency, 2), (_c_pi, 0), (_c_in_per_s2_per_g, 0),
                          (_c_g_per_in_per_s2, 0)):
    _function.restype, _function.argtypes = ctypes.c_double, [ctypes.c_double] * _count
for _function in (_c_rel_disp_n, _c_abs_accel_n):
    _function.restype = None
    _function.argtypes = [ctypes.c_size_t] + [ctypes.c_void_p] * 3
_c_version.restype, _c_version.argtypes = ctypes.c_char_p, []
del _function, _count

#: The double nearest pi, as the library works it out.
pi: float = _c_pi()
#: 386: inches per second squared in one G (not standard gravity's 386.09).
in_per_s2_per_g: float = _c_in_per_s2_per_g()
#: The double nearest 1/386, in G per in/s^2.
g_per_in_per_s2: float = _c_g_per_in_per_s2()


def version() -> str:
    """The version of the library loaded, such as "1.0.0"."""
    text: bytes = _c_version()
    return text.decode("ascii")


# Without numpy: floats, and for the two functions from the frequency,
# sequences of them too.

_Values = Union[float, Sequence[float]]


def _real(x: object, what: str) -> float:
    # Strings and other objects that float() would take are not numbers.
    if not isinstance(x, numbers.Real):
        raise TypeError("%s must be a real number, not %s" % (what, type(x).__name__))
    return float(x)


def _sequence(x: object, what: str) -> Union[float, "array[float]"]:
    """A real number as a float, or a sequence of them as an array('d')."""
    if isinstance(x, numbers.Real):
        return float(x)
    if isinstance(x, (str, bytes)) or not isinstance(x, Sequence):
        raise TypeError("%s must be a real number or a sequence of them, not %s"
                        % (what, type(x).__name__))
    values = array("d")
    for i, v in enumerate(x):
        values.append(_real(v, "%s[%d]" % (what, i)))
    return values


def _on_sequences(case: Callable[[float, float], float], n_function: Callable[..., None],
                  natural_freq_hz: object, quantity: object,
                  what: str) -> Union[float, List[float]]:
    freq = _sequence(natural_freq_hz, "natural_freq_hz")
    other = _sequence(quantity, what)
    if isinstance(freq, float) and isinstance(other, float):
        return case(freq, other)
    if isinstance(freq, float):
        assert not isinstance(other, float)
        freq = array("d", [freq]) * len(other)
    elif isinstance(other, float):
        other = array("d", [other]) * len(freq)
    elif len(freq) != len(other):
        raise ValueError("natural_freq_hz has %d values and %s %d" % (len(freq), what, len(other)))
    result = array("d", bytes(8 * len(freq)))
    n_function(len(result), freq.buffer_info()[0], other.buffer_info()[0],
               result.buffer_info()[0])
    return result.tolist()


def _angular_frequency(natural_freq_hz: float) -> float:
    """omega_n in rad/s: 2 pi times the natural frequency in Hz.

    >>> float(tarnvelk.angular_frequency(10.0))
    62.83185307179586
    """
    return float(_c_angular_frequency(_real(natural_freq_hz, "natural_freq_hz")))


def _omega_squared(omega_n: float) -> float:
    """omega_n_sq in rad^2/s^2: the square of omega_n in rad/s, correctly rounded.

    >>> float(tarnvelk.omega_squared(tarnvelk.angular_frequency(10.0)))
    3947.8417604357433
    """
    return float(_c_omega_squared(_real(omega_n, "omega_n")))


def _rel_disp_from_abs_accel(abs_accel_g: float, omega_n_sq: float) -> float:
    """Relative displacement in inches from the absolute acceleration in G
    and omega_n_sq in rad^2/s^2: abs_accel_g * 386 / omega_n_sq.

    >>> omega_n_sq = tarnvelk.omega_squared(tarnvelk.angular_frequency(10.0))
    >>> print('%.6g inch' % tarnvelk.rel_disp_from_abs_accel(1.0, omega_n_sq))
    0.0977749 inch
    """
    return float(_c_rel_disp(_real(abs_accel_g, "abs_accel_g"), _real(omega_n_sq, "omega_n_sq")))


def _abs_accel_from_rel_disp(rel_disp_in: float, omega_n_sq: float) -> float:
    """Absolute acceleration in G from the relative displacement in inches
    and omega_n_sq in rad^2/s^2: rel_disp_in * omega_n_sq * (1/386).

    >>> omega_n_sq = tarnvelk.omega_squared(tarnvelk.angular_frequency(10.0))
    >>> print('%.6g G' % tarnvelk.abs_accel_from_rel_disp(0.1, omega_n_sq))
    1.02276 G
    """
    return float(_c_abs_accel(_real(rel_disp_in, "rel_disp_in"), _real(omega_n_sq, "omega_n_sq")))


def _rel_disp_from_abs_accel_at_frequency(natural_freq_hz: _Values,
                                          abs_accel_g: _Values) -> Union[float, List[float]]:
    """Relative displacement in inches from the natural frequency in Hz and
    the absolute acceleration in G: abs_accel_g * 386 / (2 pi f)^2, with the
    bits of rel_disp_from_abs_accel(abs_accel_g,
    omega_squared(angular_frequency(natural_freq_hz))).  Floats give a
    float; lists or tuples of floats, or one with a float, give a list.

    >>> print(['%.6g' % x for x in tarnvelk.rel_disp_from_abs_accel_at_frequency([10.0, 1.0], 1.0)])
    ['0.0977749', '9.77749']
    """
    return _on_sequences(_c_rel_disp_at_frequency, _c_rel_disp_n, natural_freq_hz, abs_accel_g,
                         "abs_accel_g")


def _abs_accel_from_rel_disp_at_frequency(natural_freq_hz: _Values,
                                          rel_disp_in: _Values) -> Union[float, List[float]]:
    """Absolute acceleration in G from the natural frequency in Hz and the
    relative displacement in inches: rel_disp_in * (2 pi f)^2 * (1/386), with
    the bits of abs_accel_from_rel_disp(rel_disp_in,
    omega_squared(angular_frequency(natural_freq_hz))).  Takes and gives
    floats and sequences as rel_disp_from_abs_accel_at_frequency does.

    >>> print(['%.6g' % x for x in tarnvelk.abs_accel_from_rel_disp_at_frequency(10.0, [0.1, 0.2])])
    ['1.02276', '2.04551']
    """
    return _on_sequences(_c_abs_accel_at_frequency, _c_abs_accel_n, natural_freq_hz, rel_disp_in,
                         "rel_disp_in")


def _ufuncs_if_numpy() -> bool:
    """Binds the extension's ufuncs to the library, if numpy is there and
    the extension was built (pip builds it where numpy is)."""
    try:
        import numpy  # noqa: F401
    except ImportError:
        return False
    try:
        import tarnvelk._ufuncs as _ufuncs
    except ModuleNotFoundError as error:
        if error.name != "tarnvelk._ufuncs":
            raise
        return False
    addresses = []
    for f in (_c_angular_frequency, _c_omega_squared, _c_rel_disp, _c_abs_accel,
              _c_rel_disp_at_frequency, _c_abs_accel_at_frequency, _c_rel_disp_n, _c_abs_accel_n):
        address = ctypes.cast(f, ctypes.c_void_p).value
        assert address is not None
        addresses.append(address)
    _ufuncs._bind(tuple(addresses))
    return True


if TYPE_CHECKING:
    # The types of the ufuncs, which _ufuncs.pyi declares.
    from tarnvelk._ufuncs import (abs_accel_from_rel_disp, abs_accel_from_rel_disp_at_frequency,
                                  angular_frequency, omega_squared, rel_disp_from_abs_accel,
                                  rel_disp_from_abs_accel_at_frequency)
elif _ufuncs_if_numpy():
    from tarnvelk._ufuncs import (abs_accel_from_rel_disp, abs_accel_from_rel_disp_at_frequency,
                                  angular_frequency, omega_squared, rel_disp_from_abs_accel,
                                  rel_disp_from_abs_accel_at_frequency)
else:
    angular_frequency = _angular_frequency
    omega_squared = _omega_squared
    rel_disp_from_abs_accel = _rel_disp_from_abs_accel
    abs_accel_from_rel_disp = _abs_accel_from_rel_disp
    rel_disp_from_abs_accel_at_frequency = _rel_disp_from_abs_accel_at_frequency
    abs_accel_from_rel_disp_at_frequency = _abs_accel_from_rel_disp_at_frequency
    for _function in (angular_frequency, omega_squared, rel_disp_from_abs_accel,
                      abs_accel_from_rel_disp, rel_disp_from_abs_accel_at_frequency,
                      abs_accel_from_rel_disp_at_frequency):
        _function.__name__ = _function.__qualname__ = _function.__name__[1:]
    del _function
