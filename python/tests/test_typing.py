# SPDX-License-Identifier: MIT
"""The package's types, as mypy --strict checks them: typed_example.py,
code as numpy users write it, passes and runs; a string where a number
belongs, or a result taken for a string, is an error.  Skipped, with the
reason, where mypy or numpy is not installed.
"""

import os
import subprocess
import sys
import tempfile
import unittest

import tarnvelk

try:
    import mypy  # noqa: F401
    import numpy  # noqa: F401
except ImportError as error:
    missing = "%s is not installed (Debian: %s)" % (
        error.name, "mypy" if error.name == "mypy" else "python3-" + str(error.name))
else:
    missing = None

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "typed_example.py")
WRONG = '''import tarnvelk
s: str = tarnvelk.rel_disp_from_abs_accel_at_frequency("10", 1.0)
'''


@unittest.skipIf(missing, missing)
class Types(unittest.TestCase):
    def test_mypy_strict_accepts_the_example_and_rejects_a_string(self):
        environment = dict(os.environ)
        # Where the package is imported from a folder of its own, not from
        # site-packages, which mypy finds by itself, as a distribution's
        # build runs the tests.
        folder = os.path.dirname(os.path.dirname(os.path.abspath(tarnvelk.__file__)))
        if os.path.basename(folder) not in ("site-packages", "dist-packages"):
            environment["MYPYPATH"] = folder
            environment["PYTHONPATH"] = os.pathsep.join(
                [folder] + [p for p in [os.environ.get("PYTHONPATH")] if p])
        with tempfile.TemporaryDirectory() as scratch:
            wrong = os.path.join(scratch, "wrong.py")
            with open(wrong, "w") as f:
                f.write(WRONG)
            run = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-error-summary",
                                  "--cache-dir", os.path.join(scratch, "cache"), EXAMPLE, wrong],
                                 capture_output=True, text=True, env=environment, cwd=scratch)
        errors = run.stdout.splitlines()
        self.assertEqual([e for e in errors if not e.startswith("wrong.py:2: error:")], [],
                         run.stderr)
        self.assertIn('Incompatible types in assignment (expression has type "ndarray', run.stdout)
        self.assertIn('has incompatible type "str"', run.stdout)
        example = subprocess.run([sys.executable, EXAMPLE], capture_output=True, text=True,
                                 env=environment)
        self.assertEqual(example.stdout, "0.0977749 inch, 1.02276 G, (10, 2), True\n%s True\n"
                         % tarnvelk.version(), example.stderr)
