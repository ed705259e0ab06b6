#!/bin/sh
# SPDX-License-Identifier: MIT
# cpack run straight after configuring builds the program before it packages
# it, and after a source edit packages the rebuilt program, not the old one.
# It edits a copy of the source tree, under a path with a space, configured
# with the preset deb, which the README's .deb steps use.
# usage: fresh_cpack_test.sh [SOURCE_DIR]
set -eu
source=$(cd "${1:-$(dirname "$0")/..}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A path with a space in it, as a user's folder may have.
copy="$scratch/source tree"
build=$copy/build/deb
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"

fail() {
	echo "$*"
	exit 1
}

# Packages with cpack alone, unpacks the program's .deb, and has the
# packaged program answer one case.
package_and_run() {
	(cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1 || {
		cat "$scratch/cpack.log"
		fail "cpack failed"
	}
	rm -rf "$scratch/root"
	dpkg-deb -x "$build"/tarnvelk_*.deb "$scratch/root"
	transcript=$copy/tests/transcripts/disp_from_accel_one_case
	sh "$copy/tests/run_transcript.sh" "$transcript.in" "$transcript.out" \
		"$scratch/root/usr/bin/tarnvelk" ||
		fail "the packaged program does not answer as the transcript says"
}

mkdir "$copy"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
cmake -S "$copy" --preset deb >/dev/null
package_and_run

# An edit that leaves what the program does alone but shows in its bytes.
mark="packaged after an edit"
printf '\nextern const char edit_mark[];\nconst char edit_mark[] = "%s";\n' "$mark" \
	>>"$copy/src/main.cpp"
package_and_run
grep -q "$mark" "$scratch/root/usr/bin/tarnvelk" || fail "cpack packaged the program as it was before the edit"
echo "cpack after a fresh configure, and again after an edit, packaged the current program"
