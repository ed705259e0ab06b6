#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds tarnvelk as a distribution packager does, from the source tarball
# and with none of the project's own scripts or presets:
# - the tarball unpacked, without .git, under a path with a space; the
#   Debian files of tests/packager/debian added, with the project's
#   changelog, copyright and symbols file; dpkg-buildpackage, whose dh
#   configures with CMAKE_BUILD_TYPE=None, dpkg-buildflags' flags (all
#   hardening), /usr and lib/x86_64-linux-gnu, and installs under DESTDIR;
# - every test run by ctest, as a user who is not root, with the source tree
#   read-only;
# - lintian --pedantic (errors and warnings fail) and hardening-check on
#   the .debs;
# - the Python package as a distribution builds it: its source
#   distribution made from the tarball's python/, unpacked elsewhere, a
#   wheel and the extension built from it alone, and its tests found and
#   run as pybuild does (unittest discovery in the build folder) against
#   the library of the .debs;
# - the library alone built and installed with an explicit libdir lib
#   under a prefix with a space, and with an absolute libdir, as Nix and
#   Guix pass it: the files where they were asked for, and a program built
#   against each through pkg-config and through CMake.
# Run as root, as CI runs it.
# usage: tests/packager_build.sh SCRATCH_DIR
set -eu
# The system's tools alone, as in a clean build root.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
source=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$1"
mkdir -p "$1"
scratch=$(cd "$1" && pwd)
top="$scratch/packager build"
mkdir -p "$top"

fail() {
	echo "packager_build: $*"
	exit 1
}

echo "packager_build: the source tarball, unpacked"
tarball=$(sh "$source/packaging/source_tarball.sh" "$scratch")
tar -C "$top" -xzf "$tarball"
tree=$top/$(basename "$tarball" .tar.gz)
[ ! -e "$tree/.git" ] || fail "the source tarball holds .git"
cp -R "$source/tests/packager/debian" "$tree/debian"
cp "$source/packaging/changelog" "$source/packaging/copyright" "$tree/debian/"
cp "$source/packaging/libtarnvelk1.symbols" "$tree/debian/libtarnvelk1.symbols"

echo "packager_build: dpkg-buildpackage -b"
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=2" dpkg-buildpackage -b -uc -us)
build=$(find "$tree" -maxdepth 1 -name 'obj-*' -type d)
[ -n "$build" ] || fail "dh made no build folder"
grep -q '^CMAKE_BUILD_TYPE:[A-Z]*=None$' "$build/CMakeCache.txt" ||
	fail "dh's build type None was not kept"

echo "packager_build: ctest as nobody, the source tree read-only"
home=$scratch/home
mkdir "$home"
chown -R nobody "$build" "$home"
chmod -R a-w "$tree"
chmod -R u+w "$build"
status=0
(cd "$build" && HOME=$home setpriv --reuid=nobody --regid=nogroup --clear-groups \
	ctest --output-on-failure -j2) || status=$?
chmod -R u+w "$tree"
[ "$status" -eq 0 ] || fail "ctest failed as nobody on the read-only tree"

echo "packager_build: lintian --pedantic and hardening-check"
lintian --pedantic --fail-on error,warning "$top"/*.deb
for deb in "$top"/*.deb; do
	dpkg-deb -x "$deb" "$scratch/debs"
done
# The library's functions have no arrays on the stack to protect, and call
# none of the C library's that _FORTIFY_SOURCE checks; control-flow
# protection is not among Debian's flags.
hardening-check --nofortify --nocfprotection "$scratch"/debs/usr/bin/tarnvelk
hardening-check --nofortify --nostackprotector --nocfprotection \
	"$scratch"/debs/usr/lib/*/libtarnvelk.so.1.*

# usage: python_from_sdist PYTHON_DIR LIBRARY: the package's source
# distribution, made by the standard front end, and its wheel, each
# carrying LICENSE; the extension built from the unpacked source
# distribution alone, and the tests run there, the library given by
# TARNVELK_LIBRARY.
python_from_sdist() {
	work=$scratch/python
	mkdir -p "$work/dist" "$work/unpacked"
	cp -R "$1" "$work/source"
	python3 -m build --sdist --no-isolation --outdir "$work/dist" "$work/source" \
		>"$work/sdist.log" 2>&1 || { cat "$work/sdist.log"; fail "no source distribution"; }
	sdist=$(ls "$work"/dist/tarnvelk-*.tar.gz)
	for member in LICENSE tarnvelk/_ufuncs.c tarnvelk/_ufuncs.pyi tests/test_tarnvelk.py \
		tests/cases.txt; do
		tar -tzf "$sdist" | grep -q -x "tarnvelk-[0-9.]*/$member" ||
			fail "the source distribution lacks $member"
	done
	tar -C "$work/unpacked" -xzf "$sdist"
	unpacked=$(ls -d "$work"/unpacked/tarnvelk-*)
	python3 -m build --wheel --no-isolation --outdir "$work/dist" "$unpacked" \
		>"$work/wheel.log" 2>&1 || { cat "$work/wheel.log"; fail "no wheel from the sdist"; }
	python3 -m zipfile -l "$work"/dist/tarnvelk-*.whl >"$work/wheel.txt"
	for member in 'tarnvelk-[0-9.]*\.dist-info/LICENSE' 'tarnvelk/_ufuncs\..*\.so' \
		'tarnvelk/_ufuncs\.pyi' 'tarnvelk/py\.typed'; do
		grep -q "^$member " "$work/wheel.txt" || fail "the wheel lacks $member"
	done
	(cd "$unpacked" && python3 setup.py build --build-lib "$work/build") >"$work/build.log" 2>&1 ||
		{ cat "$work/build.log"; fail "the extension did not build from the sdist"; }
	cp -R "$unpacked/tests" "$work/build/"
	(cd "$work/build" && TARNVELK_LIBRARY=$2 python3 -m unittest discover -v) ||
		fail "the Python package's tests failed from its source distribution"
}

