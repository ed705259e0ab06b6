# SPDX-License-Identifier: MIT
"""The extension module of numpy ufuncs, built where numpy is: it needs
numpy's and Python's headers (Debian: python3-numpy, python3-dev) and
links to nothing else, as the package hands it the library's functions.
Without numpy the package is pure Python.

The built package records the folder of the shared library it is built
for, as found now, so that it loads that library where the dynamic
loader would not find it (Nix, where each package has a folder of its
own and there is no loader cache): the folder in TARNVELK_LIBRARY_DIR if
that is set (set but empty, none), else the libdir of tarnvelk.pc if
pkg-config (or the program in PKG_CONFIG) finds it.  The source
distribution records nothing.  The rest is in pyproject.toml."""

import logging
import os
import shlex
import subprocess

from setuptools import Extension, setup
from setuptools.command.build_py import build_py

try:
    import numpy
except ImportError:
    extensions = []
else:
    extensions = [Extension("tarnvelk._ufuncs", ["src/tarnvelk/_ufuncs.c"],
                            include_dirs=[numpy.get_include()],
                            define_macros=[("NPY_NO_DEPRECATED_API", "NPY_1_7_API_VERSION")])]


def library_dir():
    """The library's folder to record, or None, and where it came from."""
    given = os.environ.get("TARNVELK_LIBRARY_DIR")
    if given is not None:
        if given and not os.path.isabs(given):
            raise SystemExit("TARNVELK_LIBRARY_DIR must be an absolute path, not %s" % given)
        return given or None, "TARNVELK_LIBRARY_DIR" if given else "TARNVELK_LIBRARY_DIR is empty"
    # pkg-config puts a sysroot in front of the folder the library will
    # have when installed, which is the one wanted.
    environment = {k: v for k, v in os.environ.items() if k != "PKG_CONFIG_SYSROOT_DIR"}
    command = shlex.split(os.environ.get("PKG_CONFIG") or "pkg-config")
    try:
        run = subprocess.run(command + ["--variable=libdir", "tarnvelk"], env=environment,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    except OSError:
        return None, "no %s" % command[0]
    # pkgconf escapes the spaces in a folder's name.
    folder = run.stdout.strip().replace("\\ ", " ")
    if run.returncode != 0 or not os.path.isabs(folder):
        return None, "%s finds no tarnvelk.pc" % command[0]
    return folder, "tarnvelk.pc"


class build_py_with_library_dir(build_py):
    """build_py, and the library's folder written into the built package."""

    def run(self):
        super().run()
        if getattr(self, "editable_mode", False):
            return
        folder, source = library_dir()
        self.announce("the library's folder: %s, from %s" % (folder, source) if folder
                      else "no folder recorded for the library: %s" % source, level=logging.INFO)
        path = os.path.join(self.build_lib, "tarnvelk", "_library_dir.py")
        with open(path) as f:
            text = f.read()
        recorded = text.replace("LIBRARY_DIR: Optional[str] = None\n",
                                "LIBRARY_DIR: Optional[str] = %r\n" % folder)
        if recorded == text and folder is not None:
            raise SystemExit("%s has no line to record the library's folder in" % path)
        # A new file: the one there may be a link to the source's.
        os.remove(path)
        with open(path, "w") as f:
            f.write(recorded)


setup(ext_modules=extensions, cmdclass={"build_py": build_py_with_library_dir})
