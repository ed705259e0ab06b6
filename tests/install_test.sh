#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the built program the ways users do and runs what was installed.
#   prefix   cmake --install into a prefix of its own, and uninstalled; with
#            an install folder given as an absolute path, which no prefix
#            moves, under a DESTDIR of its own instead
#   package  cpack makes the three .debs into BUILD_DIR/test-packages
#   deb      unpacks each of those .debs into a root of its own, and the two
#            library packages together into another
# In both installed trees the program answers one case, and other people's
# programs are built against the library through CMake and through
# pkg-config, and run: each must print the bits of TABLE, which the build's
# own C++ functions printed for tests/consumer/cases.txt.
# tarnvelk.pc is a plain one: pkg-config prints no folder it searches
# anyway, and puts those it prints under a sysroot.  The CMake package
# works without the archive, as packagers often leave it out, and says
# which target is missing.  What it installs goes under BUILD_DIR alone,
# whatever the install folders.  LAYOUT (written by tests/CMakeLists.txt)
# says where this build installs each kind of file and which libraries.
# A test that needs what this machine or build lacks says so and is
# skipped (status 77).
# usage: install_test.sh prefix|package|deb BUILD_DIR SOURCE_DIR VERSION CXX CC CXXFLAGS TABLE LAYOUT
set -eu
how=$1 build=$2 source=$3 project_version=$4 cxx=$5 cc=$6 cxxflags=$7 table=$8
. "$9"
packages=$build/test-packages

skip() {
	echo "skipped: $*"
	exit 77
}

# Without pkg-config the consumers cannot be built as users build them.
if [ "$how" != package ] && ! command -v pkg-config >/dev/null; then
	skip "building against the installed library needs pkg-config (Debian package pkgconf)"
