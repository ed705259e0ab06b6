#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds tarnvelk from its source tarball as distributions' packagers do,
# each recipe as its ecosystem runs it, with its flags and its install
# folders, and none of the project's own scripts or presets; each must
# pass every test with no patch and no test left out (a test whose tool is
# not there says so and is skipped, as ctest reports):
# - Debian: the tarball unpacked, without .git, under a path with a space;
#   the Debian files of tests/packager/debian added, with the project's
#   changelog, copyright and symbols file; dpkg-buildpackage, whose dh
#   configures with CMAKE_BUILD_TYPE=None, dpkg-buildflags' flags (all
#   hardening), /usr and lib/x86_64-linux-gnu, and installs under DESTDIR;
#   then every test run by ctest as the user nobody, with the source tree
#   read-only and dpkg-deb, mkoctfile and git hidden, in a folder of its own
#   that nobody can reach whatever the folders above the clone (this
#   script's scratch folder is one that only root may enter); the nocheck
#   build profile, which must build no tests and the same .debs; lintian
#   --pedantic (errors and warnings fail) and hardening-check on the .debs;
# - Fedora's: %cmake's flags with CMAKE_INSTALL_LIBDIR=/usr/lib64, an
#   absolute libdir, %optflags, %cmake_build, %cmake_install into a
#   buildroot and %ctest, on a machine without dpkg's, Octave's and git's
#   tools, as in mock's root; the files where they were asked for, and
#   nothing written into the machine's /usr; python3-tarnvelk from python/
#   by %pyproject_wheel and %pyproject_install into the buildroot, and its
#   tests run as %check runs them, against the buildroot's library;
# - Arch's: cmake -B build -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr
#   with makepkg's flags, ctest, DESTDIR="$pkgdir" cmake --install, with
#   Octave there; the Python package from python/ by python -m build
#   --wheel --no-isolation and python -m installer --destdir="$pkgdir",
#   and its tests against pkgdir's library; then the package used where it
#   goes, in a private mount namespace with it laid over /usr: the program,
#   the Python package, the Octave functions with no addpath, and programs
#   built through CMake and pkg-config with no hint where to look;
# - Nix's: the CMake files edited as Nix's cmake hook edits them, every
#   install folder absolute and in three outputs (out; dev, the headers;
#   doc), ctest before the install, the package's files for CMake and
#   pkg-config moved into dev as Nix's fixup moves them, and programs built
#   against dev through CMake and pkg-config; then the Python package from
#   its source distribution as buildPythonPackage builds it, pkg-config
#   finding dev's tarnvelk.pc, into an output of its own, and its tests,
#   which must find the library in the folder recorded by the build: there
#   is no loader cache for it, no LD_LIBRARY_PATH and no TARNVELK_LIBRARY;
# - the Python package as Debian builds it: its source distribution made
#   from the tarball's python/, unpacked elsewhere, a wheel and the
#   extension built from it alone, and its tests found and run as pybuild
#   does (unittest discovery in the build folder) against the library of
#   Debian's .debs, named by TARNVELK_LIBRARY;
# - the library alone, with libdir lib under a prefix with a space.
# Each build's log is in SCRATCH_DIR/NAME.log, and its end is shown when it
# fails.  Run as root, as CI runs it.
# usage: tests/packager_build.sh SCRATCH_DIR
set -eu
# The system's tools alone, as in a clean build root.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
export CMAKE_BUILD_PARALLEL_LEVEL=2
source=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$1"
mkdir -p "$1"
scratch=$(cd "$1" && pwd)
chmod 700 "$scratch"
# The tools of Debian's packaging, of Octave and git, which another
# distribution's build root lacks.
foreign="dpkg dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-architecture dpkg-parsechangelog"
foreign="$foreign lintian git"
octave="mkoctfile octave-cli octave"

fail() {
	echo "packager_build: $*"
	exit 1
}

# usage: hide TOOL... -- COMMAND...: COMMAND on a machine without the tools.
hide() {
	sh "$source/tests/without_tools.sh" "$@"
}

# usage: logged NAME COMMAND...: COMMAND's output into NAME.log, and its
# end shown if it fails.
logged() {
	name=$1
	shift
	"$@" >"$scratch/$name.log" 2>&1 || {
		tail -n 60 "$scratch/$name.log"
		fail "$name failed; its log is $scratch/$name.log"
	}
}

