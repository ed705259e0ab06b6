#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a batch of random cases through this build's program and requires
# the bytes whose digest batch_digests.txt keeps, and the exit status 1.
# The digests were taken from the native Linux x86-64 program, so every
# build is held to the same output without needing another build tree.
# usage: same_as_native.sh DIRECTION [EMULATOR...] PROGRAM
direction=$1
shift
here=$(dirname "$0")
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
expected=$(sed -n "s/^$direction \([0-9a-f]\{64\}\)\$/\1/p" "$here/batch_digests.txt")
if [ -z "$expected" ]; then
	echo "batch_digests.txt has no digest for direction $direction"
	exit 1
fi
python3 "$here/make_batch.py" "$direction" 20000 "$direction" >"$scratch/in" || exit 1
"$@" <"$scratch/in" >"$scratch/out"
status=$?
actual=$(sha256sum <"$scratch/out" | cut -d ' ' -f 1)
if [ "$actual" = "$expected" ] && [ "$status" -eq 1 ]; then
	exit 0
fi
echo "exit status $status (expected 1); output digest $actual, expected $expected"
echo "the first lines of the output:"
head -n 20 "$scratch/out"
echo "reproduce: python3 $here/make_batch.py $direction 20000 $direction | $*"
echo "if the program's output is meant to change: sh tests/regenerate_golden.sh (HACKING.md)"
exit 1
