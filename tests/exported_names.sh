#!/bin/sh
# SPDX-License-Identifier: MIT
# The shared library exports the names that the Debian symbols file lists,
# and no others: a name added to the interface must be added there (with
# the version that brings it), and a name that leaves breaks the ABI.
# usage: exported_names.sh SYMBOLS_FILE SHARED_LIBRARY
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sed -n 's/^ \([^@]*\)@Base .*/\1/p' "$1" | sort >"$scratch/listed"
nm -D --defined-only "$2" | awk '{ print $3 }' | sort >"$scratch/exported"
diff "$scratch/listed" "$scratch/exported" || {
	echo "$2 exports other names (>) than $1 lists (<):"
	echo "a name added goes into that file with the version that brings it (HACKING.md)"
	exit 1
}