fi
# Absolute install folders stay where they are in a .deb too, which
# Debian's layout has under /usr, relative to the prefix.
absolute=
for dir in "$bindir" "$libdir" "$includedir" "$mandir" "$docdir" "$datarootdir" "$octave_dir"; do
	case $dir in /*) absolute="$absolute $dir" ;; esac
done
if [ "$how" != prefix ]; then
	for tool in dpkg dpkg-deb dpkg-shlibdeps; do
		command -v $tool >/dev/null ||
			skip "the .debs are made and read with $tool (Debian packages dpkg and dpkg-dev)," \
				"which is not here"
	done
	[ -z "$absolute" ] ||
		skip "the .debs are made of a build whose install folders are under the prefix;" \
			"this build's are absolute:$absolute"
fi
if [ "$how" = deb ] && ! ls "$packages"/*.deb >/dev/null 2>&1; then
	skip "install.package made no .debs to unpack"
fi

scratch=$(mktemp -d "$build/install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# pkg-config's sysroot is given relative to here: pkgconf 1.8 garbles one
# with a space in its path.
cd "$scratch"

fail() {
	echo "$*"
	exit 1
}

run_one_case() {
	transcript=$source/tests/transcripts/disp_from_accel_one_case
	sh "$source/tests/run_transcript.sh" "$transcript.in" "$transcript.out" "$1" ||
		fail "the installed $1 does not answer as the transcript says"
}

expect_files() {
	in=$1
	shift
	for f in "$@"; do
		[ -f "$in/$f" ] || fail "$f is not installed under $in"
	done
}

# 1 G at 10 Hz is 386 / (20 pi)^2 inch.
expect_consumer_output() {
	status=0
	got=$("$1") || status=$?
	[ "$status" -eq 0 ] || fail "$1 exited with $status"
	[ "$got" = "0.0977749" ] || fail "$1 printed $got, expected 0.0977749"
}

# A sanitized build's sanitizer flags, which every program that links its
# library needs too.
sanitize=
for flag in $cxxflags; do
	case $flag in -fsanitize* | -fno-sanitize*) sanitize="$sanitize $flag" ;; esac
done
c_flags="-std=c99 -Wall -Wextra -pedantic -Werror"
consumer=$source/tests/consumer

agree() {
	sh "$consumer/agree.sh" check "$table" "$consumer/cases.txt" "$@" ||
		fail "$1 does not agree with the C++ functions"
}

# The CMake package's components that this build installs.
components=
[ "$shared" != ON ] || components="$components;tarnvelk"
[ "$archive" != ON ] || components="$components;oscillator_relations"
components=${components#;}

# usage: cmake_consumer PREFIX: tests/consumer built with find_package,
# told of PREFIX alone, which it must not find elsewhere, and run.
cmake_consumer() {
	cmake -S "$consumer" -B "$scratch/consumer" "-DCOMPONENTS=$components" \
		-DCMAKE_PREFIX_PATH="$1" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
		-DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_C_FLAGS="$sanitize" \
		-DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	grep -q "^tarnvelk_DIR:PATH=$1/" "$scratch/consumer/CMakeCache.txt" ||
		fail "find_package found tarnvelk outside $1"
	cmake --build "$scratch/consumer" >/dev/null
	if [ "$shared" = ON ]; then
		agree "$scratch/consumer/c_consumer"
	fi
	if [ "$archive" = ON ]; then
		expect_consumer_output "$scratch/consumer/consumer"
		agree "$scratch/consumer/plugin_host" "$scratch/consumer/libplugin.so"
		# A plugin with the archive inside exports its own names and none
		# of the library's, which would stand in for libtarnvelk.so.1's.
		leaked=$(nm -D --defined-only "$scratch/consumer/libplugin.so" |
			awk '/tarnvelk/ { print $3 }')
		[ -z "$leaked" ] || fail "a plugin with libtarnvelk.a inside exports" $leaked
	fi
}

# usage: cmake_package_names STAGE CONFIG_DIR: for an install staged under
# STAGE with absolute folders, which a consumer can use only once the
# files are in their places: every file and folder that the CMake package
# names is there under STAGE, and none is named under STAGE itself.
cmake_package_names() {
	# A package installed into an absolute folder names its prefix as it
	# is, not as worked out from its own place.
	import_prefix=$(sed -n 's/^set(_IMPORT_PREFIX "\(.*\)")$/\1/p' "$2"/*.cmake | head -n 1)
	named=$(sed -n -e 's/^ *IMPORTED_\(LOCATION\|IMPLIB\)[A-Z_]* "\(.*\)"$/\2/p' \
		-e 's/^ *INTERFACE_INCLUDE_DIRECTORIES "\(.*\)"$/\1/p' \
		-e 's/^set(_tarnvelk_libdir "\(.*\)")$/\1/p' "$2"/*.cmake |
		while IFS= read -r path; do
			case $path in
			'${_IMPORT_PREFIX}'*) printf '%s\n' "$import_prefix${path#'${_IMPORT_PREFIX}'}" ;;
			*) printf '%s\n' "$path" ;;
			esac
		done)
	[ -n "$named" ] || fail "the CMake package in $2 names no file"
	printf '%s\n' "$named" | while IFS= read -r path; do
		case $path in
		"$1"*) fail "the CMake package names $path, under the staging folder" ;;
		/*) [ -e "$1$path" ] || fail "the CMake package names $path, which is not installed" ;;
		*) fail "the CMake package names $path, which is not absolute" ;;
		esac
	done
	echo "not built: a CMake consumer of the install staged in $1, whose CMake package names" \
		"the install folders given, absolute, where nothing is installed yet; every file it" \
		"names is staged"
}

# usage: with_flags FLAGS COMMAND...: COMMAND, its words as they are, with
# pkg-config's FLAGS after them, split into words as a makefile's shell
# splits them, which takes an escaped space as part of a folder's name.
with_flags() {
	flags=$1
	shift
	words=
	for word in "$@"; do
		words="$words '$(printf '%s' "$word" | sed "s/'/'\\\\''/g")'"
	done
	eval "$words $flags"
}

# usage: check_consumer CMAKE_PREFIX|- PC SYSROOT EXAMPLE: programs built
# through the CMake package under CMAKE_PREFIX (- for one with absolute
# folders), and with plain compiler commands from pkg-config and the
# tarnvelk.pc PC, whose folders are under SYSROOT, a folder of the scratch
# folder or empty; and Python calls the installed shared library through
# ctypes.
check_consumer() {
	pc=$2 sysroot=$3 example=$4
	if [ "$1" != - ]; then
		cmake_consumer "$1"
	fi
	export PKG_CONFIG_LIBDIR="${pc%/*}" PKG_CONFIG_SYSROOT_DIR="$sysroot"
	# pkg-config puts the folders it names under the sysroot.
	library_dir=$(pkg-config --variable=libdir tarnvelk | sed 's/\\ / /g')
	if [ "$shared" = ON ]; then
		[ -f "$library_dir/libtarnvelk.so.1" ] ||
			fail "no libtarnvelk.so.1 in $library_dir, where tarnvelk.pc says"
	fi
	# Programs linked to the shared library find the installed one first.
	export LD_LIBRARY_PATH="$library_dir"

	# The header needs C++17, which clang 14 does not take by default.
	pc_flags=$(pkg-config --cflags --libs tarnvelk)
	with_flags "$pc_flags" "$cxx" -std=c++17 $cxxflags -Werror -o "$scratch/consumer_pc" \
		"$consumer/main.cpp" "$consumer/other_pi.cpp"
	expect_consumer_output "$scratch/consumer_pc"
	with_flags "$pc_flags" "$cc" $c_flags $sanitize -o "$scratch/c_consumer_pc" \
		"$consumer/c_consumer.c" "$consumer/relations_table.c"
	if [ "$shared" = ON ]; then
		readelf -d "$scratch/c_consumer_pc" | grep -q 'NEEDED.*libtarnvelk\.so\.1' ||
			fail "pkg-config --libs tarnvelk does not link the shared library"
	fi
	agree "$scratch/c_consumer_pc"
	with_flags "$pc_flags" "$cc" $c_flags $sanitize -o "$scratch/example" "$example"
	got=$("$scratch/example")
	[ "$got" = "0.0977749 inch" ] || fail "the installed example printed $got"

	# A sanitized library needs its runtime loaded first, which neither a
	# static program nor Python has.
	[ -z "$sanitize" ] || return 0
	if [ "$archive" = ON ]; then
		with_flags "$(pkg-config --cflags --static --libs tarnvelk)" "$cc" $c_flags -static \
			-o "$scratch/c_consumer_static" "$consumer/c_consumer.c" "$consumer/relations_table.c"
		agree "$scratch/c_consumer_static"
	fi
	if [ "$shared" = ON ]; then
		agree python3 "$consumer/ctypes_consumer.py" "$library_dir/libtarnvelk.so.1"
	fi
}

# usage: expect_pc PC INCLUDEDIR LIBDIR: pkg-config prints what a compiler
# needs for the tarnvelk.pc PC of an install whose folders are INCLUDEDIR
# and LIBDIR: nothing of the folders it searches anyway, the others as
# they are; also through a symbolic link to the file.
expect_pc() {
	pc=$1
	unset PKG_CONFIG_SYSROOT_DIR
	system_includes=$(pkg-config --variable=pc_system_includedirs pkg-config 2>/dev/null ||
		echo /usr/include)
	system_libs=$(pkg-config --variable=pc_system_libdirs pkg-config 2>/dev/null || echo /usr/lib)
	# pkg-config prints a space in a folder's name escaped.
	include=$(printf '%s' "$2" | sed 's/ /\\ /g')
	library=$(printf '%s' "$3" | sed 's/ /\\ /g')
	flags=
	case ":$system_includes:" in *":$2:"*) ;; *) flags="-I$include " ;; esac
	case ":$system_libs:" in *":$3:"*) ;; *) flags="$flags-L$library " ;; esac
	mkdir -p "$scratch/linked"
	ln -sf "$pc" "$scratch/linked/tarnvelk.pc"
	for dir in "${pc%/*}" "$scratch/linked"; do
		got=$(PKG_CONFIG_LIBDIR=$dir pkg-config --cflags --libs tarnvelk)
		[ "$got" = "${flags}-ltarnvelk " ] ||
			fail "pkg-config --cflags --libs tarnvelk for $2 and $3 prints: $got, not: ${flags}-ltarnvelk"
	done
}

# usage: under ROOT PREFIX DIR: where the folder DIR of an install into
# PREFIX, staged under ROOT, is.
under() {
	case $3 in
	/*) echo "$1$3" ;;
	*) echo "$1$2/$3" ;;
	esac
}

# usage: check_install ROOT PREFIX TOP: the files of an install into
# PREFIX, staged under ROOT (empty for none), where they belong: each once,
# uncompressed, and those for Debian's packages alone not at all; TOP is
# the folder that holds all it installed.
check_install() {
	root=$1 to=$2 stage_top=$3
	expect_files "$(under "$root" "$to" "$bindir")" tarnvelk
	expect_files "$(under "$root" "$to" "$mandir")" man1/tarnvelk.1 man3/tarnvelk.3
	expect_files "$(under "$root" "$to" "$docdir")" README.md examples/displacement.c
	expect_files "$(under "$root" "$to" "$includedir")" tarnvelk/oscillator_relations.h \
		tarnvelk/tarnvelk.h tarnvelk/export.h tarnvelk/version.h
	expect_files "$(under "$root" "$to" "$datarootdir")" licenses/tarnvelk/LICENSE
	lib=$(under "$root" "$to" "$libdir")
	expect_files "$lib" pkgconfig/tarnvelk.pc cmake/tarnvelk/tarnvelk-config.cmake
	[ "$shared" != ON ] || expect_files "$lib" libtarnvelk.so.1
	[ "$archive" != ON ] || expect_files "$lib" libtarnvelk.a
	if [ -n "$octave_dir" ]; then
		expect_files "$(under "$root" "$to" "$octave_dir")" \
			tarnvelk_rel_disp_from_abs_accel_at_frequency.oct
	fi
	# Debian's own files are for the .debs, compression is for the
	# packaging to do, and the licence is installed once.
	find "$stage_top" -name copyright -o -name 'changelog*' -o -name '*.gz' >"$scratch/found"
	[ ! -s "$scratch/found" ] || fail "installed for Debian's packages alone:" $(cat "$scratch/found")
	[ "$(find "$stage_top" -name LICENSE | wc -l)" -eq 1 ] ||
		fail "the licence is installed other than once:" $(find "$stage_top" -name LICENSE)
	# The manifest, from which uninstalling works, names each installed
	# file once; and the documentation has one folder, the project's.
	find "$stage_top" ! -type d | while IFS= read -r file; do
		printf '%s\n' "${file#"$root"}"
	done | sort >"$scratch/installed"
	sort "$build/install_manifest.txt" | diff - "$scratch/installed" ||
		fail "install_manifest.txt names (<) other files than the install put in place (>)"
	doc=$(under "$root" "$to" "$docdir")
	[ "$(ls "${doc%/*}")" = "${doc##*/}" ] ||
		fail "documentation folders other than tarnvelk's:" $(ls "${doc%/*}")
	# What the installed README links to in doc/ is beside it.
	for page in $(grep -o '](doc/[^)]*)' "$doc/README.md" | sed 's/^](doc\///; s/)$//'); do
		[ -f "$doc/$page" ] || fail "the installed README links to $page, which is not beside it"
	done
	run_one_case "$(under "$root" "$to" "$bindir")/tarnvelk"
}

