#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Windows zip as a user would, unpacks it, checks that it holds
# the program, its manual, the README and the licence side by side, written
# for Windows, and the library for other programs, and runs the unpacked
# program on a transcript.  The unpacked tarnvelk.dll must need no DLL
# beyond Windows' own, and a program beside it that loads it by name must
# print TABLE.  README.txt must name the zip's files and its steps run the
# program (windows_readme_test.sh).
# usage: zip_test.sh BUILD_DIR SOURCE_DIR OBJDUMP LOAD_DLL TABLE [EMULATOR...]
set -eu
build=$1 source=$2 objdump=$3 load_dll=$4 table=$5
shift 5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
	echo "$*"
	exit 1
}
(cd "$build" && cpack -G ZIP -B "$scratch/package" >/dev/null) || fail "cpack failed"
zip=$(ls "$scratch"/package/tarnvelk-*.zip)
sh "$source/tests/windows_readme_test.sh" "$zip" "$source" "$@"
top=$scratch/unpacked
mkdir "$top"
(cd "$top" && cmake -E tar xf "$zip")
for f in tarnvelk.exe manual.html manual.css README.txt LICENSE.txt \
	tarnvelk.dll lib/libtarnvelk.dll.a include/tarnvelk/tarnvelk.h \
	include/tarnvelk/oscillator_relations.h include/tarnvelk/version.h; do
	[ -f "$top/$f" ] || fail "$(basename "$zip") has no $f"
done
# Written for Windows: Notepad's line ends, a Command Prompt's commands.
[ "$(grep -c "$(printf '\r')\$" "$top/README.txt")" -eq "$(wc -l <"$top/README.txt")" ] ||
	fail "README.txt has lines that do not end in CR LF"
for f in README.txt manual.html; do
	grep -q 'findstr' "$top/$f" && grep -q 'Ctrl-Z' "$top/$f" ||
		fail "$f does not tell how to search the output and end the input on Windows"
	! grep -E -q '\$ |grep|rlwrap|\bcat\b' "$top/$f" || fail "$f still speaks of a Unix shell"
done
grep -q '<link rel="stylesheet" href="manual.css"' "$top/manual.html" ||
	fail "manual.html does not use its stylesheet"
# What Explorer shows under Properties, Details.
if [ -n "${WINDRES:-}" ]; then
	resources=$("$WINDRES" -i "$top/tarnvelk.exe" -O rc)
	for text in 'FILEVERSION 1, 0, 0, 0' 'VALUE "FileDescription", "tarnvelk vibration calculator' \
		'MIT License'; do
		printf '%s\n' "$resources" | grep -q -F "$text" || fail "tarnvelk.exe's version resource lacks $text"
	done
fi
transcript=$source/tests/transcripts/accel_from_disp_one_case
sh "$source/tests/run_transcript.sh" "$transcript.in" "$transcript.out" "$@" "$top/tarnvelk.exe" ||
	fail "the unpacked program does not answer as the transcript says"

"$objdump" -p "$top/tarnvelk.dll" | sed -n 's/^[[:space:]]*DLL Name: //p' >"$scratch/imports"
grep -qvix -e KERNEL32.dll -e msvcrt.dll "$scratch/imports" &&
	fail "tarnvelk.dll needs DLLs beyond Windows' own: $(tr '\n' ' ' <"$scratch/imports")"
cp "$load_dll" "$top/"
sh "$source/tests/consumer/agree.sh" check "$table" "$source/tests/consumer/cases.txt" \
	"$@" "$top/$(basename "$load_dll")" || fail "the unpacked tarnvelk.dll does not agree"