echo "packager_build: the Python package from its source distribution"
python_from_sdist "$tree/python" "$(ls "$scratch"/debs/usr/lib/*/libtarnvelk.so.1)"

# usage: libdir_build NAME PREFIX LIBDIR DESTDIR [CMAKE_ARGUMENT...]: the
# library alone, installed; sets installed to where the prefix went.
libdir_build() {
	name=$1 prefix=$2 libdir=$3 destdir=$4
	shift 4
	cmake -S "$tree" -B "$scratch/$name" -DTARNVELK_BUILD_PROGRAM=OFF \
		-DTARNVELK_BUILD_TESTS=OFF "-DCMAKE_INSTALL_PREFIX=$prefix" \
		"-DCMAKE_INSTALL_LIBDIR=$libdir" "$@" >/dev/null
	cmake --build "$scratch/$name" >/dev/null
	DESTDIR=$destdir cmake --install "$scratch/$name" >/dev/null
	installed=$destdir$prefix
}

# usage: consumer PC_DIR SYSROOT CMAKE_ARGUMENT...: a C program built
# through pkg-config, as in a makefile (whose shell takes the escaped
# spaces), and through CMake, told where tarnvelk is by CMAKE_ARGUMENT.
consumer() {
	flags=$(PKG_CONFIG_LIBDIR=$1 PKG_CONFIG_SYSROOT_DIR=$2 pkg-config --cflags --libs tarnvelk)
	shift 2
	rm -f "$scratch/c_consumer"
	eval "cc -std=c99 -o '$scratch/c_consumer' '$source/tests/consumer/c_consumer.c' \
		'$source/tests/consumer/relations_table.c' $flags"
	readelf -d "$scratch/c_consumer" | grep -q 'NEEDED.*libtarnvelk\.so\.1' ||
		fail "the program built through pkg-config is not linked to libtarnvelk.so.1"
	rm -rf "$scratch/cmake_consumer"
	cmake -S "$source/tests/consumer" -B "$scratch/cmake_consumer" "$@" >/dev/null
	cmake --build "$scratch/cmake_consumer" >/dev/null
}

# usage: expect_installed ROOT LIBDIR LINE LIBRARY...: the libraries, their
# files for CMake and pkg-config and the headers under ROOT, the libraries
# in ROOT/LIBDIR, and LINE in tarnvelk.pc.
expect_installed() {
	root=$1 libdir=$2 line=$3
	shift 3
	for library in "$@"; do
		[ -e "$root/$libdir/$library" ] || fail "$library is not installed in $root/$libdir"
	done
	set -- "$root" "$libdir" "$line"
	for file in "$2/pkgconfig/tarnvelk.pc" \
		"$2/cmake/tarnvelk/tarnvelk-config.cmake" include/tarnvelk/tarnvelk.h; do
		[ -e "$1/$file" ] || fail "$file is not installed under $1"
	done
	grep -q -x -F "$3" "$1/$2/pkgconfig/tarnvelk.pc" ||
		fail "tarnvelk.pc has $(grep libdir= "$1/$2/pkgconfig/tarnvelk.pc"), not $3"
}

echo "packager_build: CMAKE_INSTALL_LIBDIR=lib under a prefix with a space, DESTDIR"
libdir_build explicit_lib "/opt/tarn velk" lib "$scratch/stage/"
expect_installed "$installed" lib 'libdir=${prefix}/lib' libtarnvelk.so.1 libtarnvelk.a
consumer "$installed/lib/pkgconfig" "$scratch/stage" "-DCMAKE_PREFIX_PATH=$installed"

echo "packager_build: an absolute CMAKE_INSTALL_LIBDIR, BUILD_SHARED_LIBS=ON"
store=$scratch/store/tarnvelk-1
libdir_build absolute_libdir "$store" "$store/lib64" "" -DBUILD_SHARED_LIBS=ON
expect_installed "$store" lib64 "libdir=$store/lib64" libtarnvelk.so.1
[ ! -e "$store/lib64/libtarnvelk.a" ] || fail "BUILD_SHARED_LIBS=ON installs libtarnvelk.a"
# CMake looks in lib64 only where the system has it.
consumer "$store/lib64/pkgconfig" "" "-Dtarnvelk_DIR=$store/lib64/cmake/tarnvelk" \
	-DCOMPONENTS=tarnvelk
echo "ci: the packager's build passed its tests as nobody, lintian --pedantic and hardening-check; explicit and absolute libdirs hold"