# Without libtarnvelk.a under the prefix $1, a consumer of the shared
# library alone builds, and one that asks for the archive is told it is
# not installed; as is one that asks for a component that does not exist.
check_without_archive() {
	rm "$(find "$1" -name libtarnvelk.a)"
	cmake -S "$consumer" -B "$scratch/shared_only" -DCOMPONENTS=tarnvelk \
		-DCMAKE_PREFIX_PATH="$1" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
		-DCMAKE_C_FLAGS="$sanitize" >/dev/null
	cmake --build "$scratch/shared_only" >/dev/null
	agree "$scratch/shared_only/c_consumer"
	for components in oscillator_relations no_such; do
		out=$(cmake -S "$consumer" -B "$scratch/$components" -DCOMPONENTS=$components \
			-DCMAKE_PREFIX_PATH="$1" 2>&1) && fail "find_package took COMPONENTS $components"
		out=$(printf '%s' "$out" | tr -s ' \n' '  ')
		case $out in
		*"tarnvelk::$components is not installed here (installed: tarnvelk::tarnvelk)"*) ;;
		*) fail "find_package(tarnvelk COMPONENTS $components) says: $out" ;;
		esac
	done
}

case $how in
prefix)
	if [ -z "$absolute" ]; then
		# A prefix of one's own, as users install into ~/.local.
		to=$scratch/usr
		cmake --install "$build" --prefix "$to" >/dev/null
		check_install "" "$to" "$to"
		check_consumer "$to" "$to/$libdir/pkgconfig/tarnvelk.pc" "" \
			"$to/$docdir/examples/displacement.c"
		expect_pc "$to/$libdir/pkgconfig/tarnvelk.pc" "$to/$includedir" "$to/$libdir"
		# What the target uninstall runs.
		cmake -D build_dir="$build" -P "$source/cmake/uninstall.cmake" >/dev/null
		[ ! -e "$to" ] || fail "uninstalling leaves" $(find "$to")
	fi
	# Staged under DESTDIR, as a packager installs into the prefix this
	# build was configured for; the package's folders are as in its place.
	stage=$scratch/stage
	DESTDIR=$stage/ cmake --install "$build" >/dev/null
	check_install "$stage" "$prefix" "$stage"
	full_libdir=$(under "" "$prefix" "$libdir")
	if [ -z "$absolute" ]; then
		check_consumer "$stage$prefix" "$stage$full_libdir/pkgconfig/tarnvelk.pc" stage \
			"$stage$prefix/$docdir/examples/displacement.c"
	else
		cmake_package_names "$stage" "$stage$full_libdir/cmake/tarnvelk"
		check_consumer - "$stage$full_libdir/pkgconfig/tarnvelk.pc" stage \
			"$(under "$stage" "$prefix" "$docdir")/examples/displacement.c"
	fi
	expect_pc "$stage$full_libdir/pkgconfig/tarnvelk.pc" "$(under "" "$prefix" "$includedir")" \
		"$full_libdir"
	# An install staged under DESTDIR is removed from there.
	cmake -D build_dir="$build" -P "$source/cmake/uninstall.cmake" >/dev/null
	[ ! -e "$stage" ] || fail "uninstalling from DESTDIR leaves" $(find "$stage")
	;;
