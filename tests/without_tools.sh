#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs COMMAND as on a machine without the tools named, as a clean build
# root is: in a private mount namespace, each folder of PATH that holds one
# of them is covered, read-only, by an overlay whose top layer deletes them
# (a whiteout, as in a container's image), so that neither the shell nor
# CMake's find_program finds them; nothing outside the namespace changes.
# It needs root and mount namespaces; where they cannot be had, it says so
# and ends with status 77.
# usage: tests/without_tools.sh TOOL... -- COMMAND...
set -eu
tools=
while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
	tools="$tools $1"
	shift
done
[ "$#" -gt 1 ] || { echo "usage: without_tools.sh TOOL... -- COMMAND..." >&2; exit 2; }
shift

if [ "${TARNVELK_TOOLS_HIDDEN:-}" != yes ]; then
	if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
		echo "without_tools.sh: hiding$tools needs root and a mount namespace (unshare -m)"
		exit 77
	fi
	# The namespace's own mounts go with it.
	exec env TARNVELK_TOOLS_HIDDEN=yes unshare -m --propagation private \
		sh "$0" $tools -- "$@"
fi

layers=$(mktemp -d)
mount -t tmpfs without-tools "$layers"
covered=
layer=0
for dir in $(printf '%s\n' "$PATH" | tr ':' '\n'); do
	[ -d "$dir" ] || continue
	dir=$(cd "$dir" && pwd -P)
	case " $covered " in *" $dir "*) continue ;; esac
	covered="$covered $dir"
	layer=$((layer + 1))
	mkdir "$layers/$layer"
	found=
	for tool in $tools; do
		if [ -e "$dir/$tool" ] || [ -L "$dir/$tool" ]; then
			mknod "$layers/$layer/$tool" c 0 0
			found=yes
		fi
	done
	if [ -n "$found" ]; then
		mount -t overlay without-tools -o "lowerdir=$layers/$layer:$dir" "$dir"
		overlays="$dir ${overlays:-}"
	fi
done
for tool in $tools; do
	! command -v "$tool" >/dev/null || { echo "without_tools.sh: $tool is still found"; exit 1; }
done
status=0
"$@" || status=$?
# The folder for the layers, empty once they are gone, is left by nothing;
# umount itself runs from a covered folder.
for dir in ${overlays:-}; do
	umount -l "$dir"
done
umount -l "$layers"
rmdir "$layers"
exit "$status"
