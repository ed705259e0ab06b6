# SPDX-License-Identifier: MIT
"""The extension module of numpy ufuncs, built where numpy is: it needs
numpy's and Python's headers (Debian: python3-numpy, python3-dev) and
links to nothing else, as the package hands it the library's functions.
Without numpy the package is pure Python.  The rest is in pyproject.toml."""

from setuptools import Extension, setup

try:
    import numpy
except ImportError:
    extensions = []
else:
    extensions = [Extension("tarnvelk._ufuncs", ["tarnvelk/_ufuncs.c"],
                            include_dirs=[numpy.get_include()],
                            define_macros=[("NPY_NO_DEPRECATED_API", "NPY_1_7_API_VERSION")])]

setup(ext_modules=extensions)
