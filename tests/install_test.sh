#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the built program the ways users do and runs what was installed.
#   prefix   cmake --install into a scratch prefix, and uninstalled
#   package  cpack makes the three .debs into BUILD_DIR/test-packages
#   deb      unpacks each of those .debs into a scratch root of its own, and
#            the two library packages together into another
# In both installed trees the program answers one case, and other people's
# programs are built against the library through CMake and through
# pkg-config, and run: each must print the bits of TABLE, which the build's
# own C++ functions printed for tests/consumer/cases.txt.
# An install into /usr or /usr/local, as the .debs make, has a tarnvelk.pc
# that names no directories, and one into a prefix of one's own a
# tarnvelk.pc that finds them.
# usage: install_test.sh prefix|package|deb BUILD_DIR SOURCE_DIR VERSION CXX CC CXXFLAGS TABLE
set -eu
how=$1 build=$2 source=$3 project_version=$4 cxx=$5 cc=$6 cxxflags=$7 table=$8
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

# A sanitized build's sanitizer flags, which every program that links its
# library needs too.
sanitize=
for flag in $cxxflags; do
	case $flag in -fsanitize* | -fno-sanitize*) sanitize="$sanitize $flag" ;; esac
done
c_flags="-std=c99 -Wall -Wextra -pedantic -Werror"
consumer=$source/tests/consumer

agree() {
	sh "$consumer/agree.sh" check "$table" "$consumer/cases.txt" "$@" ||
		fail "$1 does not agree with the C++ functions"
}

# Builds tests/consumer against the library installed under $1, with
# find_package and with plain compiler commands from pkg-config, makes sure
# that none found a copy installed elsewhere, and runs them; and Python
# calls the installed shared library through ctypes.
check_consumer() {
	root=$1
	cmake -S "$consumer" -B "$scratch/consumer" \
		-DCMAKE_PREFIX_PATH="$root" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
		-DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_C_FLAGS="$sanitize" \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	grep -q "^tarnvelk_DIR:PATH=$root/" "$scratch/consumer/CMakeCache.txt" ||
		fail "find_package found tarnvelk outside $root"
	cmake --build "$scratch/consumer" >/dev/null

	command -v pkg-config >/dev/null || fail "pkg-config is needed (Debian package pkgconf)"
	pc=$(find "$root" -name tarnvelk.pc)
	[ -n "$pc" ] || fail "no tarnvelk.pc under $root"
	libdir=$(dirname "$(dirname "$pc")")
	[ -f "$libdir/libtarnvelk.so.1" ] || fail "no libtarnvelk.so.1 beside tarnvelk.pc under $root"
	# Programs linked to the shared library find the installed one first.
	export LD_LIBRARY_PATH="$libdir"
	expect_consumer_output "$scratch/consumer/consumer"
	agree "$scratch/consumer/c_consumer"
	agree "$scratch/consumer/plugin_host" "$scratch/consumer/libplugin.so"
	# A plugin with the archive inside exports its own names and none of
	# the library's, which would stand in for libtarnvelk.so.1's.
	leaked=$(nm -D --defined-only "$scratch/consumer/libplugin.so" | awk '/tarnvelk/ { print $3 }')
	[ -z "$leaked" ] || fail "a plugin with libtarnvelk.a inside exports" $leaked

	# A tarnvelk.pc for /usr or /usr/local names no directories, since
	# compilers search those anyway; CPATH and LIBRARY_PATH stand in for
	# that search under the scratch root.
	export PKG_CONFIG_LIBDIR="${pc%/*}"
	case $(pkg-config --variable=prefix tarnvelk) in
	/usr | /usr/local) export CPATH="$root/include" LIBRARY_PATH="$libdir" ;;
	esac

	# The flags are split into words on purpose, as on a command line.  The
	# header needs C++17, which clang 14 does not take by default.
	pc_flags=$(pkg-config --cflags --libs tarnvelk)
	"$cxx" -std=c++17 $cxxflags -Werror -o "$scratch/consumer_pc" \
		"$consumer/main.cpp" "$consumer/other_pi.cpp" $pc_flags
	expect_consumer_output "$scratch/consumer_pc"
	"$cc" $c_flags $sanitize -o "$scratch/c_consumer_pc" \
		"$consumer/c_consumer.c" "$consumer/relations_table.c" $pc_flags
	readelf -d "$scratch/c_consumer_pc" | grep -q 'NEEDED.*libtarnvelk\.so\.1' ||
		fail "pkg-config --libs tarnvelk does not link the shared library"
	agree "$scratch/c_consumer_pc"
	example=$2
	"$cc" $c_flags $sanitize -o "$scratch/example" "$example" $pc_flags
	got=$("$scratch/example")
	[ "$got" = "0.0977749 inch" ] || fail "the installed example printed $got"

	# A sanitized library needs its runtime loaded first, which neither a
	# static program nor Python has.
	[ -z "$sanitize" ] || return 0
	static_flags=$(pkg-config --cflags --static --libs tarnvelk)
	"$cc" $c_flags -static -o "$scratch/c_consumer_static" \
		"$consumer/c_consumer.c" "$consumer/relations_table.c" $static_flags
	agree "$scratch/c_consumer_static"
	agree python3 "$consumer/ctypes_consumer.py" "$libdir/libtarnvelk.so.1"
}

