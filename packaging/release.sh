#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every file of a release into DIR and writes DIR/SHA256SUMS:
#   the source, tarnvelk-VERSION.tar.gz (packaging/source_tarball.sh);
#   the .debs, dynamically linked with Debian's hardening flags, for amd64
#   (program and libraries) and for arm64 and i386 (program), with the
#   debugging information of their programs and library by build ID in
#   tarnvelk-VERSION-debug-ARCH.tar.gz;
#   the portable static programs for Linux x86-64, aarch64 and i686 as
#   tarballs with their manual, README and licence;
#   the zip for Windows users; and the web page.
# It installs nothing: when a tool is missing it names the Debian package
# and stops.  DIR may be new, empty or hold an earlier release: it replaces
# the files of its own release and refuses a DIR that holds any other.  The
# same sources give the same bytes wherever and whenever they are built,
# from a clone or from the source tarball: time stamps come from
# SOURCE_DATE_EPOCH (the time of the latest entry of packaging/changelog
# unless set), the build paths are mapped away, and archive members are
# sorted, owned by root and stamped with that time.
# It writes nothing into the source tree, which may be read-only, and
# needs git only in a clone (one with .git): the builds go into a scratch
# folder of their own, which is removed when the release is made, and kept
# when it fails, with each build's log in it as NAME.log.
# usage: packaging/release.sh DIR
set -euo pipefail

