#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a batch of random cases through the native program and through this
# build's program, and requires the same bytes and the same exit status.
# usage: same_as_native.sh DIRECTION NATIVE_PROGRAM [EMULATOR...] PROGRAM
direction=$1 native=$2
shift 2
here=$(dirname "$0")
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
if [ ! -x "$native" ]; then
	echo "no native program at $native: build the default preset first"
	exit 1
fi
python3 "$here/make_batch.py" "$direction" 20000 "$direction" >"$scratch/in" || exit 1
"$native" <"$scratch/in" >"$scratch/expected"
expected_status=$?
"$@" <"$scratch/in" >"$scratch/actual"
status=$?
if cmp -s "$scratch/expected" "$scratch/actual" && [ "$status" -eq "$expected_status" ]; then
	exit 0
fi
echo "exit status $status, native $expected_status"
diff "$scratch/expected" "$scratch/actual" | head -n 20
echo "reproduce: python3 $here/make_batch.py $direction 20000 $direction | $*"
exit 1