package)
	rm -rf "$packages"
	(cd "$build" && cpack -G DEB -B "$packages" >/dev/null)
	for name in tarnvelk libtarnvelk1 libtarnvelk-dev; do
		ls "$packages/${name}_${project_version}_"*.deb >/dev/null 2>&1 ||
			fail "cpack made no $name package of version $project_version"
	done
	;;
deb)
	for deb in "$packages"/*.deb; do
		name=$(dpkg-deb -f "$deb" Package)
		version=$(dpkg-deb -f "$deb" Version)
		[ "$version" = "$project_version" ] ||
			fail "$name has version $version, not the project's $project_version"
		dpkg-deb -x "$deb" "$scratch/$name"
		doc=$scratch/$name/usr/share/doc/$name
		expect_files "$scratch/$name" "usr/share/doc/$name/copyright"
		latest=$(gzip -dc "$doc/changelog.gz" | head -n 1)
		case $latest in
		"tarnvelk ($project_version) "*) ;;
		*) fail "the changelog of $name does not start with $project_version: $latest" ;;
		esac
	done
	program=$scratch/tarnvelk
	# Compressed as Debian's policy has it: the manual pages, and the
	# documents over 4 kB; the README's charts and pages beside it.
	doc=$program/usr/share/doc/tarnvelk
	linked=$(gzip -dc "$doc/README.md.gz" | grep -o '](doc/[^)]*)' | sed 's/^](doc\///; s/)$//')
	for file in $linked; do
		case $file in
		*.md) [ "$(wc -c <"$source/doc/$file")" -le 4096 ] || file=$file.gz ;;
		esac
		expect_files "$doc" "$file"
	done
	gzip -dc "$program/usr/share/man/man1/tarnvelk.1.gz" | cmp - "$build/tarnvelk.1" ||
		fail "the packaged manual page is not the built one"
	run_one_case "$program/usr/bin/tarnvelk"

	# The shared library exports the names its symbols file lists and no
	# others, and depends on what dpkg-shlibdeps finds it needs; except in
	# a sanitized build, whose library, made for the tests alone, also
	# exports the type information UndefinedBehaviorSanitizer adds, and
	# needs libstdc++ for it.
	shared_object=$(find "$scratch/libtarnvelk1" -name libtarnvelk.so.1.0.0)
	[ -n "$shared_object" ] || fail "libtarnvelk1 holds no libtarnvelk.so.1.0.0"
	lib_deb=$(ls "$packages"/libtarnvelk1_*.deb)
	if [ -z "$sanitize" ]; then
		dpkg-deb --ctrl-tarfile "$lib_deb" | tar -xOf - ./symbols |
			sed -n 's/^ \([^@]*\)@Base .*/\1/p' | sort >"$scratch/listed"
		nm -D --defined-only "$shared_object" | awk '{ print $3 }' | sort >"$scratch/exported"
		diff "$scratch/listed" "$scratch/exported" ||
			fail "libtarnvelk.so.1 exports other names (>) than its symbols file lists (<)"
		mkdir "$scratch/shlibdeps" "$scratch/shlibdeps/debian"
		touch "$scratch/shlibdeps/debian/control"
		needed=$(cd "$scratch/shlibdeps" && dpkg-shlibdeps -O "$shared_object" 2>/dev/null)
		depends=$(dpkg-deb -f "$lib_deb" Depends)
		[ "$needed" = "shlibs:Depends=$depends" ] ||
			fail "libtarnvelk1 depends on $depends; dpkg-shlibdeps says $needed"
	fi
	# The program and the shared library need the C library alone (libm
	# is part of it), and so the program's package depends on libc6 alone;
	# but for a sanitized build, which needs the sanitizers' runtime.
	if [ -z "$sanitize" ]; then
		for elf in "$program/usr/bin/tarnvelk" "$shared_object"; do
			others=$(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' |
				grep -v -x -e libc.so.6 -e libm.so.6 || true)
			[ -z "$others" ] || fail "$elf needs $others besides the C library"
		done
		depends=$(dpkg-deb -f "$packages"/tarnvelk_*.deb Depends)
		case $depends in
		*,*) fail "tarnvelk depends on $depends, not on libc6 alone" ;;
		"libc6 (>= "*")") ;;
		*) fail "tarnvelk depends on $depends, not on libc6 alone" ;;
		esac
	fi
	depends=$(dpkg-deb -f "$packages"/libtarnvelk-dev_*.deb Depends)
	[ "$depends" = "libtarnvelk1 (= $project_version)" ] ||
		fail "libtarnvelk-dev depends on $depends, not on libtarnvelk1 (= $project_version)"

	# What someone installs who builds against the library.
	for name in libtarnvelk1 libtarnvelk-dev; do
		dpkg-deb -x "$packages/${name}_${project_version}_"*.deb "$scratch/library"
	done
	pc=$(find "$scratch/library/usr" -name tarnvelk.pc)
	full_libdir=${pc%/pkgconfig/tarnvelk.pc}
	expect_pc "$pc" /usr/include "${full_libdir#"$scratch/library"}"
	check_consumer "$scratch/library/usr" "$pc" library \
		"$scratch/library/usr/share/doc/libtarnvelk-dev/examples/displacement.c"
	if [ "$archive" = ON ]; then
		check_without_archive "$scratch/library/usr"
	fi
	;;
*)
	fail "usage: install_test.sh prefix|package|deb BUILD_DIR SOURCE_DIR VERSION CXX CC CXXFLAGS TABLE LAYOUT"
	;;
esac
