#!/bin/sh
# SPDX-License-Identifier: MIT
# Follows doc/library.md's install of the Python package as a user does: a
# virtual environment of Debian's python3 that sees the system's numpy, the
# shared library put into the same prefix by cmake, and pip, offline, with
# the system's setuptools, building the extension; its commands are taken
# from the page, with the folders of this build.  Then runs the package's
# tests there, and checks that the package found the library in its own
# prefix, that it has the ufuncs, and that the wheel carried LICENSE.  The package's copies of the licence and of
# the consumers' operands must agree with the tree's.  Skipped (77) when
# the interpreter has no numpy, venv, pip or headers.
# usage: python_package_test.sh SOURCE_DIR BUILD_DIR [PYTHON]
set -eu
source=$1 build=$2 python=${3:-/usr/bin/python3}
for module in numpy venv pip setuptools; do
	"$python" -c "import $module" 2>/dev/null ||
		{ echo "skipped: $python has no $module (Debian: python3-$module)"; exit 77; }
done
cmp "$source/LICENSE" "$source/python/LICENSE" ||
	{ echo "python/LICENSE is not the tree's LICENSE"; exit 1; }
grep -v '^#' "$source/tests/consumer/cases.txt" >"${TMPDIR:-/tmp}/cases.$$"
grep -v '^#' "$source/python/tests/cases.txt" | cmp -s - "${TMPDIR:-/tmp}/cases.$$" || {
	rm -f "${TMPDIR:-/tmp}/cases.$$"
	echo "python/tests/cases.txt holds other operands than tests/consumer/cases.txt"
	exit 1
}
rm -f "${TMPDIR:-/tmp}/cases.$$"
"$python" -c 'import os, sysconfig, sys
sys.exit(not os.path.isfile(os.path.join(sysconfig.get_paths()["include"], "Python.h")))' ||
	{ echo "skipped: $python has no headers to build the extension with (Debian: python3-dev)"; exit 77; }
# The page's steps put the library into the environment's prefix, which
# an install folder given as an absolute path (a distribution's, such as
# Fedora's /usr/lib64 or Nix's) does not follow: such a build's packaging
# runs the package's own tests as it builds the package.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
case $libdir in
/*) echo "skipped: the library goes to $libdir, which no prefix moves, not into a virtual" \
		"environment as doc/library.md's recipe needs; a distribution's package runs the" \
		"package's tests as it builds it (doc/release.md)"
	exit 77 ;;
esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
venv=$scratch/venv
# pip builds in the folder it is given: a copy keeps the source tree clean,
# writable also where the tree is read-only.  The build folder may have a
# space in its path.
cp -R "$source/python" "$scratch/package"
chmod -R u+w "$scratch/package"
awk '/^## Python with numpy$/ { on = 1; next } on && /^## / { exit }
	on && /^    / { sub(/^    /, ""); print }' "$source/doc/library.md" |
	sed -e "s|~/vib|$venv|g" -e "s|^/usr/bin/python3 |$python |" -e "s| build/program | '$build' |" \
		-e "s| \./python\$| $scratch/package|" >"$scratch/commands"
cat "$scratch/commands"
[ "$(wc -l <"$scratch/commands")" -eq 3 ] || { echo "not the three commands expected"; exit 1; }
sh -ex "$scratch/commands"
cd "$scratch"
unset TARNVELK_LIBRARY
found=$("$venv/bin/python" -c 'import tarnvelk; print(tarnvelk.library_path)')
case $found in
"$venv"/lib/*) echo "the package found the library it was installed with: $found" ;;
*) echo "the package loaded $found, not the library in $venv"; exit 1 ;;
esac
"$venv/bin/python" -c 'import numpy, tarnvelk
assert isinstance(tarnvelk.rel_disp_from_abs_accel_at_frequency, numpy.ufunc), "no ufuncs"'
ls "$venv"/lib/python3*/site-packages/tarnvelk-*.dist-info/LICENSE
"$venv/bin/python" -m unittest discover -s "$source/python/tests"