# pkg-config prints no directory for the tarnvelk.pc $1 of an install into
# $2, /usr or /usr/local, also through a symbolic link to the file.
expect_system_pc() {
	mkdir -p "$scratch/linked"
	ln -sf "$1" "$scratch/linked/tarnvelk.pc"
	for dir in "${1%/*}" "$scratch/linked"; do
		got=$(PKG_CONFIG_LIBDIR=$dir pkg-config --cflags --libs tarnvelk)
		[ "$got" = "-ltarnvelk " ] || fail "pkg-config --cflags --libs tarnvelk for $2 prints: $got"
		got=$(PKG_CONFIG_LIBDIR=$dir pkg-config --static --libs tarnvelk)
		[ "$got" = "-ltarnvelk -lm " ] || fail "pkg-config --static --libs tarnvelk for $2 prints: $got"
		got=$(PKG_CONFIG_LIBDIR=$dir pkg-config --variable=includedir tarnvelk)
		[ "$got" = "$2/include" ] || fail "tarnvelk.pc for $2 has the includedir $got"
	done
}

case $how in
prefix)
	cmake --install "$build" --prefix "$scratch/usr" >/dev/null
	expect_files "$scratch/usr" bin/tarnvelk share/man/man1/tarnvelk.1.gz \
		share/doc/tarnvelk/README.md.gz include/tarnvelk/oscillator_relations.h \
		include/tarnvelk/tarnvelk.h share/man/man3/tarnvelk.3.gz
	# The manifest, from which uninstalling works, names each installed
	# file once; and the documentation has one folder, the project's.
	find "$scratch/usr" ! -type d | sort >"$scratch/installed"
	sort "$build/install_manifest.txt" | diff - "$scratch/installed" ||
		fail "install_manifest.txt names (<) other files than the install put in place (>)"
	[ "$(ls "$scratch/usr/share/doc")" = tarnvelk ] ||
		fail "documentation folders other than tarnvelk's:" $(ls "$scratch/usr/share/doc")
	run_one_case "$scratch/usr/bin/tarnvelk"
	check_consumer "$scratch/usr" "$scratch/usr/share/doc/tarnvelk/examples/displacement.c"
	# What the target uninstall runs; an install staged under DESTDIR, as a
	# packager installs for /usr/local, is removed from there.
	cmake -D build_dir="$build" -P "$source/cmake/uninstall.cmake" >/dev/null
	[ ! -e "$scratch/usr" ] || fail "uninstalling leaves" $(find "$scratch/usr")
	DESTDIR=$scratch/stage cmake --install "$build" --prefix /usr/local >/dev/null
	expect_system_pc "$(find "$scratch/stage/usr/local" -name tarnvelk.pc)" /usr/local
	cmake -D build_dir="$build" -P "$source/cmake/uninstall.cmake" >/dev/null
	[ ! -e "$scratch/stage" ] || fail "uninstalling from DESTDIR leaves" $(find "$scratch/stage")
	;;
