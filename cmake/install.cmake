# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place, and the packages CPack makes of it:
# the .deb tarnvelk (component program), the .deb libtarnvelk1 (component
# lib, the shared library), the .deb libtarnvelk-dev (component dev), and
# one tarball of them all; and the target uninstall, which removes what
# `cmake --install` put in place.  Inside another project that asks for
# them (TARNVELK_INSTALL), the rules cover the program only if that project
# has it built too, and make no packages and no uninstall target.
#
# `make install` and cpack bring the build up to date first, as users
# expect; tests/CMakeLists.txt keeps its packaging test from relinking a
# program that another test is running.

configure_file(doc/tarnvelk.1.in tarnvelk.1 @ONLY)
configure_file(doc/tarnvelk.3.in tarnvelk.3 @ONLY)

# The libdir as given, or Debian's folder per architecture (CMakeLists.txt).
set(tarnvelk_libdir ${CMAKE_INSTALL_LIBDIR})

# A Windows user unzips the program into a folder of its own and finds
# everything there, side by side.
if(WIN32)
	set(program_dir .)
	set(program_doc_dir .)
else()
	set(program_dir ${CMAKE_INSTALL_BINDIR})
	set(program_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()
set(config_dir ${tarnvelk_libdir}/cmake/tarnvelk)

# The GNU Octave functions' folder (octave/), where they are built.
set(octave_dir "")
if(TARGET tarnvelk_rel_disp_from_abs_accel_at_frequency)
	set(octave_dir ${TARNVELK_OCTAVE_DIR})
endif()

# Uninstalling removes the folders an install made (cmake/install_time.cmake):
# which of these, and of the folders above them, are missing is noted before
# the first file goes in.
set(install_time ${PROJECT_SOURCE_DIR}/cmake/install_time.cmake)
if(NOT WIN32 AND PROJECT_IS_TOP_LEVEL)
	install(CODE "include(\"${install_time}\")
		tarnvelk_note_missing_folders(\"${program_dir}\" \"${program_doc_dir}\"
			\"${program_doc_dir}/examples\" \"${CMAKE_INSTALL_DATAROOTDIR}/licenses/tarnvelk\"
			\"${CMAKE_INSTALL_MANDIR}/man1\" \"${CMAKE_INSTALL_MANDIR}/man3\"
			\"${CMAKE_INSTALL_INCLUDEDIR}/tarnvelk\" \"${tarnvelk_libdir}/pkgconfig\"
			\"${config_dir}\" \"${octave_dir}\")")
endif()

# The program, its manual page and its documentation, where it is built.
if(TARGET tarnvelk)
	include(${CMAKE_CURRENT_LIST_DIR}/install_program.cmake)
endif()

# The libraries, and the files that find them for CMake and pkg-config,
# each library as chosen (TARNVELK_SHARED_LIBRARY, TARNVELK_ARCHIVE) and in
# an export set of its own, so that the CMake package finds either one
# alone.  The shared library itself goes alone into component lib; the DLL
# goes beside the program, where Windows looks for it.  Each target names
# the headers' folder as given, absolute or under the prefix.
if(TARNVELK_ARCHIVE)
	install(TARGETS tarnvelk_oscillator_relations EXPORT tarnvelk-archive-targets
		ARCHIVE DESTINATION ${tarnvelk_libdir} COMPONENT dev
		INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
	install(EXPORT tarnvelk-archive-targets NAMESPACE tarnvelk:: DESTINATION ${config_dir}
		COMPONENT dev)
endif()
if(TARNVELK_SHARED_LIBRARY AND TARGET tarnvelk_shared)
	install(TARGETS tarnvelk_shared EXPORT tarnvelk-shared-targets
		ARCHIVE DESTINATION ${tarnvelk_libdir} COMPONENT dev
		LIBRARY DESTINATION ${tarnvelk_libdir} COMPONENT lib NAMELINK_COMPONENT dev
		RUNTIME DESTINATION ${program_dir} COMPONENT lib
		INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
	install(EXPORT tarnvelk-shared-targets NAMESPACE tarnvelk:: DESTINATION ${config_dir}
		COMPONENT dev)
	# A library put into one of the dynamic loader's folders is found once
	# ldconfig has run (cmake/install_time.cmake).
	if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
		install(CODE "include(\"${install_time}\")
			tarnvelk_after_library_install(\"${tarnvelk_libdir}\")" COMPONENT lib)
	endif()
endif()
install(FILES ${tarnvelk_headers} ${PROJECT_BINARY_DIR}/include/tarnvelk/version.h
	DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarnvelk COMPONENT dev)
if(octave_dir)
	install(TARGETS tarnvelk_rel_disp_from_abs_accel_at_frequency
		tarnvelk_abs_accel_from_rel_disp_at_frequency
		LIBRARY DESTINATION ${octave_dir} COMPONENT octave)
endif()

# The CMake package finds the libraries in their folder, as given if
# absolute, so that the package's own files may move to another prefix (as
# Nix moves them into a -dev output); else under the prefix, which it works
# out from its own place, wherever the install was put.
if(IS_ABSOLUTE "${tarnvelk_libdir}")
	set(tarnvelk_config_libdir "${tarnvelk_libdir}")
else()
	set(tarnvelk_config_libdir "\${CMAKE_CURRENT_LIST_DIR}/../..")
endif()
configure_file(cmake/tarnvelk-config.cmake.in tarnvelk-config.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(tarnvelk-config-version.cmake
	COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tarnvelk-config.cmake
	${PROJECT_BINARY_DIR}/tarnvelk-config-version.cmake
	DESTINATION ${config_dir} COMPONENT dev)

if(NOT WIN32)
	install(FILES ${PROJECT_BINARY_DIR}/tarnvelk.3
		DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT dev)
	# tarnvelk.pc names the prefix, which is known only when the files are
	# installed.
	configure_file(cmake/install_pkg_config.cmake.in install_pkg_config.cmake @ONLY)
	install(SCRIPT ${PROJECT_BINARY_DIR}/install_pkg_config.cmake COMPONENT dev)

	# The licence, once, where Arch and Fedora keep licences, in an install
	# of everything, which names no component.
	install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/licenses/tarnvelk)

	# What Debian wants in each .deb instead: the licence in its
	# machine-readable form and the changelog, under the package's own
	# documentation folder, installed only by cpack, which names the
	# components.
	install(FILES packaging/copyright packaging/changelog DESTINATION ${program_doc_dir}
		COMPONENT program EXCLUDE_FROM_ALL)
	install(FILES packaging/copyright packaging/changelog
		DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libtarnvelk1
		COMPONENT lib EXCLUDE_FROM_ALL)
	set(dev_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libtarnvelk-dev)
	install(FILES packaging/copyright packaging/changelog DESTINATION ${dev_doc_dir}
		COMPONENT dev EXCLUDE_FROM_ALL)
	install(FILES doc/examples/displacement.c DESTINATION ${dev_doc_dir}/examples
		COMPONENT dev EXCLUDE_FROM_ALL)
	# In an install of everything alone, which names no component.
	install(FILES doc/examples/displacement.c DESTINATION ${program_doc_dir}/examples)
endif()

# Packages, and the target that undoes an install, are the business of the
# project at the top: inside another project, tarnvelk's files go into that
# project's packages, and it has its own way to remove what it installs.
if(NOT PROJECT_IS_TOP_LEVEL)
	return()
endif()

if(NOT WIN32)
	# The last rule (the subdirectories', which come after it, install
	# nothing): what this install put where, and the folders it made, for
	# uninstall.
	install(CODE "tarnvelk_record_install(\"${PROJECT_BINARY_DIR}/install_record.txt\")")
	add_custom_target(uninstall
		COMMAND ${CMAKE_COMMAND} -D build_dir=${PROJECT_BINARY_DIR}
			-P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
		VERBATIM)
endif()

# The packages' components; the rules of no component, or of another, are
# for a whole install alone.  A cross build's release packages the program
# alone (packaging/release.sh).
if(NOT DEFINED CPACK_COMPONENTS_ALL)
	set(CPACK_COMPONENTS_ALL program lib dev)
endif()
if(WIN32)
	# One zip holds the program and, for other programs, tarnvelk.dll, its
	# import library and the headers.  Its files are at its top, as
	# README.txt says, for Explorer's Extract All to put into the folder the
	# user names.
	set(CPACK_GENERATOR ZIP)
	set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
	set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
	set(CPACK_ARCHIVE_PROGRAM_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
	set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
	set(CPACK_GENERATOR TGZ)
endif()
# `cpack --config CPackSourceConfig.cmake`: the source tree as
# packaging/source_tarball.sh packs it, without builds, git's files or the
# web page's node_modules (the release's source tarball is that script's).
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "^${PROJECT_SOURCE_DIR}/build/" "^${PROJECT_BINARY_DIR}/"
	"/[.]git$" "/[.]git/" "/web/node_modules/")
set(CPACK_PACKAGE_VENDOR "The tarnvelk authors")
set(CPACK_PACKAGE_CONTACT "The tarnvelk authors <tarnvelk@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of the user who packages.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
	OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian wants manual pages, changelogs and documents over 4 kB compressed
# in its packages: cpack compresses them as it makes the .debs
# (cmake/deb_compress.cmake), while other installs leave them as they are,
# for their own packaging to compress as it does.
find_program(GZIP gzip)
set(CPACK_TARNVELK_GZIP ${GZIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_compress.cmake)

find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
# Debian links its programs against the system's libraries, so that a
# security update of the C library reaches them too: a statically linked
# program goes in no .deb, and cpack says so (cmake/cpack_options.cmake).
# The preset deb builds for the .debs.
if(WIN32)
elseif(TARNVELK_STATIC)
	set(CPACK_TARNVELK_STATIC ON)
	message(STATUS "cpack makes no .deb of a statically linked program:"
		" `cmake --workflow --preset deb` makes them in build/deb")
elseif(GZIP AND DPKG_SHLIBDEPS)
	list(APPEND CPACK_GENERATOR DEB)
else()
	message(STATUS "cpack makes no .deb: it needs gzip and dpkg-shlibdeps (dpkg-dev)")
endif()
# A cross build's packages are for the machine it builds for.
find_program(DPKG_ARCHITECTURE dpkg-architecture)
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE AND DPKG_ARCHITECTURE)
	execute_process(COMMAND ${DPKG_ARCHITECTURE} -qDEB_HOST_ARCH
			-t${CMAKE_LIBRARY_ARCHITECTURE}
		OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
		OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build, whose target libraries dpkg does not know, names its
# dependencies itself (packaging/release.sh does).
if(NOT DEFINED CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
	set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tarnvelk)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "vibration calculator: oscillator displacement and acceleration
For an undamped oscillator with one degree of freedom, tarnvelk relates the
relative displacement (inch) and the absolute acceleration (G) at a natural
frequency. The direction is chosen once; then each case read from standard
input, typed at the console or from a file, prints both quantities.")
set(CPACK_DEBIAN_LIB_PACKAGE_NAME libtarnvelk1)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
# CPack would give a package with a shared library maintainer scripts
# that call ldconfig, which Debian replaced by a trigger, as soon as it
# looks at the library for dpkg-shlibdeps or for its shlibs file; so the
# package has the trigger, the shlibs file and its dependencies by hand,
# which tests/install_test.sh holds against dpkg-shlibdeps.
set(CPACK_DEBIAN_LIB_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_LIB_PACKAGE_DEPENDS "libc6 (>= 2.2.5)")
# CPack takes control files by their names.
foreach(control IN ITEMS shlibs symbols triggers)
	configure_file(packaging/libtarnvelk1.${control} debian-lib/${control} COPYONLY)
	list(APPEND CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian-lib/${control})
endforeach()
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_LIB_DESCRIPTION "oscillator displacement and acceleration (shared library)
The arithmetic of tarnvelk for other programs: the relations between the
relative displacement (inch) and the absolute acceleration (G) of an
undamped oscillator with one degree of freedom, with 1 G = 386 in/s^2.

This package holds the shared library libtarnvelk.so.1, with a C interface
that Python's ctypes, MATLAB, spreadsheets and LabVIEW can call, and a C++
interface in namespace tarnvelk.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtarnvelk-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libtarnvelk1 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "oscillator displacement and acceleration (development files)
The arithmetic of tarnvelk for other programs: the relations between the
relative displacement (inch) and the absolute acceleration (G) of an
undamped oscillator with one degree of freedom, for C and C++.

This package holds the headers tarnvelk/tarnvelk.h (C) and
tarnvelk/oscillator_relations.h (C++), the link to the shared library, the
position-independent static library libtarnvelk.a, a CMake package
(find_package(tarnvelk CONFIG) gives the targets tarnvelk::tarnvelk, shared,
and tarnvelk::oscillator_relations, static), the pkg-config file
tarnvelk.pc, the manual page tarnvelk(3) and an example.")
include(CPack)
