#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine with Wine's own diagnostics silenced,
# in a Wine prefix of its own, made quietly on first use, so that nothing
# but the program writes to standard output and standard error.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/tarnvelk-wine}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
exec wine "$@"
