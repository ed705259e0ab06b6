#!/bin/sh
# SPDX-License-Identifier: MIT
# The shared library's ABI against the one kept in packaging/libtarnvelk1.abi:
# the functions and variables it exports, with their types as the public
# headers declare them, as libabigail's abidw writes them down and abidiff
# compares them (Debian package abigail-tools).
#   check   fails on a function or variable removed or changed, naming it;
#           functions added pass, with a word that the kept ABI may be
#           refreshed (the new ones then belong to the next minor version).
#           Then the same on a copy of the sources with one C signature
#           changed by hand, which must fail, and with a function added,
#           which must pass.
#   update  writes the library's ABI to packaging/libtarnvelk1.abi
# The library is compiled for this with debugging information, from the
# sources that CMake builds it from, with the paths made relative, so that
# the same sources give the same file on any machine.
# usage: abi_check.sh check|update CXX SOURCE_DIR BUILD_DIR LIBRARY_SOURCE...
set -eu
mode=$1 cxx=$2 source=$3 build=$4
shift 4
baseline=$source/packaging/libtarnvelk1.abi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# usage: abi_of INCLUDE_DIR OUT SOURCE...: the ABI of a library built from
# SOURCE... with the headers under INCLUDE_DIR.
abi_of() {
	include=$1 out=$2
	shift 2
	"$cxx" -std=c++17 -g -O2 -fPIC -shared -fvisibility=hidden -fvisibility-inlines-hidden \
		-ffile-prefix-map="$source"=. -ffile-prefix-map="$scratch"=. \
		-I"$include" -I"$build/include" -I"$source/src" -Wl,-soname,libtarnvelk.so.1 \
		-o "$scratch/libtarnvelk.so.1" "$@"
	abidw --no-corpus-path --no-comp-dir-path --no-show-locs \
		--headers-dir "$include/tarnvelk" --headers-dir "$build/include/tarnvelk" \
		--out-file "$out" "$scratch/libtarnvelk.so.1"
}

# usage: compare ABI: 0 if ABI has what the kept one has, unchanged.
compare() {
	status=0
	abidiff "$baseline" "$1" >"$scratch/diff" 2>&1 || status=$?
	if [ $((status & 3)) -ne 0 ]; then
		cat "$scratch/diff"
		echo "abi_check: abidiff could not compare (status $status)"
		return 1
	fi
	[ "$status" -ne 0 ] || return 0
	# Anything removed or changed, or a new SONAME, breaks the programs
	# linked to the library as it was.
	if [ $((status & 8)) -ne 0 ] || grep -q -E '[1-9][0-9]* (Removed|Changed)|SONAME changed' \
		"$scratch/diff"; then
		cat "$scratch/diff"
		echo "abi_check: libtarnvelk.so.1 changed incompatibly (above): keep the old functions as"
		echo "they were, or raise the SOVERSION and then run: $update_command"
		return 1
	fi
	cat "$scratch/diff"
	echo "abi_check: functions were added (above), which programs linked to the library as it"
	echo "was do not mind; to keep them in the ABI checked, run: $update_command"
}
update_command="cmake --build build/default --target tarnvelk_abi_baseline"

case $mode in
update)
	abi_of "$source/include" "$baseline" "$@"
	echo "abi_check: wrote $baseline"
	;;
check)
	abi_of "$source/include" "$scratch/now.abi" "$@"
	compare "$scratch/now.abi"
	cp -R "$source/include" "$scratch/include"
	for file in "$@"; do
		cp "$file" "$scratch/${file##*/}"
	done
	# A read-only source tree gives read-only copies.
	chmod -R u+w "$scratch"
	header=$scratch/include/tarnvelk/tarnvelk.h
	c_interface=$scratch/c_interface.cpp
	set -- "$scratch"/*.cpp
	sed -i 's/double tarnvelk_omega_squared(double omega_n)/double tarnvelk_omega_squared(float omega_n)/' \
		"$header" "$c_interface"
	grep -q 'float omega_n' "$header" && grep -q 'float omega_n' "$c_interface" ||
		{ echo "abi_check: found no tarnvelk_omega_squared to change"; exit 1; }
	abi_of "$scratch/include" "$scratch/changed.abi" "$@"
	if compare "$scratch/changed.abi" >"$scratch/told"; then
		cat "$scratch/told"
		echo "abi_check: a parameter changed from double to float passes"
		exit 1
	fi
	grep -q "tarnvelk_omega_squared" "$scratch/told" ||
		{ cat "$scratch/told"; echo "abi_check: the changed function is not named"; exit 1; }
	sed -i 's/float omega_n/double omega_n/' "$header" "$c_interface"
	printf 'extern "C" TARNVELK_API double tarnvelk_added_for_the_check(void);\n' >>"$header"
	printf 'double tarnvelk_added_for_the_check(void) { return 1.0; }\n' >>"$c_interface"
	abi_of "$scratch/include" "$scratch/added.abi" "$@"
	compare "$scratch/added.abi" >"$scratch/told" ||
		{ cat "$scratch/told"; echo "abi_check: an added function fails"; exit 1; }
	grep -q "tarnvelk_added_for_the_check" "$scratch/told" ||
		{ cat "$scratch/told"; echo "abi_check: the added function is not named"; exit 1; }
	echo "abi_check: unchanged; a changed signature fails, an added function passes"
	;;
*)
	echo "usage: abi_check.sh check|update CXX SOURCE_DIR BUILD_DIR LIBRARY_SOURCE..." >&2
	exit 2
	;;
esac
