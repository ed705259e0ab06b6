#!/bin/sh
# SPDX-License-Identifier: MIT
# Feeds a transcript's input to the program and compares its whole output,
# byte for byte, and its exit status (1) with the transcript's.
# usage: run_transcript.sh NAME.in NAME.out [EMULATOR...] PROGRAM
# TARNVELK_TEST_WRAPPER, if set, is a command to run the program under,
# such as "valgrind -q --error-exitcode=99".
#
# A faulty build may loop writing without end: only the first MiB of the
# output is kept, far more than any transcript holds, and a longer one
# fails the test at once.  The scratch files are unlinked as soon as they
# are open, so that nothing is left behind however the test ends, killed
# at its time-out too; the descriptors keep them until then.
input=$1 expected=$2
shift 2
cap=1048576
scratch=$(mktemp -d) || exit 2
exec 3>"$scratch/output" 4<"$scratch/output" 5<"$scratch/output" 6<"$scratch/output" \
	7>"$scratch/status" 8<"$scratch/status"
rm -rf "$scratch"
{
	$TARNVELK_TEST_WRAPPER "$@" <"$input" 3>&- 4<&- 5<&- 6<&- 7>&- 8<&-
	echo $? >&7
} | head -c $((cap + 1)) >&3
read -r status <&8
if cmp -s "$expected" - <&4 && [ "$status" -eq 1 ]; then
	exit 0
fi
size=$(wc -c <&5)
if [ "$size" -gt "$cap" ]; then
	echo "more than $cap bytes of output: the program does not stop"
else
	[ "$status" -eq 1 ] || echo "exit status $status, expected 1"
	diff -u --label expected --label actual "$expected" - <&6 | cat -A
fi
echo "reproduce: $TARNVELK_TEST_WRAPPER $* < $input"
echo "if the program's output is meant to change: sh tests/regenerate_golden.sh (HACKING.md)"
exit 1
