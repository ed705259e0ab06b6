# SPDX-License-Identifier: MIT
"""Typed code that uses the package as numpy users do, which mypy --strict
must accept (test_typing.py checks it)."""

import numpy as np
from numpy.typing import NDArray

import tarnvelk


def displacements(freq_hz: NDArray[np.float64], accel_g: float) -> NDArray[np.float64]:
    return tarnvelk.rel_disp_from_abs_accel_at_frequency(freq_hz, accel_g)


def one_case(freq_hz: float, rel_disp_in: float) -> float:
    omega_n_sq: float = tarnvelk.omega_squared(tarnvelk.angular_frequency(freq_hz))
    accel_g: float = tarnvelk.abs_accel_from_rel_disp(rel_disp_in, omega_n_sq)
    return accel_g


grid: NDArray[np.float64] = tarnvelk.abs_accel_from_rel_disp_at_frequency(
    np.arange(1, 11).reshape(-1, 1), [0.1, 0.2], where=True)
out = np.empty(3)
filled: NDArray[np.float64] = tarnvelk.rel_disp_from_abs_accel_at_frequency(
    [10.0, 1.0, 0.5], np.float32(1.0) * np.ones(3, dtype=np.float32), out=out)
print("%.6g inch, %.6g G, %s, %s" % (displacements(np.array([10.0]), 1.0)[0], one_case(10, 0.1),
                                     grid.shape, filled is out))
print(tarnvelk.version(), tarnvelk.pi * 2 == tarnvelk.angular_frequency(1.0))