if (($# != 1)); then
	echo "usage: $0 DIR" >&2
	exit 2
fi
source=$(cd "$(dirname "$0")/.." && pwd)
if [ -e "$1" ] && [ ! -d "$1" ]; then
	echo "release.sh: $1 is not a folder" >&2
	exit 1
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
if [ "$out" = "$source" ]; then
	echo "release.sh: $1 is the source tree; name a folder for the release alone" >&2
	exit 1
fi
if [ ! -w "$out" ]; then
	echo "release.sh: cannot write to $out" >&2
	exit 1
fi

# The caller's settings must not show in the result.
umask 022
export TZ=UTC LC_ALL=C.UTF-8
unset CXXFLAGS CPPFLAGS LDFLAGS CFLAGS
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
version=$(sed -n 's/^[[:space:]]*VERSION \([0-9.]*\)$/\1/p' "$source/CMakeLists.txt" | head -n 1)
emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# What a release holds; zip members are matched by name anywhere in the
# zip.
artifacts=("tarnvelk-${version}.tar.gz"
	"tarnvelk_${version}_amd64.deb" "libtarnvelk1_${version}_amd64.deb"
	"libtarnvelk-dev_${version}_amd64.deb"
	"tarnvelk_${version}_arm64.deb" "tarnvelk_${version}_i386.deb"
	"tarnvelk-${version}-debug-amd64.tar.gz" "tarnvelk-${version}-debug-arm64.tar.gz"
	"tarnvelk-${version}-debug-i386.tar.gz"
	"tarnvelk-${version}-linux-x86_64.tar.gz" "tarnvelk-${version}-linux-aarch64.tar.gz"
	"tarnvelk-${version}-linux-i686.tar.gz"
	"tarnvelk-${version}-win64.zip" "tarnvelk-${version}.html")

# Someone else's files in DIR stay as they are, and so the release goes
# elsewhere.
others=$(cd "$out" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort |
	grep -v -x -F -e SHA256SUMS "${artifacts[@]/#/-e}" || true)
if [ -n "$others" ]; then
	echo "release.sh: $out holds files that are not of a tarnvelk $version release:" >&2
	printf '%s\n' "$others" | sed 's/^/  /' >&2
	echo "release.sh: name an empty or new folder" >&2
	exit 1
fi
zip_members=(tarnvelk.exe tarnvelk.dll 'libtarnvelk*.dll.a' tarnvelk.h tarnvelk.html
	README.txt manual.html manual.css LICENSE.txt)

# The tools, each with the Debian package that has it; git lists the files
# of a clone, and a tree unpacked from the source tarball has no .git.
tools=(cmake:cmake make:make g++:g++ gzip:gzip tar:tar zip:zip unzip:unzip
	sha256sum:coreutils file:file mandoc:mandoc dpkg-buildflags:dpkg-dev dpkg-shlibdeps:dpkg-dev
	dpkg-parsechangelog:dpkg-dev dpkg-deb:dpkg objcopy:binutils aarch64-linux-gnu-g++:g++-aarch64-linux-gnu
	i686-linux-gnu-g++:g++-i686-linux-gnu
	x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
	x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 emcc:emscripten)
[ ! -e "$source/.git" ] || tools+=(git:git)
missing=()
for tool in "${tools[@]}"; do
	command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if ((${#missing[@]})); then
	echo "release.sh: install the Debian packages $(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ')first" >&2
	exit 1
fi

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
	SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/packaging/changelog" -STimestamp)
fi
export SOURCE_DATE_EPOCH

work=$(mktemp -d "${TMPDIR:-/tmp}/tarnvelk-release.XXXXXX")
finished() {
	if (($1 == 0)); then
		rm -rf "$work"
	else
		echo "release.sh: its builds and their logs are kept in $work" >&2
	fi
}
trap 'finished $?' EXIT

# usage: build NAME CMAKE_ARGUMENT...
# Configures and builds the program alone in NAME of the scratch folder.
# Paths in the objects are relative to the source tree, whatever its place.
build() {
	local name=$1
	shift
	echo "release.sh: building $name"
	{
		cmake -S "$source" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release \
			-DBUILD_TESTING=OFF "$@"
		cmake --build "$work/$name"
	} >"$work/$name.log" 2>&1 || {
		tail -n 40 "$work/$name.log" >&2
		echo "release.sh: building $name failed; its log is $work/$name.log" >&2
		exit 1
	}
}
# A flag in CMAKE_CXX_FLAGS is a word of a command line, so a space in
# the tree's path is escaped as for the shell.
prefix_map="-ffile-prefix-map=$(printf %q "$source")=."

# usage: deb NAME DEBIAN_ARCH [CMAKE_ARGUMENT...]
# The .debs of a dynamically linked build with Debian's flags, hardening
# all on, as the preset deb makes them (cmake/debian_flags.cmake); and the
# debugging information that build kept, in a tarball.
deb() {
	local name=$1 arch=$2
	shift 2
	build "$name" -DTARNVELK_STATIC=OFF -DTARNVELK_DEBIAN_FLAGS=ON "$@"
	deterministic_tar "$work/$name" debug >"$out/tarnvelk-$version-debug-$arch.tar.gz"
}

# usage: cross_depends TRIPLET PROGRAM
# The C library a cross-built program needs, from the newest version of
# the C library's symbols it calls: the cross toolchain's C library, which
# dpkg-shlibdeps would go by, has no symbols file and is newer than many a
# machine that runs the program.
cross_depends() {
	local needed
	needed=$("$1-objdump" -T "$2" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
	echo "libc6 (>= $needed)"
}

# usage: package_debs NAME
package_debs() {
	(cd "$work/$1" && cpack -G DEB -B "$work/$1-packages") >>"$work/$1.log" 2>&1 || {
		tail -n 40 "$work/$1.log" >&2
		echo "release.sh: cpack failed for $1" >&2
		exit 1
	}
	cp "$work/$1-packages"/*.deb "$out/"
}

# usage: tarball NAME ARCHIVE_ROOT
# The program's component as installed, in a tarball, with the licence and
# the README on top, where someone who unpacks it looks first; the README's
# pictures and pages are in doc/ beside it, as it says, through a link to
# the folder where they are installed.
tarball() {
	local stage=$work/$1-stage
	cmake --install "$work/$1" --component program --prefix "$stage/$2" --strip \
		>>"$work/$1.log"
	cp "$source/LICENSE" "$stage/$2/share/doc/tarnvelk/README.md" "$stage/$2/"
	ln -s share/doc/tarnvelk "$stage/$2/doc"
	deterministic_tar "$stage" "$2" >"$out/$2.tar.gz"
}

# usage: deterministic_tar DIR MEMBER
deterministic_tar() {
	tar -C "$1" --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" \
		--owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX -cf - "$2" | gzip -9n
}

# usage: deterministic_zip DIR ZIP
# Every member of DIR, in sorted order, stamped with SOURCE_DATE_EPOCH; zip
# keeps local time, which is UTC here.
deterministic_zip() {
	chmod -R u=rwX,go=rX "$1"
	find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
	rm -f "$2"
	(cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -X -q -@ "$2")
}

(cd "$out" && rm -f SHA256SUMS "${artifacts[@]}")

packaging_source=$(sh "$source/packaging/source_tarball.sh" "$out")
echo "release.sh: the source, ${packaging_source##*/}"

# The web page first: the Windows zip takes it too.
(
	export NODE_PATH=/usr/share/nodejs
	build wasm -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" "-DCMAKE_CXX_FLAGS=$prefix_map"
)
cp "$work/wasm/tarnvelk.html" "$out/tarnvelk-$version.html"

deb deb-amd64 amd64
package_debs deb-amd64
# Debian's name for the machine, GNU's, and the toolchain file's.
for cross in arm64:aarch64-linux-gnu:arm64 i386:i686-linux-gnu:i686; do
	IFS=: read -r arch triplet toolchain <<<"$cross"
	deb "deb-$arch" "$arch" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchain-$toolchain.cmake"
	depends=$(cross_depends "$triplet" "$work/deb-$arch/tarnvelk")
	# The i386 program does its arithmetic in SSE2 registers, which
	# Debian's i386 baseline lacks, so that it prints the same bits as
	# every other build; Debian's isa-support stops its install on a
	# processor without them.
	predepends=
	[ "$arch" != i386 ] || predepends=sse2-support
	cmake "$work/deb-$arch" -DCPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF \
		"-DCPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS=$depends" \
		"-DCPACK_DEBIAN_PROGRAM_PACKAGE_PREDEPENDS=$predepends" -DCPACK_COMPONENTS_ALL=program \
		>>"$work/deb-$arch.log"
	package_debs "deb-$arch"
done

for machine in x86_64: aarch64:arm64 i686:i686; do
	name=static-${machine%%:*} toolchain=()
	[ -n "${machine#*:}" ] && toolchain=("-DCMAKE_TOOLCHAIN_FILE=$source/cmake/toolchain-${machine#*:}.cmake")
	build "$name" "${toolchain[@]}" -DTARNVELK_STATIC=ON -DTARNVELK_STATIC_PIE=ON \
		"-DCMAKE_CXX_FLAGS=$prefix_map"
	grep -q '^tarnvelk_links_static_pie:INTERNAL=1' "$work/$name/CMakeCache.txt" ||
		echo "release.sh: the ${machine%%:*} toolchain cannot link -static-pie; that program is plain static"
	tarball "$name" "tarnvelk-$version-linux-${machine%%:*}"
done

# The Windows zip as cpack makes it, with the web page, which its
# README.txt then names, and repacked for the same bytes every time.  The
# linker leaves out its time stamp, so that the .exe depends on its sources
# alone.
build windows -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchain-windows.cmake" \
	"-DCMAKE_CXX_FLAGS=$prefix_map" -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp \
	-DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp \
	"-DTARNVELK_WEB_PAGE=$work/wasm/tarnvelk.html"
(cd "$work/windows" && cpack -G ZIP -B "$work/windows-packages") >>"$work/windows.log" 2>&1
zip_name=tarnvelk-$version-win64.zip
rm -rf "$work/windows-stage"
mkdir -p "$work/windows-stage"
unzip -q "$work/windows-packages/$zip_name" -d "$work/windows-stage"
deterministic_zip "$work/windows-stage" "$out/$zip_name"

# What is there, and what is not.
made=$(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
(cd "$out" && printf '%s\n' "$made" | xargs sha256sum >SHA256SUMS)
lacking=0
report_missing() {
	echo "release.sh: MISSING: $1" >&2
	lacking=1
}
for artifact in "${artifacts[@]}"; do
	[ -f "$out/$artifact" ] || report_missing "$artifact"
done
for member in "${zip_members[@]}"; do
	[ -n "$(find "$work/windows-stage" -name "$member" -type f)" ] ||
		report_missing "$member in $zip_name"
done
for file in $made; do
	printf 'release.sh: %-44s %9d bytes\n' "$file" "$(stat -c %s "$out/$file")"
done
exit "$lacking"
