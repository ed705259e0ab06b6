# SPDX-License-Identifier: MIT
"""The folder of the shared library this package was built for, where its
build knew it (setup.py writes it into the built package); None here, in
the source, so that a source distribution carries no path of the machine
it was made on."""

from typing import Optional

LIBRARY_DIR: Optional[str] = None
