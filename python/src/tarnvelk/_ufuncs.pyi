# SPDX-License-Identifier: MIT
# The types of the extension's ufuncs, for mypy and editors.  A float (or
# int) gives a float; numpy arrays, lists and tuples give an array of
# float64; an object of its own ufunc protocol (a pandas Series or
# DataFrame, an xarray DataArray, a dask array) gives one of its own type.
from typing import Any, Literal, Protocol, Sequence, Tuple, TypeVar, Union, overload

import numpy as np
from numpy.typing import NDArray

class _UFuncProtocol(Protocol):
    def __array_ufunc__(self, ufunc: np.ufunc, method: str, *inputs: object,
                        **kwargs: object) -> object: ...

_Own = TypeVar("_Own", bound=_UFuncProtocol)
_Real = float
# Arrays of any precision, which numpy casts to float64 (not complex ones,
# nor strings, which numpy refuses); lists and tuples of floats or ints.
_Reals = Union[NDArray[Union[np.floating[Any], np.integer[Any], np.bool_]], Sequence[float]]
_Out = Union[NDArray[np.float64], Tuple[NDArray[np.float64]]]
_Where = Union[bool, NDArray[np.bool_]]
_Casting = Literal["no", "equiv", "safe", "same_kind", "unsafe"]
_Order = Literal["K", "A", "C", "F"]

# What every ufunc tells of itself.
class _UfuncAttributes(Protocol):
    @property
    def __name__(self) -> str: ...
    @property
    def nin(self) -> int: ...
    @property
    def nout(self) -> int: ...
    @property
    def types(self) -> list[str]: ...

class _Unary(_UfuncAttributes, Protocol):
    @overload
    def __call__(self, x: _Real, /, out: None = ..., *, where: _Where = ...,
                 casting: _Casting = ..., order: _Order = ...) -> float: ...
    @overload
    def __call__(self, x: _Reals, /, out: Union[_Out, None] = ..., *, where: _Where = ...,
                 casting: _Casting = ..., order: _Order = ...) -> NDArray[np.float64]: ...
    @overload
    def __call__(self, x: _Real, /, out: _Out, *, where: _Where = ...,
                 casting: _Casting = ..., order: _Order = ...) -> NDArray[np.float64]: ...
    @overload
    def __call__(self, x: _Own, /, out: None = ..., *, where: _Where = ...,
                 casting: _Casting = ..., order: _Order = ...) -> _Own: ...

class _Binary(_UfuncAttributes, Protocol):
    @overload
    def __call__(self, x1: _Real, x2: _Real, /, out: None = ..., *, where: _Where = ...,
                 casting: _Casting = ..., order: _Order = ...) -> float: ...
    @overload
    def __call__(self, x1: _Reals, x2: Union[_Real, _Reals], /, out: Union[_Out, None] = ...,
                 *, where: _Where = ..., casting: _Casting = ...,
                 order: _Order = ...) -> NDArray[np.float64]: ...
    @overload
    def __call__(self, x1: _Real, x2: _Reals, /, out: Union[_Out, None] = ..., *,
                 where: _Where = ..., casting: _Casting = ...,
                 order: _Order = ...) -> NDArray[np.float64]: ...
    @overload
    def __call__(self, x1: _Real, x2: _Real, /, out: _Out, *, where: _Where = ...,
                 casting: _Casting = ..., order: _Order = ...) -> NDArray[np.float64]: ...
    @overload
    def __call__(self, x1: _Own, x2: Union[_Real, _Reals, _Own], /, out: None = ..., *,
                 where: _Where = ..., casting: _Casting = ..., order: _Order = ...) -> _Own: ...
    @overload
    def __call__(self, x1: Union[_Real, _Reals], x2: _Own, /, out: None = ..., *,
                 where: _Where = ..., casting: _Casting = ..., order: _Order = ...) -> _Own: ...

#: omega_n in rad/s from the natural frequency in Hz.
angular_frequency: _Unary
#: omega_n_sq in rad^2/s^2 from omega_n in rad/s.
omega_squared: _Unary
#: Relative displacement in inches from the acceleration in G and omega_n_sq.
rel_disp_from_abs_accel: _Binary
#: Absolute acceleration in G from the displacement in inches and omega_n_sq.
abs_accel_from_rel_disp: _Binary
#: Relative displacement in inches from the frequency in Hz and the acceleration in G.
rel_disp_from_abs_accel_at_frequency: _Binary
#: Absolute acceleration in G from the frequency in Hz and the displacement in inches.
abs_accel_from_rel_disp_at_frequency: _Binary

def _bind(addresses: Tuple[int, ...], /) -> Tuple[_Unary, _Unary, _Binary, _Binary, _Binary,
                                                  _Binary]: ...