# usage: unpack FOLDER: the source tarball unpacked into FOLDER; sets tree.
unpack() {
	mkdir -p "$1"
	tar -C "$1" -xzf "$tarball"
	tree=$1/$(basename "$tarball" .tar.gz)
	[ ! -e "$tree/.git" ] || fail "the source tarball holds .git"
}

# usage: tests_run LOG BUILD: how many tests ctest passed in BUILD, and
# those it skipped, each with the reason it printed.
tests_run() {
	grep 'tests passed' "$1" | sed 's/^/packager_build:   /'
	sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$1" | while read -r test; do
		why=$(awk -v test="$test" '$2 == "Test:" && $3 == test { on = 1; next }
			on && /^skipped: / { print; exit } on && /^<end of output>/ { exit }' \
			"$2/Testing/Temporary/LastTest.log")
		echo "packager_build:   $test ${why:-skipped}"
	done
}

# usage: consumers PKG_CONFIG_PATH SYSROOT CMAKE_ARGUMENT...: a C program
# built through pkg-config, as in a makefile (whose shell takes the escaped
# spaces), and tests/consumer through CMake, told where tarnvelk is by
# CMAKE_ARGUMENT; both linked to the shared library, and run with the
# library's folder named to the dynamic loader, as Nix's linker would
# have put it into the programs.
consumers() {
	flags=$(PKG_CONFIG_PATH=$1 PKG_CONFIG_SYSROOT_DIR=$2 pkg-config --cflags --libs tarnvelk)
	LD_LIBRARY_PATH=$(PKG_CONFIG_PATH=$1 PKG_CONFIG_SYSROOT_DIR=$2 \
		pkg-config --variable=libdir tarnvelk | sed 's/\\ / /g')
	export LD_LIBRARY_PATH
	shift 2
	rm -f "$scratch/c_consumer"
	eval "cc -std=c99 -o '$scratch/c_consumer' '$source/tests/consumer/c_consumer.c' \
		'$source/tests/consumer/relations_table.c' $flags"
	readelf -d "$scratch/c_consumer" | grep -q 'NEEDED.*libtarnvelk\.so\.1' ||
		fail "the program built through pkg-config is not linked to libtarnvelk.so.1"
	rm -rf "$scratch/cmake_consumer"
	cmake -S "$source/tests/consumer" -B "$scratch/cmake_consumer" "$@" >/dev/null
	cmake --build "$scratch/cmake_consumer" >/dev/null
	table=$scratch/table
	for program in "$scratch/c_consumer" "$scratch/cmake_consumer/c_consumer"; do
		"$program" <"$source/tests/consumer/cases.txt" >"$scratch/table" ||
			fail "$program failed"
		[ "$(head -n 1 "$scratch/table")" = 0.0977749 ] ||
			fail "$program gives 1 G at 10 Hz as $(head -n 1 "$scratch/table") inch"
	done
}

# usage: expect_installed ROOT LIBDIR LINE LIBRARY...: the libraries, their
# files for CMake and pkg-config and the headers under ROOT, the libraries
# in ROOT/LIBDIR, and LINE in tarnvelk.pc.
expect_installed() {
	root=$1 libdir=$2 line=$3
	shift 3
	for library in "$@"; do
		[ -e "$root/$libdir/$library" ] || fail "$library is not installed in $root/$libdir"
	done
	set -- "$root" "$libdir" "$line"
	for file in "$2/pkgconfig/tarnvelk.pc" \
		"$2/cmake/tarnvelk/tarnvelk-config.cmake" include/tarnvelk/tarnvelk.h; do
		[ -e "$1/$file" ] || fail "$file is not installed under $1"
	done
	grep -q -x -F "$3" "$1/$2/pkgconfig/tarnvelk.pc" ||
		fail "tarnvelk.pc has $(grep libdir= "$1/$2/pkgconfig/tarnvelk.pc"), not $3"
}

# usage: installed_over_usr NAME STAGE LIBDIR: the package staged under
# STAGE, with the library in LIBDIR, laid over /usr in a private mount
# namespace as if installed, and used there: the program; the Python
# package, which must load the library of its own prefix; the Octave
# functions, with no addpath, where they were built; and programs built
# against the library through CMake and pkg-config, told nothing of where
# it is.  Debian's pkg-config and dynamic loader do not search Fedora's
# /usr/lib64, which Fedora's do: they are told; nor does Debian's CMake,
# which on a machine with /etc/debian_version leaves lib64 out: that file
# is hidden, as on Fedora.
installed_over_usr() {
	echo "packager_build: $1: the package laid over /usr, used as installed"
	rm -rf "$scratch/$1-installed"
	mkdir "$scratch/$1-installed"
	logged "$1-installed" unshare -m --propagation private sh -ec '
		mount -t overlay installed -o "lowerdir=$1/usr:/usr" /usr
		case $2 in
		/usr/lib/*) ;;
		*) export PKG_CONFIG_PATH=$2/pkgconfig LD_LIBRARY_PATH=$2
			mkdir "$3/etc"
			mount -t tmpfs etc "$3/etc"
			mknod "$3/etc/debian_version" c 0 0
			mount -t overlay not-debian -o "lowerdir=$3/etc:/etc" /etc ;;
		esac
		echo "1 10 1 2" | tarnvelk | grep -x -q "  rel disp =  0.09777 inch"
		got=$(cd / && python3 -c "import tarnvelk; print(tarnvelk.library_path)")
		[ "$got" = "$2/libtarnvelk.so.1" ] || { echo "the Python package loaded $got"; exit 1; }
		if [ -n "$(find "$1" -name "*.oct")" ]; then
			got=$(octave-cli --norc --quiet \
				--eval "disp(tarnvelk_rel_disp_from_abs_accel_at_frequency(10, 1))")
			[ "$got" = 0.097775 ] || { echo "Octave printed $got"; exit 1; }
			echo "Octave found the functions"
		fi
		cases=$4/tests/consumer/cases.txt
		cmake -S "$4/tests/consumer" -B "$3/consumer" -DCOMPONENTS=tarnvelk
		cmake --build "$3/consumer"
		grep "^tarnvelk_DIR:PATH=$2/cmake/tarnvelk$" "$3/consumer/CMakeCache.txt"
		"$3/consumer/c_consumer" <"$cases" | head -n 1 | grep -x -q 0.0977749
		cc -std=c99 -o "$3/c_consumer" "$4/tests/consumer/c_consumer.c" \
			"$4/tests/consumer/relations_table.c" $(pkg-config --cflags --libs tarnvelk)
		"$3/c_consumer" <"$cases" | head -n 1 | grep -x -q 0.0977749
	' installed "$2" "$3" "$scratch/$1-installed" "$source"
}

# usage: site_packages PREFIX: the folder where Python's installers put a
# package with an extension under PREFIX.
site_packages() {
	python3 -c 'import sys, sysconfig
print(sysconfig.get_path("platlib", vars={"base": sys.argv[1], "platbase": sys.argv[1]}))' "$1"
}

# usage: python_tests NAME FOLDER SITE LIBRARY [VARIABLE=VALUE...]: the
# Python package's tests, as its source distribution ships them, found by
# unittest's discovery in FOLDER (the package's source) and run, as the
# packaging's check step runs them, against the package installed in SITE
# (the folder of the packages on PYTHONPATH), with neither
# TARNVELK_LIBRARY nor LD_LIBRARY_PATH set unless given; the package must
# be the one in SITE, with its ufuncs, and load LIBRARY.
python_tests() {
	name=$1 folder=$2 site=$3 library=$4
	shift 4
	echo "packager_build: $name: the Python package's tests, python3 -m unittest discover"
	log=$scratch/$name-python.log found=$scratch/$name-python.found
	(
		cd "$folder"
		unset TARNVELK_LIBRARY LD_LIBRARY_PATH
		export PYTHONPATH="$site"
		for setting in "$@"; do
			export "$setting"
		done
		python3 -c 'import numpy, sys, tarnvelk
assert isinstance(tarnvelk.angular_frequency, numpy.ufunc), "no ufuncs"
print(tarnvelk.__file__, tarnvelk.library_path, sep="\n", file=open(sys.argv[1], "w"))' "$found"
		python3 -m unittest discover -v
	) >"$log" 2>&1 || {
		tail -n 60 "$log"
		fail "the Python package's tests failed in $name's recipe"
	}
	[ "$(sed -n 1p "$found")" = "$site/tarnvelk/__init__.py" ] ||
		fail "$name's tests imported $(sed -n 1p "$found"), not the package in $site"
	[ "$(sed -n 2p "$found")" = "$library" ] ||
		fail "$name's Python package loaded $(sed -n 2p "$found"), not $library"
	echo "packager_build:   $(grep '^Ran ' "$log"), with $library"
	sed -n "s/^\(test_[a-z_]*\) .* skipped '\(.*\)'$/packager_build:   \1 skipped: \2/p" "$log"
}

# usage: debian_tree FOLDER: the source tarball unpacked into FOLDER, with
# the Debian files added; sets tree.
debian_tree() {
	unpack "$1"
	cp -R "$source/tests/packager/debian" "$tree/debian"
	cp "$source/packaging/changelog" "$source/packaging/copyright" "$tree/debian/"
	cp "$source/packaging/libtarnvelk1.symbols" "$tree/debian/libtarnvelk1.symbols"
}

# Debian's dpkg-buildpackage, and the tests as nobody on a read-only tree
# without dpkg-deb, mkoctfile and git.  The tree and its build are in a
# folder that nobody can reach, unlike this script's scratch folder.
debian() {
	place=$(mktemp -d /tmp/tarnvelk-packager.XXXXXX)
	trap 'chmod -R u+w "$place"; rm -rf "$place"' EXIT
	chmod 755 "$place"
	debian_tree "$place/packager build"

	echo "packager_build: Debian: dpkg-buildpackage -b, under $tree"
	(cd "$tree" && logged debian-build env DEB_BUILD_OPTIONS="nocheck parallel=2" \
		dpkg-buildpackage -b -uc -us)
	build=$(find "$tree" -maxdepth 1 -name 'obj-*' -type d)
	[ -n "$build" ] || fail "dh made no build folder"
	grep -q '^CMAKE_BUILD_TYPE:[A-Z]*=None$' "$build/CMakeCache.txt" ||
		fail "dh's build type None was not kept"
	! grep -q '^MKOCTFILE:' "$build/CMakeCache.txt" ||
		fail "TARNVELK_OCTAVE=OFF looked for mkoctfile"

	echo "packager_build: Debian: ctest as nobody, the tree read-only, without dpkg-deb, mkoctfile, git"
	home=$place/home
	mkdir "$home"
	chown -R nobody "$build" "$home"
	chmod -R a-w "$tree"
	chmod -R u+w "$build"
	status=0
	(cd "$build" && hide dpkg-deb dpkg-shlibdeps $octave git -- env HOME="$home" \
		setpriv --reuid=nobody --regid=nogroup --clear-groups \
		ctest --output-on-failure -j2 >"$scratch/debian-ctest.log" 2>&1) || status=$?
	chmod -R u+w "$tree"
	[ "$status" -eq 0 ] || { tail -n 80 "$scratch/debian-ctest.log"; fail "ctest failed as nobody"; }
	tests_run "$scratch/debian-ctest.log" "$build"

	# Built again in the same folder, whose path the debugging information
	# keeps (dpkg-buildflags maps no path with a space in it away).
	echo "packager_build: Debian: dpkg-buildpackage -Pnocheck builds no tests, and the same .debs"
	mkdir "$place/with tests"
	mv "$place/packager build"/*.deb "$place/with tests/"
	mv "$tree" "$place/tested"
	debian_tree "$place/packager build"
	(cd "$tree" && logged debian-nocheck env DEB_BUILD_OPTIONS="nocheck parallel=2" \
		dpkg-buildpackage -b -uc -us -Pnocheck)
	[ ! -e "$tree"/obj-*/tests ] || fail "the nocheck profile built the tests"
	for deb in "$place/with tests"/*.deb; do
		cmp "$deb" "$place/packager build/${deb##*/}" ||
			fail "${deb##*/} differs under the nocheck profile"
	done

	echo "packager_build: Debian: lintian --pedantic and hardening-check"
	lintian --pedantic --fail-on error,warning "$place/packager build"/*.deb
	for deb in "$place/packager build"/*.deb; do
		dpkg-deb -x "$deb" "$scratch/debs"
	done
	# The library's functions have no arrays on the stack to protect, and
	# call none of the C library's that _FORTIFY_SOURCE checks; control-flow
	# protection is not among Debian's flags.
	hardening-check --nofortify --nocfprotection "$scratch"/debs/usr/bin/tarnvelk
	hardening-check --nofortify --nostackprotector --nocfprotection \
		"$scratch"/debs/usr/lib/*/libtarnvelk.so.1.*
	debian_source=$tree
}