package)
	rm -rf "$packages"
	(cd "$build" && cpack -G DEB -B "$packages" >/dev/null)
	for name in tarnvelk libtarnvelk1 libtarnvelk-dev; do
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
	# The pages the README links to go beside it, compressed as it is.
	for page in $(grep -o '](doc/[^)]*\.md)' "$source/README.md" | sed 's/^](//; s/)$//'); do
		expect_files "$program" "usr/share/doc/tarnvelk/$page.gz"
	done
	ls "$program"/usr/share/doc/tarnvelk/doc/*.svg >/dev/null || fail "no chart in tarnvelk"
	gzip -dc "$program/usr/share/man/man1/tarnvelk.1.gz" | cmp - "$build/tarnvelk.1" ||
		fail "the packaged manual page is not the built one"
	run_one_case "$program/usr/bin/tarnvelk"

	# The shared library exports the names its symbols file lists and no
	# others, and depends on what dpkg-shlibdeps finds it needs; except in
	# a sanitized build, whose library, made for the tests alone, also
	# exports the type information UndefinedBehaviorSanitizer adds, and
	# needs libstdc++ for it.
	shared=$(ls "$scratch"/libtarnvelk1/usr/lib/*/libtarnvelk.so.1.0.0)
	lib_deb=$(ls "$packages"/libtarnvelk1_*.deb)
	if [ -z "$sanitize" ]; then
		dpkg-deb --ctrl-tarfile "$lib_deb" | tar -xOf - ./symbols |
			sed -n 's/^ \([^@]*\)@Base .*/\1/p' | sort >"$scratch/listed"
		nm -D --defined-only "$shared" | awk '{ print $3 }' | sort >"$scratch/exported"
		diff "$scratch/listed" "$scratch/exported" ||
			fail "libtarnvelk.so.1 exports other names (>) than its symbols file lists (<)"
		mkdir "$scratch/shlibdeps" "$scratch/shlibdeps/debian"
		touch "$scratch/shlibdeps/debian/control"
		needed=$(cd "$scratch/shlibdeps" && dpkg-shlibdeps -O "$shared" 2>/dev/null)
		depends=$(dpkg-deb -f "$lib_deb" Depends)
		[ "$needed" = "shlibs:Depends=$depends" ] ||
			fail "libtarnvelk1 depends on $depends; dpkg-shlibdeps says $needed"
	fi
	# The program and the shared library need the C library alone (libm
	# is part of it), and so the program's package depends on libc6 alone;
	# but for a sanitized build, which needs the sanitizers' runtime.
	if [ -z "$sanitize" ]; then
		for elf in "$program/usr/bin/tarnvelk" "$shared"; do
			others=$(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' |
				grep -v -x -e libc.so.6 -e libm.so.6 || true)
			[ -z "$others" ] || fail "$elf needs $others besides the C library"
		done
		depends=$(dpkg-deb -f "$packages"/tarnvelk_*.deb Depends)
		case $depends in
		*,*) fail "tarnvelk depends on $depends, not on libc6 alone" ;;
		"libc6 (>= "*")") ;;
		*) fail "tarnvelk depends on $depends, not on libc6 alone" ;;
		esac
	fi
	depends=$(dpkg-deb -f "$packages"/libtarnvelk-dev_*.deb Depends)
	[ "$depends" = "libtarnvelk1 (= $project_version)" ] ||
		fail "libtarnvelk-dev depends on $depends, not on libtarnvelk1 (= $project_version)"

	# What someone installs who builds against the library.
	for name in libtarnvelk1 libtarnvelk-dev; do
		dpkg-deb -x "$packages/${name}_${project_version}_"*.deb "$scratch/library"
	done
	expect_system_pc "$(find "$scratch/library/usr" -name tarnvelk.pc)" /usr
	check_consumer "$scratch/library/usr" \
		"$scratch/library/usr/share/doc/libtarnvelk-dev/examples/displacement.c"
	;;
*)
	fail "usage: install_test.sh prefix|package|deb BUILD_DIR SOURCE_DIR VERSION CXX CC CXXFLAGS TABLE"
	;;
esac
