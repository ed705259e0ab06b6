#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes DIR/tarnvelk-VERSION.tar.gz, the source release: the files git
# tracks, or, in a tree unpacked from such a tarball, its files but the
# build folder and the web page's node_modules, under tarnvelk-VERSION/.
# The same files give the same bytes: members sorted, owned by root, with
# their modes as git keeps them and the time of the changelog's latest
# entry (SOURCE_DATE_EPOCH, if set, instead).  Prints the tarball's path.
# usage: packaging/source_tarball.sh DIR
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "$1" && pwd)
version=$(sed -n 's/^[[:space:]]*VERSION \([0-9.]*\)$/\1/p' "$source/CMakeLists.txt" | head -n 1)
epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$source/packaging/changelog" -STimestamp)}
name=tarnvelk-$version
list=$(mktemp)
trap 'rm -f "$list"' EXIT
cd "$source"
if [ -e .git ]; then
	git ls-files -z | LC_ALL=C sort -z >"$list"
else
	find . \( -path ./build -o -path ./web/node_modules \) -prune -o \( -type f -o -type l \) \
		-printf '%P\0' | LC_ALL=C sort -z >"$list"
fi
LC_ALL=C tar --null --files-from="$list" --format=gnu --mtime="@$epoch" \
	--owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX \
	--transform="flags=r;s|^|$name/|" -cf - | gzip -9n >"$out/$name.tar.gz"
echo "$out/$name.tar.gz"
