#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the .debs of a release as Debian would: lintian must find no error
# and no warning, and every program in them must be position-independent,
# stack-protected, with read-only relocations bound at start-up.
# (hardening-check's fortify test is left out: it fails when the program
# calls no function that _FORTIFY_SOURCE can check, as here; control-flow
# protection is not among Debian's hardening flags.)
# usage: packaging/check_debs.sh RELEASE_DIR
set -eu
release=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
lintian --fail-on error,warning --info "$release"/*.deb
programs=0
for deb in "$release"/*.deb; do
	root=$scratch/$(basename "$deb" .deb)
	dpkg-deb -x "$deb" "$root"
	for program in "$root"/usr/bin/*; do
		[ -f "$program" ] || continue
		hardening-check --nofortify --nocfprotection "$program"
		programs=$((programs + 1))
	done
done
echo "ci: lintian found nothing in $(ls "$release"/*.deb | wc -l) .debs; hardening-check passed $programs programs"
