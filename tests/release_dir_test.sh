#!/bin/sh
# SPDX-License-Identifier: MIT
# packaging/release.sh leaves alone what it did not make: it refuses, before
# it builds anything, a DIR that holds someone else's files (naming them,
# and keeping them as they were), a DIR that is a file, and the source tree.
# usage: release_dir_test.sh SOURCE_DIR
set -eu
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
	echo "$*"
	exit 1
}

# usage: refused DIR TEXT: release.sh DIR fails and says TEXT.
refused() {
	status=0
	told=$(bash "$source/packaging/release.sh" "$1" 2>&1) || status=$?
	[ "$status" -eq 1 ] || fail "release.sh $1 ended with $status, not 1: $told"
	case $told in
	*"$2"*) ;;
	*) fail "release.sh $1 does not say \"$2\": $told" ;;
	esac
}

downloads="$scratch/My Downloads"
mkdir "$downloads"
echo "someone's notes" >"$downloads/notes.txt"
echo "another program" >"$downloads/other_1.0_amd64.deb"
refused "$downloads" "holds files that are not of a tarnvelk"
refused "$downloads" "  notes.txt"
refused "$downloads" "  other_1.0_amd64.deb"
[ "$(cat "$downloads/notes.txt")" = "someone's notes" ] &&
	[ -f "$downloads/other_1.0_amd64.deb" ] || fail "release.sh changed someone else's files"

refused "$downloads/notes.txt" "is not a folder"
refused "$source" "is the source tree"
echo "release.sh refused a folder of someone else's files, a file and the source tree"
