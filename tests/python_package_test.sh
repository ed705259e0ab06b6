#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Python package as a user does, into a virtual environment
# that sees the system's numpy, with pip offline and the system's
# setuptools, and the shared library into the same prefix with cmake; then
# runs the package's tests there, from outside the source tree, and checks
# that the package found the library in its own prefix.  Skipped (77) when
# the interpreter has no numpy, venv or pip.
# usage: python_package_test.sh SOURCE_DIR BUILD_DIR [PYTHON]
set -eu
source=$1 build=$2 python=${3:-/usr/bin/python3}
for module in numpy venv pip setuptools; do
	"$python" -c "import $module" 2>/dev/null ||
		{ echo "skipped: $python has no $module (Debian: python3-$module)"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
venv=$scratch/venv
"$python" -m venv --system-site-packages "$venv"
# pip builds in the folder it is given: a copy keeps the source tree clean.
cp -R "$source/python" "$scratch/package"
"$venv/bin/python" -m pip install --quiet --no-index --no-build-isolation "$scratch/package"
cmake --install "$build" --prefix "$venv" --component lib >/dev/null
cd "$scratch"
unset TARNVELK_LIBRARY
found=$("$venv/bin/python" -c 'import tarnvelk; print(tarnvelk.library_path)')
case $found in
"$venv"/lib/*) echo "the package found the library it was installed with: $found" ;;
*) echo "the package loaded $found, not the library in $venv"; exit 1 ;;
esac
"$venv/bin/python" -m unittest discover -s "$source/python/tests"
