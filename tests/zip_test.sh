#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Windows zip as a user would, unpacks it, checks that it holds
# the program, its manual, the README and the licence side by side, and
# runs the unpacked program on a transcript.
# usage: zip_test.sh BUILD_DIR SOURCE_DIR [EMULATOR...]
set -eu
build=$1 source=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
	echo "$*"
	exit 1
}
(cd "$build" && cpack -G ZIP -B "$scratch/package" >/dev/null) || fail "cpack failed"
zip=$(ls "$scratch"/package/tarnvelk-*.zip)
(cd "$scratch" && cmake -E tar xf "$zip")
top=$scratch/$(basename "$zip" .zip)
for f in tarnvelk.exe tarnvelk.1.html README.md LICENSE.txt doc/displacement_chart.svg; do
	[ -f "$top/$f" ] || fail "$(basename "$zip") has no $f"
done
transcript=$source/tests/transcripts/accel_from_disp_one_case
sh "$source/tests/run_transcript.sh" "$transcript.in" "$transcript.out" "$@" "$top/tarnvelk.exe" ||
	fail "the unpacked program does not answer as the transcript says"
