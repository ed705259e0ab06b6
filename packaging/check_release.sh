#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks a release as its users would meet it.  lintian must find no error
# and no warning in the .debs, and every program in them must be
# position-independent, stack-protected, with read-only relocations bound
# at start-up.  (hardening-check's fortify test is left out: it fails when
# the program calls no function that _FORTIFY_SOURCE can check, as here;
# control-flow protection is not among Debian's hardening flags.)  A
# program's package must depend on libc6 alone.  Then every program of the
# release, unpacked from its .deb, tarball or zip and run on its machine's
# emulator, must print the batch's known bytes; each tarball's README.md
# must find the pictures it shows and the pages it links to, and the zip's
# README.txt must name the zip's files and its steps run the program.
# usage: packaging/check_release.sh RELEASE_DIR
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
release=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
lintian --fail-on error,warning --info "$release"/*.deb

# usage: run_batch DIRECTION PACKAGE PROGRAM: PROGRAM, from PACKAGE, on the
# batch, under the emulator of the machine that the package's name says.
run_batch() {
	native=$source/tests/same_as_native.sh
	case ${2##*/} in
	*arm64* | *aarch64*) sh "$native" "$1" qemu-aarch64-static -L /usr/aarch64-linux-gnu "$3" ;;
	*i386* | *i686*) sh "$native" "$1" qemu-i386-static -L /usr/i686-linux-gnu "$3" ;;
	*win64*) sh "$native" "$1" sh "$source/cmake/wine-run.sh" "$3" ;;
	*) sh "$native" "$1" "$3" ;;
	esac
}

# usage: same_bytes PACKAGE PROGRAM
same_bytes() {
	for direction in 1 2; do
		run_batch "$direction" "$1" "$2" || { echo "$2 does not print the batch's bytes"; exit 1; }
	done
	programs=$((programs + 1))
}

# usage: links_hold README: each picture README shows and each page it
# links to is there.
links_hold() {
	linked=$(grep -o '\]([^)]*)' "$1" | sed 's/^](//; s/)$//')
	case $linked in
	*.svg*) ;;
	*) echo "$1 shows no picture"; exit 1 ;;
	esac
	for file in $linked; do
		[ -f "$(dirname "$1")/$file" ] || { echo "$1 links to $file, which is not beside it"; exit 1; }
	done
}

programs=0 hardened=0
for deb in "$release"/*.deb; do
	root=$scratch/$(basename "$deb" .deb)
	dpkg-deb -x "$deb" "$root"
	for program in "$root"/usr/bin/*; do
		[ -f "$program" ] || continue
		# Linked dynamically, the program needs the C library alone.
		depends=$(dpkg-deb -f "$deb" Depends)
		case $depends in
		*,*) echo "$deb depends on $depends, not on libc6 alone"; exit 1 ;;
		"libc6 (>= "*")") ;;
		*) echo "$deb depends on $depends, not on libc6 alone"; exit 1 ;;
		esac
		hardening-check --nofortify --nocfprotection "$program"
		hardened=$((hardened + 1))
		same_bytes "$deb" "$program"
	done
done
for archive in "$release"/*.tar.gz "$release"/*.zip; do
	# The source and the debugging information hold no program.
	case ${archive##*/} in *-linux-*.tar.gz | *.zip) ;; *) continue ;; esac
	root=$scratch/$(basename "$archive")
	mkdir "$root"
	case $archive in
	*.zip)
		unzip -q "$archive" -d "$root"
		sh "$source/tests/windows_readme_test.sh" "$archive" "$source" sh "$source/cmake/wine-run.sh"
		;;
	*)
		tar -C "$root" -xzf "$archive"
		links_hold "$root"/*/README.md
		;;
	esac
	same_bytes "$archive" "$(find "$root" -type f \( -path '*/bin/tarnvelk' -o -name tarnvelk.exe \))"
done
echo "ci: lintian found nothing in the .debs; hardening-check passed $hardened programs; $programs programs print the batch's bytes; the archives' READMEs hold"
