#!/bin/sh
# SPDX-License-Identifier: MIT
# With SIGPIPE ignored, as some shells and services leave it, a reader that
# goes away must end the program with status 2 and one line saying why,
# not with endless failing writes or a silent success.
# usage: reader_goes_away.sh [EMULATOR...] PROGRAM
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
trap '' PIPE
yes 1 2>/dev/null | { "$@" 2>"$scratch/err"; echo $? >"$scratch/status"; } | head -c 100 >/dev/null
status=$(cat "$scratch/status")
message=$(cat "$scratch/err")
if [ "$status" = 2 ] && [ "$message" = "tarnvelk: write error: Broken pipe" ]; then
	exit 0
fi
echo "exit status $status, expected 2; standard error: $message"
exit 1
