#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the last commit twice: from a clone, and then from
# the source tarball of that release, unpacked without .git at another path,
# one with a space in it, read-only, with another umask, time zone, locale
# and, where the machine lets it, host name and no git; then requires the
# same files with the same bytes, and no build path or host name inside any
# of them.  A difference is explained by diffoscope.  A file of someone's in
# the clone's build/release must still be there afterwards.
# usage: packaging/check_reproducible.sh [SCRATCH_DIR]
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=${1:-$(mktemp -d)}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
first=$scratch/one/tarnvelk
second="$scratch/elsewhere/deeper/tarnvelk again"
[ ! -d "$scratch/elsewhere" ] || chmod -R u+w "$scratch/elsewhere"
rm -rf "$scratch/one" "$scratch/elsewhere" "$scratch/unpacked"
git clone -q "$source" "$first"
mkdir -p "$first/build/release"
echo "someone's notes" >"$first/build/release/notes.txt"
(umask 022 && TZ=UTC LC_ALL=C.UTF-8 "$first/packaging/release.sh" "$scratch/one/release")
status=0
if [ "$(cat "$first/build/release/notes.txt" 2>/dev/null)" != "someone's notes" ]; then
	echo "check_reproducible.sh: release.sh took a file of someone's from build/release"
	status=1
fi
# The second tree's files too are as its umask makes them.
mkdir -p "${second%/*}"
version=$(sed -n 's/^[[:space:]]*VERSION \([0-9.]*\)$/\1/p' "$source/CMakeLists.txt" | head -n 1)
(umask 077 && tar -C "${second%/*}" -xzf "$scratch/one/release/tarnvelk-$version.tar.gz" &&
	mv "${second%/*}/tarnvelk-$version" "$second")
other_host=reproducible-check-host
chmod -R a-w "$second"
run_second=(env TZ=Asia/Kathmandu LC_ALL=POSIX bash -c 'umask 077 && exec "$0" "$1"'
	"$second/packaging/release.sh" "$scratch/elsewhere/release")
# A tree without .git needs no git, which the second build has not.
no_git=(sh "$source/tests/without_tools.sh" git --)
if ! "${no_git[@]}" true >/dev/null 2>&1; then
	echo "check_reproducible.sh: cannot hide git here; the second build has it"
	no_git=()
fi
if unshare --uts true 2>/dev/null; then
	"${no_git[@]}" unshare --uts bash -c 'hostname "$0" && exec "$@"' "$other_host" \
		"${run_second[@]}"
else
	echo "check_reproducible.sh: cannot change the host name here; the second build keeps it"
	"${no_git[@]}" "${run_second[@]}"
fi
chmod -R u+w "$second"

a=$scratch/one/release b=$scratch/elsewhere/release
if ! diff <(cd "$a" && ls) <(cd "$b" && ls); then
	echo "check_reproducible.sh: the two releases hold different files"
	status=1
fi
for file in "$a"/*; do
	name=$(basename "$file")
	[ -f "$b/$name" ] || continue
	if ! cmp -s "$file" "$b/$name"; then
		echo "check_reproducible.sh: $name differs between the builds"
		diffoscope --text - --max-text-report-size 200000 "$file" "$b/$name" | head -n 200 || true
		status=1
	fi
done

# Every artifact unpacked, so that a path in a compressed member shows.
for side in one elsewhere; do
	for file in "$scratch/$side/release"/*; do
		dest=$scratch/unpacked/$side/$(basename "$file")
		mkdir -p "$dest"
		case $file in
		*.deb) dpkg-deb -R "$file" "$dest" ;;
		*.tar.gz) tar -C "$dest" -xzf "$file" ;;
		*.zip) unzip -q "$file" -d "$dest" ;;
		*) cp "$file" "$dest/" ;;
		esac
	done
done
find "$scratch/unpacked" -type f -name '*.gz' -exec gzip -d {} +
# release.sh builds in a scratch folder of its own, tarnvelk-release.*.
patterns=(-e "$scratch" -e "$other_host" -e tarnvelk-release.)
host=$(hostname)
# A short host name could match any text by chance.
((${#host} >= 6)) && patterns+=(-e "$host")
# The source tarball is what was built, not a product of the build, and
# holds this script with its host name.
if found=$(grep -r -a -l -F --exclude-dir="tarnvelk-$version.tar.gz" "${patterns[@]}" \
	"$scratch/unpacked"); then
	echo "check_reproducible.sh: build path or host name in:"
	printf '%s\n' "$found"
	status=1
fi

if ((status == 0)); then
	echo "ci: two builds at different paths gave the same $(ls "$a" | wc -l) files, free of build paths and host names"
fi
exit "$status"
