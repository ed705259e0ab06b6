#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks what the library's documentation says of Python and of accuracy:
its numpy example prints what it shows, and warns as it says; its example
on a dask cluster prints what it shows; and its numpy lines give the
library's bits over a million random cases, where the expressions it warns
against do not; and so do the C lines of the manual page, compiled with the
C compiler as a user would.  The package is the source tree's, its
extension built in a scratch folder.

usage: doc_python.py DOCUMENT MANUAL_PAGE PACKAGE_DIR LIBRARY CC
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile


def fenced_block(text, heading, language=""):
    """The first fenced block of the language after the heading."""
    start = text.index(heading)
    match = re.compile(r"^```" + language + r"\n(.*?)^```$", re.S | re.M).search(text, start)
    return match.group(1), match.end()


def check_example(doc, env):
    code, end = fenced_block(doc, "## Python with numpy", "python")
    expected, end_of_output = fenced_block(doc[end:], "prints")
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env)
    if run.stdout != expected or run.returncode != 0:
        return ["the Python example prints\n%s%s\nnot\n%s" % (run.stdout, run.stderr, expected)]
    warning = re.search(r"warns[^`]*`([^`]*)`", doc[end + end_of_output:]).group(1)
    if " ".join(warning.split()) not in run.stderr:
        return ["the Python example does not warn %r but\n%s" % (warning, run.stderr)]
    return []


def check_cluster_example(doc, env):
    try:
        import dask.distributed  # noqa: F401
    except ImportError:
        print("skipped: the example on a dask cluster (Debian: python3-dask, python3-distributed)")
        return []
    code, end = fenced_block(doc, "## Beyond one machine", "python")
    expected, _ = fenced_block(doc[end:], "prints")
    with tempfile.TemporaryDirectory() as scratch:
        # Its workers import the example's module as __mp_main__.
        example = os.path.join(scratch, "cluster.py")
        with open(example, "w") as f:
            f.write(code)
        run = subprocess.run([sys.executable, example], capture_output=True, text=True, env=env,
                             cwd=scratch)
    if run.stdout != expected or run.returncode != 0:
        return ["the example on a dask cluster prints\n%s%s\nnot\n%s"
                % (run.stdout, run.stderr, expected)]
    return []


