#!/bin/sh
# SPDX-License-Identifier: MIT
# The web page's script where it needs no browser, with Node.js's own test
# runner: usage: web_unit_tests.sh NODE TEST...  "Skipped", and why, where
# Node.js 18 or later is missing.
node=$1
shift
if [ -z "$node" ] || ! command -v "$node" >/dev/null 2>&1; then
	echo "skipped: the page's unit tests need Node.js 18 or later (node), which is not installed"
	exit 77
fi
major=$("$node" -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 18 ]; then
	echo "skipped: the page's unit tests need Node.js 18 or later, and node is $("$node" --version)"
	exit 77
fi
exec "$node" --test "$@"
