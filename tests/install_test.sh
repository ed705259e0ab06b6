#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the built program the ways users do and runs what was installed.
#   prefix   cmake --install into a scratch prefix
#   package  cpack makes the two .debs into BUILD_DIR/test-packages
#   deb      unpacks each of those .debs into a scratch root of its own
# In both installed trees the program answers one case, and a separate
# program is built against the library through CMake and through
# pkg-config, and run.
# usage: install_test.sh prefix|package|deb BUILD_DIR SOURCE_DIR VERSION CXX CXXFLAGS
set -eu
how=$1 build=$2 source=$3 project_version=$4 cxx=$5 cxxflags=$6
packages=$build/test-packages
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
	echo "$*"
	exit 1
}

run_one_case() {
	transcript=$source/tests/transcripts/disp_from_accel_one_case
	sh "$source/tests/run_transcript.sh" "$transcript.in" "$transcript.out" "$1" ||
		fail "the installed $1 does not answer as the transcript says"
}

expect_files() {
	root=$1
	shift
	for f in "$@"; do
		[ -f "$root/$f" ] || fail "$f is not installed under $root"
	done
}

# 1 G at 10 Hz is 386 / (20 pi)^2 inch.
expect_consumer_output() {
	status=0
	got=$("$1") || status=$?
	[ "$status" -eq 0 ] || fail "$1 exited with $status"
	[ "$got" = "0.0977749" ] || fail "$1 printed $got, expected 0.0977749"
}

# Builds tests/consumer against the library installed under $1, once with
# find_package and once with a plain compiler command from pkg-config, and
# makes sure neither found a copy installed elsewhere.
check_consumer() {
	root=$1
	cmake -S "$source/tests/consumer" -B "$scratch/consumer" \
		-DCMAKE_PREFIX_PATH="$root" -DCMAKE_CXX_COMPILER="$cxx" \
		-DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	grep -q "^tarnvelk_DIR:PATH=$root/" "$scratch/consumer/CMakeCache.txt" ||
		fail "find_package found tarnvelk outside $root"
	cmake --build "$scratch/consumer" >/dev/null
	expect_consumer_output "$scratch/consumer/consumer"

	command -v pkg-config >/dev/null || fail "pkg-config is needed (Debian package pkgconf)"
	pc=$(find "$root" -name tarnvelk.pc)
	[ -n "$pc" ] || fail "no tarnvelk.pc under $root"
	pc_flags=$(PKG_CONFIG_LIBDIR=$(dirname "$pc") pkg-config --cflags --libs tarnvelk)
	# The flags are split into words on purpose, as on a command line.  The
	# header needs C++17, which clang 14 does not take by default.
	"$cxx" -std=c++17 $cxxflags -Werror -o "$scratch/consumer_pc" \
		"$source/tests/consumer/main.cpp" "$source/tests/consumer/other_pi.cpp" $pc_flags
	expect_consumer_output "$scratch/consumer_pc"
}

case $how in
prefix)
	cmake --install "$build" --prefix "$scratch/usr" >/dev/null
	expect_files "$scratch/usr" bin/tarnvelk share/man/man1/tarnvelk.1.gz \
		share/doc/tarnvelk/README.md.gz include/tarnvelk/oscillator_relations.h
	run_one_case "$scratch/usr/bin/tarnvelk"
	check_consumer "$scratch/usr"
	;;
package)
	rm -rf "$packages"
	(cd "$build" && cpack -G DEB -B "$packages" >/dev/null)
	for name in tarnvelk libtarnvelk-dev; do
		ls "$packages/${name}_${project_version}_"*.deb >/dev/null 2>&1 ||
			fail "cpack made no $name package of version $project_version"
	done
	;;
deb)
	for deb in "$packages"/*.deb; do
		name=$(dpkg-deb -f "$deb" Package)
		version=$(dpkg-deb -f "$deb" Version)
		[ "$version" = "$project_version" ] ||
			fail "$name has version $version, not the project's $project_version"
		dpkg-deb -x "$deb" "$scratch/$name"
		doc=$scratch/$name/usr/share/doc/$name
		expect_files "$scratch/$name" "usr/share/doc/$name/copyright"
		latest=$(gzip -dc "$doc/changelog.gz" | head -n 1)
		case $latest in
		"tarnvelk ($project_version) "*) ;;
		*) fail "the changelog of $name does not start with $project_version: $latest" ;;
		esac
	done
	program=$scratch/tarnvelk
	expect_files "$program" usr/share/doc/tarnvelk/README.md.gz
	ls "$program"/usr/share/doc/tarnvelk/doc/*.svg >/dev/null || fail "no chart in tarnvelk"
	gzip -dc "$program/usr/share/man/man1/tarnvelk.1.gz" | cmp - "$build/tarnvelk.1" ||
		fail "the packaged manual page is not the built one"
	run_one_case "$program/usr/bin/tarnvelk"
	check_consumer "$scratch/libtarnvelk-dev/usr"
	;;
*)
	fail "usage: install_test.sh prefix|package|deb BUILD_DIR SOURCE_DIR VERSION CXX CXXFLAGS"
	;;
esac
