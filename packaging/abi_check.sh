#!/bin/sh
# SPDX-License-Identifier: MIT
# The shared library's ABI against the one kept for its processor in
# BASELINE (packaging/libtarnvelk1.PROCESSOR.abi): the functions and
# variables it exports, with their types as the public headers declare
# them, as libabigail's abidw writes them down and abidiff compares them
# (Debian package abigail-tools).  The types come from the library's
# debugging information: LIBRARY's own where it was built with -g, as
# packagers build, else TWIN's, the same library built by the same rules
# with -g added, which changes no code.
#   check   fails on a function or variable removed or changed, naming it;
#           functions added pass, with a word that the kept ABI may be
#           refreshed (the new ones then belong to the next minor version).
#           Then the same on a copy of the sources with one C signature
#           changed by hand, which must fail, and with a function added,
#           which must pass, compiled by CXX with the build's own FLAGS.
#           With no ABI kept for the processor, it is skipped (status 77).
#   update  writes the library's ABI to BASELINE
# usage: abi_check.sh check|update BASELINE LIBRARY TWIN SOURCE_DIR BUILD_DIR CXX [FLAG...] -- LIBRARY_SOURCE...
set -eu
mode=$1 baseline=$2 library=$3 twin=$4 source=$5 build=$6 cxx=$7
shift 7
flags=
while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
	flags="$flags $1"
	shift
done
[ "$#" -gt 0 ] && shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
update_command="cmake --build $build --target tarnvelk_abi_baseline"
for tool in abidw abidiff readelf; do
	command -v $tool >/dev/null ||
		{ echo "skipped: no $tool (Debian packages abigail-tools and binutils)"; exit 77; }
done

# The library whose ABI is read: the build's, if it has the types.
if readelf -S "$library" | grep -q '\.debug_info'; then
	read_from=$library
elif [ "$twin" != - ] && [ -f "$twin" ]; then
	read_from=$twin
	echo "abi_check: $library has no debugging information; its twin built with -g is read"
else
	echo "skipped: $library has no debugging information, from which libabigail reads the types"
	exit 77
fi

# usage: abi_of LIBRARY INCLUDE_DIR OUT: the ABI of LIBRARY, as its headers
# under INCLUDE_DIR declare it, with no path of this machine in it.
abi_of() {
	abidw --no-corpus-path --no-comp-dir-path --no-show-locs \
		--headers-dir "$2/tarnvelk" --headers-dir "$build/include/tarnvelk" \
		--out-file "$3" "$1"
}

# usage: compile INCLUDE_DIR OUT SOURCE...: a shared library built from
# SOURCE... with the headers under INCLUDE_DIR, by the build's compiler
# with its flags.  The flags are split into words on purpose.
compile() {
	include=$1 out=$2
	shift 2
	"$cxx" $flags -std=c++17 -g -w -fPIC -shared -fvisibility=hidden \
		-fvisibility-inlines-hidden -I"$include" -I"$build/include" -I"$source/src" \
		-Wl,-soname,libtarnvelk.so.1 -o "$out" "$@"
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

case $mode in
update)
	# The sources' paths are kept relative to the tree, wherever it is.
	abi_of "$read_from" "$source/include" "$scratch/now.abi"
	awk -v tree="path='$source/" '{
		at = index($0, tree)
		if (at) $0 = substr($0, 1, at + 5) "./" substr($0, at + length(tree))
		print
	}' "$scratch/now.abi" >"$baseline"
	echo "abi_check: wrote $baseline"
	;;
check)
	if [ ! -f "$baseline" ]; then
		echo "skipped: no ABI is kept for this processor in $baseline; once the library is as"
		echo "released for it, $update_command writes it"
		exit 77
	fi
	abi_of "$read_from" "$source/include" "$scratch/now.abi"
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
	compile "$scratch/include" "$scratch/changed.so" "$@"
	abi_of "$scratch/changed.so" "$scratch/include" "$scratch/changed.abi"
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
	compile "$scratch/include" "$scratch/added.so" "$@"
	abi_of "$scratch/added.so" "$scratch/include" "$scratch/added.abi"
	compare "$scratch/added.abi" >"$scratch/told" ||
		{ cat "$scratch/told"; echo "abi_check: an added function fails"; exit 1; }
	grep -q "tarnvelk_added_for_the_check" "$scratch/told" ||
		{ cat "$scratch/told"; echo "abi_check: the added function is not named"; exit 1; }
	echo "abi_check: $(basename "$baseline"): unchanged; a changed signature fails, an added function passes"
	;;
*)
	echo "usage: abi_check.sh check|update BASELINE LIBRARY TWIN SOURCE_DIR BUILD_DIR CXX [FLAG...] -- LIBRARY_SOURCE..." >&2
	exit 2
	;;
esac
