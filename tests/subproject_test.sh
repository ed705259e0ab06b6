#!/bin/sh
# SPDX-License-Identifier: MIT
# tarnvelk inside someone else's project: tests/subproject builds it through
# add_subdirectory from this source tree and through FetchContent from a git
# repository, in Debug with AddressSanitizer and without GoogleTest, as a
# parent with targets of its own named platform, console and plugin.  Each
# way the parent must configure and build, ctest -N must list the parent's
# tests alone, those tests must pass, and the parent's install must hold
# its own program and nothing of tarnvelk's.
# usage: subproject_test.sh [CXX [SOURCE_DIR]]
set -eu
cxx=${1:-clang++}
source=$(cd "${2:-$(dirname "$0")/..}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"

fail() {
	echo "$*"
	exit 1
}

# Configures the parent with tarnvelk brought in the way $1 names, with the
# cache entries that follow, and checks its build, tests and install.
check_parent() {
	way=$1
	shift
	build=$scratch/$way
	cmake -S "$source/tests/subproject" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
		-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON "$@" ||
		fail "the parent does not configure with tarnvelk through $way"
	[ ! -e "$build/CPackConfig.cmake" ] || fail "through $way, tarnvelk wrote the parent's CPack file"
	cmake --build "$build" || fail "the parent does not build with tarnvelk through $way"
	[ -z "$(find "$build" -type f -name tarnvelk)" ] || fail "through $way, tarnvelk's program was built"

	listed=$(cd "$build" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort | tr '\n' ' ')
	[ "$listed" = "parent.startup_shared parent.startup_static " ] ||
		fail "through $way, ctest -N lists: $listed"
	(cd "$build" && ctest --output-on-failure) || fail "the parent's tests fail through $way"

	cmake --install "$build" --prefix "$scratch/$way-installed"
	installed=$(cd "$scratch/$way-installed" && find . ! -type d | sort | tr '\n' ' ')
	[ "$installed" = "./bin/startup_static " ] ||
		fail "through $way, the parent's install holds: $installed"
}

check_parent add_subdirectory -DTARNVELK_SOURCE_DIR="$source"

# A repository of the tree as it is, edits included, as FetchContent clones
# one from a server.
repository=$scratch/tarnvelk
mkdir "$repository"
tar -C "$source" --exclude=./build --exclude=./.git --exclude=./web/node_modules -cf - . |
	tar -C "$repository" -xf -
git -C "$repository" init -q
git -C "$repository" add -A
git -C "$repository" -c user.name=tarnvelk -c user.email=tarnvelk@example.org \
	commit -q -m "tarnvelk as it is"
check_parent FetchContent -DTARNVELK_GIT_REPOSITORY="file://$repository" \
	-DTARNVELK_GIT_TAG="$(git -C "$repository" rev-parse HEAD)"
echo "ci: a parent project built tarnvelk's libraries alone, through add_subdirectory and FetchContent"