def build_package(package, scratch):
    """The folder of the package, with its extension built, in a copy of
    its source in the scratch folder."""
    built = os.path.join(scratch, "python")
    shutil.copytree(package, built, ignore=shutil.ignore_patterns("__pycache__", "build"))
    # writable also where the source tree is read-only
    for folder, _, files in os.walk(built):
        for name in [folder] + [os.path.join(folder, f) for f in files]:
            os.chmod(name, os.stat(name).st_mode | 0o200)
    subprocess.run([sys.executable, "setup.py", "-q", "build_ext", "--inplace"], cwd=built,
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(built, "src")


def check_accuracy(doc):
    import numpy as np
    import tarnvelk

    lines, _ = fenced_block(doc, "## Accuracy", "python")
    random = np.random.default_rng(386)
    n = 10**6
    natural_freq_hz = 10.0 ** random.uniform(-1.0, 4.0, n)
    quantity = 10.0 ** random.uniform(-4.0, 3.0, n) * random.choice([-1.0, 1.0], n)
    # The lines turn an acceleration into a displacement, and that
    # displacement back into an acceleration.
    names = {"np": np, "natural_freq_hz": natural_freq_hz, "abs_accel_g": quantity}
    exec(lines, names)
    failures = []
    for name, got, expected in [
        ("rel_disp_in", names["rel_disp_in"],
         tarnvelk.rel_disp_from_abs_accel_at_frequency(natural_freq_hz, quantity)),
        ("abs_accel_g", names["abs_accel_g"],
         tarnvelk.abs_accel_from_rel_disp_at_frequency(natural_freq_hz, names["rel_disp_in"])),
    ]:
        wrong = np.count_nonzero(got.view(np.uint64) != expected.view(np.uint64))
        if wrong:
            failures.append("the documented %s differs from the library in %d of %d cases"
                            % (name, wrong, n))
    omega_n_sq = names["omega_n_sq"]
    if np.any((2 * np.pi * natural_freq_hz) ** 2 != omega_n_sq):
        failures.append("(2 * np.pi * f) ** 2 is not omega_n_sq on arrays")
    divided = names["rel_disp_in"] * omega_n_sq / 386
    share = np.count_nonzero(divided != names["abs_accel_g"]) / n
    if not 0.15 < share < 0.35:
        failures.append("x * omega_n_sq / 386 differs in %.3f of all cases, not about a quarter"
                        % share)
    return failures


C_PROGRAM = """#include <stdio.h>
int main(void)
{
	static const double pi = 3.141592653589793;
	double natural_freq_hz, abs_accel_g, omega_n, omega_n_sq, rel_disp_in;
	while (fread(&natural_freq_hz, sizeof natural_freq_hz, 1, stdin) == 1 &&
	       fread(&abs_accel_g, sizeof abs_accel_g, 1, stdin) == 1) {
%s
		fwrite(&rel_disp_in, sizeof rel_disp_in, 1, stdout);
		fwrite(&abs_accel_g, sizeof abs_accel_g, 1, stdout);
	}
	return 0;
}
"""


def check_c_lines(manual, cc):
    import numpy as np
    import tarnvelk

    lines = re.search(r"^\.Sh ACCURACY\n.*?^\.Bd -literal[^\n]*\n(.*?)^\.Ed", manual,
                      re.S | re.M).group(1)
    random = np.random.default_rng(1)
    n = 10**6
    pairs = np.empty((n, 2))
    pairs[:, 0] = 10.0 ** random.uniform(-1.0, 4.0, n)
    pairs[:, 1] = 10.0 ** random.uniform(-4.0, 3.0, n) * random.choice([-1.0, 1.0], n)
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "lines.c")
        with open(source, "w") as f:
            f.write(C_PROGRAM % lines)
        program = os.path.join(scratch, "lines")
        subprocess.run([cc, "-O2", source, "-o", program], check=True)
        run = subprocess.run([program], input=pairs.tobytes(), capture_output=True, check=True)
    results = np.frombuffer(run.stdout, dtype=np.float64).reshape(n, 2)
    rel_disp_in = tarnvelk.rel_disp_from_abs_accel_at_frequency(pairs[:, 0], pairs[:, 1])
    abs_accel_g = tarnvelk.abs_accel_from_rel_disp_at_frequency(pairs[:, 0], rel_disp_in)
    failures = []
    for name, got, expected in (("rel_disp_in", results[:, 0], rel_disp_in),
                                ("abs_accel_g", results[:, 1], abs_accel_g)):
        wrong = np.count_nonzero(got.view(np.uint64) != expected.view(np.uint64))
        if wrong:
            failures.append("the manual's C %s differs from the library in %d of %d cases"
                            % (name, wrong, n))
    return failures


def main():
    document, manual_page, package, library, cc = sys.argv[1:]
    try:
        import numpy  # noqa: F401
    except ImportError:
        print("skipped: %s has no numpy (Debian: python3-numpy)" % sys.executable)
        sys.exit(77)
    import sysconfig
    if not os.path.isfile(os.path.join(sysconfig.get_paths()["include"], "Python.h")):
        print("skipped: %s has no headers to build the package's extension with (Debian:"
              " python3-dev)" % sys.executable)
        sys.exit(77)
    with open(document) as f:
        doc = f.read()
    with open(manual_page) as f:
        manual = f.read()
    with tempfile.TemporaryDirectory() as scratch:
        package = build_package(package, scratch)
        env = dict(os.environ, TARNVELK_LIBRARY=library, PYTHONPATH=package)
        os.environ["TARNVELK_LIBRARY"] = library
        sys.path.insert(0, package)
        failures = (check_example(doc, env) + check_cluster_example(doc, env)
                    + check_accuracy(doc) + check_c_lines(manual, cc))
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
