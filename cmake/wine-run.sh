#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine with Wine's own diagnostics silenced,
# so that nothing but the program writes to standard output and standard
# error, in a Wine prefix of its own made on first use.
#
# Wine's server and its service processes outlive the program that started
# them, and they would keep that program's standard streams open as long as
# they live; a test reading the program's output to its end would wait for
# them.  So they are started here, once, under a lock since tests run side
# by side, with no stream of the program's, and the server is kept up for
# two minutes after its last program rather than stopped and started again
# under each test.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/tarnvelk-wine}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
flock -o "$WINEPREFIX.lock" sh -c '
	[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i && wineserver -w; }
	if wineserver -p120; then wine wineboot; fi' </dev/null >/dev/null 2>&1
exec wine "$@"