# Fedora's %cmake, %cmake_build, %cmake_install and %ctest, with a libdir
# given as /usr/lib64, and %optflags and %build_ldflags but for the GCC
# configuration files that redhat-rpm-config adds to them, which Debian
# lacks.
fedora() {
	unpack "$scratch/rpmbuild/BUILD"
	buildroot=$scratch/rpmbuild/BUILDROOT
	echo "packager_build: Fedora's recipe: CMAKE_INSTALL_LIBDIR=/usr/lib64, without dpkg, Octave, git"
	# What no build may touch: /usr/lib64 as it was.
	before=$(find /usr/lib64 /usr/local 2>/dev/null | sort)
	CFLAGS="-O2 -flto=auto -ffat-lto-objects -fexceptions -g -grecord-gcc-switches -pipe -Wall \
-Werror=format-security -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3 -Wp,-D_GLIBCXX_ASSERTIONS \
-fstack-protector-strong -m64 -mtune=generic -fasynchronous-unwind-tables \
-fstack-clash-protection -fcf-protection -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer"
	LDFLAGS="-Wl,-z,relro -Wl,--as-needed -Wl,-z,now -Wl,--build-id=sha1"
	(
		cd "$tree"
		export CFLAGS CXXFLAGS="$CFLAGS" LDFLAGS
		logged fedora-build hide $foreign $octave -- sh -ec '
			cmake -S . -B redhat-linux-build -DCMAKE_C_FLAGS_RELEASE:STRING=-DNDEBUG \
				-DCMAKE_CXX_FLAGS_RELEASE:STRING=-DNDEBUG \
				-DCMAKE_Fortran_FLAGS_RELEASE:STRING=-DNDEBUG -DCMAKE_VERBOSE_MAKEFILE:BOOL=ON \
				-DCMAKE_INSTALL_DO_STRIP:BOOL=OFF -DCMAKE_INSTALL_PREFIX:PATH=/usr \
				-DINCLUDE_INSTALL_DIR:PATH=/usr/include -DLIB_INSTALL_DIR:PATH=/usr/lib64 \
				-DSYSCONF_INSTALL_DIR:PATH=/etc -DSHARE_INSTALL_PREFIX:PATH=/usr/share \
				-DLIB_SUFFIX=64 -DBUILD_SHARED_LIBS:BOOL=ON \
				-DCMAKE_INSTALL_LIBDIR:PATH=/usr/lib64
			cmake --build redhat-linux-build -j2 --verbose
			DESTDIR="$1" cmake --install redhat-linux-build
			cd redhat-linux-build
			ctest --output-on-failure --force-new-ctest-process -j2' fedora "$buildroot"
	)
	tests_run "$scratch/fedora-build.log" "$tree/redhat-linux-build"
	expect_installed "$buildroot/usr" lib64 "libdir=/usr/lib64" libtarnvelk.so.1
	[ ! -e "$buildroot/usr/lib64/libtarnvelk.a" ] || fail "BUILD_SHARED_LIBS=ON installs libtarnvelk.a"
	[ -f "$buildroot/usr/share/licenses/tarnvelk/LICENSE" ] || fail "no licence in licenses/tarnvelk"

	# python3-tarnvelk, a subpackage built by the same RPM recipe, from python/:
	# %pyproject_wheel and %pyproject_install, with Fedora's flags for the
	# extension; then %check, as %{py3_test_envvars} runs it, against the
	# buildroot.  Debian's Python, standing in for Fedora's, puts the
	# packages of a prefix /usr under /usr/local unless told that it
	# builds a distribution's package.
	echo "packager_build: Fedora's python3-tarnvelk: %pyproject_wheel, %pyproject_install"
	(
		cd "$tree/python"
		export CFLAGS LDFLAGS DEB_PYTHON_INSTALL_LAYOUT=deb_system
		logged fedora-python sh -ec '
			python3 -m pip wheel --wheel-dir pyproject-wheeldir --no-deps --use-pep517 \
				--no-build-isolation --disable-pip-version-check --no-clean --progress-bar off \
				--verbose .
			python3 -m pip install --root "$1" --prefix /usr --no-deps \
				--disable-pip-version-check --progress-bar off --verbose --ignore-installed \
				--no-warn-script-location --no-index --no-cache-dir \
				--find-links pyproject-wheeldir pyproject-wheeldir/tarnvelk-*.whl' \
			fedora-python "$buildroot"
	)
	python_tests Fedora "$tree/python" \
		"$buildroot$(DEB_PYTHON_INSTALL_LAYOUT=deb_system site_packages /usr)" \
		"$buildroot/usr/lib64/libtarnvelk.so.1" PYTHONDONTWRITEBYTECODE=1
	[ "$before" = "$(find /usr/lib64 /usr/local 2>/dev/null | sort)" ] ||
		fail "Fedora's build changed /usr/lib64 or /usr/local"
	installed_over_usr fedora "$buildroot" /usr/lib64
}

