#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a consumer of the library on the operands in CASES and checks that it
# prints 1 G at 10 Hz as 0.0977749 inch; then either keeps its table as the
# one to agree with, or checks that its table is that one, bit for bit.
# Carriage returns, which Windows programs write, are dropped.
# usage: agree.sh keep|check TABLE CASES COMMAND...
set -eu
how=$1 table=$2 cases=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
got=$scratch/table
status=0
"$@" <"$cases" >"$scratch/output" || status=$?
[ "$status" -eq 0 ] || { echo "$* exited with $status"; exit 1; }
tr -d '\r' <"$scratch/output" >"$got"
first=$(head -n 1 "$got")
[ "$first" = "0.0977749" ] || { echo "$* gave 1 G at 10 Hz as $first, not 0.0977749 inch"; exit 1; }
case $how in
keep) cp "$got" "$table" ;;
check)
	diff "$table" "$got" >&2 || { echo "$* does not print the C++ functions' bits"; exit 1; }
	echo "$* printed the C++ functions' bits for $(($(wc -l <"$got") - 2)) rows"
	;;
esac