# Arch's PKGBUILD, as makepkg runs it with the flags of its makepkg.conf
# (lto and debug among its options); then the package laid over /usr in a
# private mount namespace, and used as installed.
arch() {
	srcdir=$scratch/arch/src pkgdir=$scratch/arch/pkg
	unpack "$srcdir"
	echo "packager_build: Arch's recipe: CMAKE_BUILD_TYPE=None, /usr, without dpkg and git"
	CFLAGS="-march=x86-64 -mtune=generic -O2 -pipe -fno-plt -fexceptions \
-Wp,-D_FORTIFY_SOURCE=3 -Wformat -Werror=format-security -fstack-clash-protection \
-fcf-protection -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer -g \
-ffile-prefix-map=$srcdir=/usr/src/debug/tarnvelk -flto=auto"
	LDFLAGS="-Wl,-O1 -Wl,--sort-common -Wl,--as-needed -Wl,-z,relro -Wl,-z,now \
-Wl,-z,pack-relative-relocs -flto=auto"
	(
		cd "$srcdir"
		export CFLAGS CXXFLAGS="$CFLAGS -Wp,-D_GLIBCXX_ASSERTIONS" LDFLAGS
		logged arch-build hide $foreign -- sh -ec '
			cmake -B build -S "$1" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -Wno-dev
			cmake --build build
			ctest --test-dir build --output-on-failure -j2
			DESTDIR="$2" cmake --install build' arch "$(basename "$tree")" "$pkgdir"
	)
	tests_run "$scratch/arch-build.log" "$srcdir/build"
	# The Python package, from python/, into the same package: as Arch's
	# Python packages are built and installed, with makepkg's flags for the
	# extension; then its tests against what it installed.  Debian's
	# Python, standing in for Arch's, is told that it builds a
	# distribution's package, as for Fedora's.
	echo "packager_build: Arch's recipe: python -m build --wheel --no-isolation, python -m installer"
	(
		cd "$tree/python"
		export CFLAGS LDFLAGS DEB_PYTHON_INSTALL_LAYOUT=deb_system
		logged arch-python sh -ec '
			python3 -m build --wheel --no-isolation
			python3 -m installer --destdir="$1" dist/*.whl' arch-python "$pkgdir"
	)
	python_tests Arch "$tree/python" \
		"$pkgdir$(DEB_PYTHON_INSTALL_LAYOUT=deb_system site_packages /usr)" \
		"$pkgdir/usr/lib/x86_64-linux-gnu/libtarnvelk.so.1"
	# What makepkg then does of its options: no static libraries.
	find "$pkgdir" -name '*.a' -delete

	installed_over_usr arch "$pkgdir" /usr/lib/x86_64-linux-gnu
}

# Nix's cmake hook and its fixup of a package with the outputs out, dev and
# doc, each at its own store path; built and tested before the install.
nix() {
	store=$scratch/nix/store
	out=$store/0aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa-tarnvelk-1.0.0
	dev=$out-dev doc=$out-doc
	unpack "$scratch/nix/build"
	echo "packager_build: Nix's recipe: every install folder absolute, in out, dev and doc"
	# fixCmakeFiles, as the hook runs it on the sources.
	find "$tree" -type f \( -name '*.cmake' -o -name '*.cmake.in' -o -name CMakeLists.txt \) \
		-exec sed -i -e 's^/usr\([ /]\|$\)^/var/empty\1^g' -e 's^/opt\([ /]\|$\)^/var/empty\1^g' {} +
	(
		cd "$tree"
		export CFLAGS="-fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat -Wformat-security \
-Werror=format-security -fno-strict-overflow -fstack-clash-protection -fzero-call-used-regs=used-gpr"
		export CXXFLAGS="$CFLAGS" LDFLAGS="-Wl,-z,relro -Wl,-z,now"
		logged nix-build hide $foreign $octave -- sh -ec '
			mkdir build && cd build
			cmake .. -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF \
				-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON \
				-DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_LOCALEDIR=$1/share/locale" \
				"-DCMAKE_INSTALL_LIBEXECDIR=$1/libexec" "-DCMAKE_INSTALL_LIBDIR=$1/lib" \
				"-DCMAKE_INSTALL_DOCDIR=$3/share/doc/tarnvelk" \
				"-DCMAKE_INSTALL_INFODIR=$1/share/info" "-DCMAKE_INSTALL_MANDIR=$1/share/man" \
				"-DCMAKE_INSTALL_INCLUDEDIR=$2/include" "-DCMAKE_INSTALL_SBINDIR=$1/sbin" \
				"-DCMAKE_INSTALL_BINDIR=$1/bin" "-DCMAKE_INSTALL_NAME_DIR=$1/lib" \
				-DCMAKE_POLICY_DEFAULT_CMP0025=NEW -DCMAKE_FIND_FRAMEWORK=LAST \
				"-DCMAKE_INSTALL_PREFIX=$1"
			cmake --build .
			HOME=/homeless-shelter CTEST_OUTPUT_ON_FAILURE=1 CTEST_PARALLEL_LEVEL=2 make test
			cmake --install .' nix "$out" "$dev" "$doc"
	)
	tests_run "$scratch/nix-build.log" "$tree/build"
	# The fixup: the files for CMake and pkg-config go into dev.
	for dir in lib/cmake lib/pkgconfig; do
		mkdir -p "$dev/${dir%/*}"
		mv "$out/$dir" "$dev/$dir"
	done
	for file in "$out/bin/tarnvelk" "$out/lib/libtarnvelk.so.1" "$out/lib/libtarnvelk.a" \
		"$out/share/man/man1/tarnvelk.1" "$dev/include/tarnvelk/tarnvelk.h" \
		"$doc/share/doc/tarnvelk/README.md"; do
		[ -e "$file" ] || fail "$file is not installed"
	done
	[ ! -e "$out/include" ] && [ ! -e "$dev/lib/libtarnvelk.so.1" ] ||
		fail "files went into other outputs than asked"
	echo "packager_build: Nix's dev output: CMake with both libraries, and pkg-config"
	consumers "$dev/lib/pkgconfig" "" "-DCMAKE_PREFIX_PATH=$dev"
	"$scratch/cmake_consumer/consumer" | grep -x -q 0.0977749 ||
		fail "the program linked to libtarnvelk.a through Nix's dev output does not run"
}

# usage: nix_python SDIST: Nix's buildPythonPackage of the package's source
# distribution, with pkg-config among its nativeBuildInputs and tarnvelk
# among its buildInputs, whose setup hooks put dev's pkgconfig folder on
# PKG_CONFIG_PATH: pypaBuildPhase, pypaInstallPhase into an output of its
# own, and unittestCheckPhase in the unpacked source distribution.  With no
# ld.so cache, nor the library in a folder the dynamic loader searches,
# the package finds it only in the folder its build recorded, which its
# wheel carries and the source distribution made on the way does not.
nix_python() {
	pyout=$store/0bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb-python3.11-tarnvelk-1.0.0
	mkdir "$scratch/nix/python"
	tar -C "$scratch/nix/python" -xzf "$1"
	unpacked=$(ls -d "$scratch"/nix/python/tarnvelk-*)
	echo "packager_build: Nix's buildPythonPackage: python -m build, python -m installer, unittest"
	(cd "$unpacked" && logged nix-python env -u LD_LIBRARY_PATH \
		PKG_CONFIG_PATH="$dev/lib/pkgconfig" HOME=/homeless-shelter sh -ec '
			python3 -m build --no-isolation --outdir dist/
			cd dist
			for wheel in *.whl; do
				python3 -m installer --prefix "$1" "$wheel"
			done' nix-python "$pyout")
	! env -u LD_LIBRARY_PATH python3 -c 'import ctypes; ctypes.CDLL("libtarnvelk.so.1")' \
		2>/dev/null || fail "the dynamic loader finds libtarnvelk.so.1 by itself"
	python3 -c 'import sys, zipfile
sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read("tarnvelk/_library_dir.py").decode())' \
		"$unpacked"/dist/tarnvelk-*.whl | grep -q -x -F "LIBRARY_DIR: Optional[str] = '$out/lib'" ||
		fail "the wheel does not record $out/lib as the library's folder"
	! tar -xzOf "$unpacked"/dist/tarnvelk-*.tar.gz | grep -q -F "$store" ||
		fail "the source distribution holds a path of the store"
	python_tests Nix "$unpacked" "$(site_packages "$pyout")" "$out/lib/libtarnvelk.so.1" \
		HOME=/homeless-shelter
}

# usage: python_from_sdist PYTHON_DIR LIBRARY: the package's source
# distribution, made by the standard front end, and its wheel, each
# carrying LICENSE; the extension built from the unpacked source
# distribution alone, and the tests run there, the library given by
# TARNVELK_LIBRARY.
python_from_sdist() {
	work=$scratch/python
	mkdir -p "$work/dist" "$work/unpacked"
	cp -R "$1" "$work/source"
	python3 -m build --sdist --no-isolation --outdir "$work/dist" "$work/source" \
		>"$work/sdist.log" 2>&1 || { cat "$work/sdist.log"; fail "no source distribution"; }
	sdist=$(ls "$work"/dist/tarnvelk-*.tar.gz)
	for member in LICENSE src/tarnvelk/_ufuncs.c src/tarnvelk/_ufuncs.pyi \
		src/tarnvelk/_library_dir.py tests/test_tarnvelk.py tests/cases.txt; do
		tar -tzf "$sdist" | grep -q -x "tarnvelk-[0-9.]*/$member" ||
			fail "the source distribution lacks $member"
	done
	tar -C "$work/unpacked" -xzf "$sdist"
	unpacked=$(ls -d "$work"/unpacked/tarnvelk-*)
	python3 -m build --wheel --no-isolation --outdir "$work/dist" "$unpacked" \
		>"$work/wheel.log" 2>&1 || { cat "$work/wheel.log"; fail "no wheel from the sdist"; }
	python3 -m zipfile -l "$work"/dist/tarnvelk-*.whl >"$work/wheel.txt"
	for member in 'tarnvelk-[0-9.]*\.dist-info/LICENSE' 'tarnvelk/_ufuncs\..*\.so' \
		'tarnvelk/_ufuncs\.pyi' 'tarnvelk/py\.typed'; do
		grep -q "^$member " "$work/wheel.txt" || fail "the wheel lacks $member"
	done
	(cd "$unpacked" && python3 setup.py build --build-lib "$work/build") >"$work/build.log" 2>&1 ||
		{ cat "$work/build.log"; fail "the extension did not build from the sdist"; }
	cp -R "$unpacked/tests" "$work/build/"
	python_tests Debian "$work/build" "$work/build" "$2" "TARNVELK_LIBRARY=$2"
}

# The library alone, with an explicit libdir lib under a prefix with a
# space, staged under DESTDIR.
explicit_libdir() {
	echo "packager_build: CMAKE_INSTALL_LIBDIR=lib under a prefix with a space, DESTDIR"
	unpack "$scratch/explicit lib"
	logged explicit-lib sh -ec '
		cmake -S "$1" -B "$2" -DTARNVELK_BUILD_PROGRAM=OFF -DTARNVELK_BUILD_TESTS=OFF \
			"-DCMAKE_INSTALL_PREFIX=/opt/tarn velk" -DCMAKE_INSTALL_LIBDIR=lib
		cmake --build "$2"
		DESTDIR="$3" cmake --install "$2"' explicit "$tree" "$scratch/explicit lib/build" \
		"$scratch/stage/"
	installed="$scratch/stage/opt/tarn velk"
	expect_installed "$installed" lib 'libdir=${prefix}/lib' libtarnvelk.so.1 libtarnvelk.a
	consumers "$installed/lib/pkgconfig" "$scratch/stage" "-DCMAKE_PREFIX_PATH=$installed"
}

echo "packager_build: the source tarball"
tarball=$(sh "$source/packaging/source_tarball.sh" "$scratch")
debian
echo "packager_build: the Python package from its source distribution"
python_from_sdist "$debian_source/python" "$(ls "$scratch"/debs/usr/lib/*/libtarnvelk.so.1)"
fedora
arch
nix
nix_python "$sdist"
explicit_libdir
echo "ci: Debian's, Fedora's, Arch's and Nix's builds passed their tests (Debian's as nobody, read-only, without dpkg-deb, mkoctfile, git), lintian --pedantic and hardening-check; their installs hold, and each ran the Python package's tests"
