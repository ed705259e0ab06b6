# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place, and the packages CPack makes of it:
# the .deb tarnvelk (component program), the .deb libtarnvelk-dev
# (component dev), and one tarball of both.
#
# `make install` and cpack bring the build up to date first, as users
# expect; tests/CMakeLists.txt keeps its packaging test from relinking a
# program that another test is running.

configure_file(doc/tarnvelk.1.in tarnvelk.1 @ONLY)

# Debian keeps libraries, and the files that tell compilers where they are,
# in a directory per architecture: lintian insists on it for the .deb, and
# pkg-config and CMake search there under /usr and /usr/local alike.  A
# libdir other than plain lib, chosen when configuring, is kept.
set(tarnvelk_libdir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
	set(tarnvelk_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()

# A Windows user unzips the program into a folder of its own and finds
# everything there, side by side.
if(WIN32)
	set(program_dir .)
	set(program_doc_dir .)
else()
	set(program_dir ${CMAKE_INSTALL_BINDIR})
	set(program_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()

# The program, its manual page and its documentation.
find_program(GZIP gzip)
install(TARGETS tarnvelk RUNTIME DESTINATION ${program_dir} COMPONENT program)
if(WIN32)
	# Windows users get a README of their own, with the line ends Notepad
	# shows.
	file(READ packaging/windows/README.txt.in readme)
	string(REGEX REPLACE "^[^\n]*SPDX-License-Identifier[^\n]*\n" "" readme "${readme}")
	file(CONFIGURE OUTPUT README.txt CONTENT "${readme}" @ONLY NEWLINE_STYLE CRLF)
	install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT program)
elseif(NOT GZIP)
	install(FILES README.md DESTINATION ${program_doc_dir} COMPONENT program)
endif()
if(NOT WIN32)
	# The README shows the charts from doc/, so they keep that place beside it.
	install(DIRECTORY doc/ DESTINATION ${program_doc_dir}/doc COMPONENT program
		FILES_MATCHING PATTERN "*.svg" PATTERN "*.png")
endif()

find_program(MANDOC mandoc)
if(WIN32)
	# Windows has no man: the manual goes as a web page with a stylesheet,
	# told in a Command Prompt's terms, with the licence.
	install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT program)
	find_program(SED sed)
	if(MANDOC AND SED)
		set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
		add_custom_command(OUTPUT manual.html
			COMMAND ${SED} -f ${windows_dir}/manual.sed ${PROJECT_BINARY_DIR}/tarnvelk.1
				| ${MANDOC} -Thtml -Ostyle=manual.css > manual.html
			DEPENDS ${PROJECT_BINARY_DIR}/tarnvelk.1 ${windows_dir}/manual.sed VERBATIM)
		add_custom_target(manual_html ALL DEPENDS manual.html)
		install(FILES ${PROJECT_BINARY_DIR}/manual.html ${windows_dir}/manual.css
			DESTINATION . COMPONENT program)
	else()
		message(STATUS "The Windows package has no manual: making it needs mandoc and sed")
	endif()
elseif(GZIP)
	# Compressed as Debian requires of manual pages and of documents over
	# 4 kB: best compression, and no file name or time stamp, so that two
	# builds of the same text give the same bytes.
	foreach(file IN ITEMS ${PROJECT_BINARY_DIR}/tarnvelk.1
			${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/README.md)
		get_filename_component(name ${file} NAME)
		add_custom_command(OUTPUT ${name}.gz
			COMMAND ${GZIP} -9n -c ${file} > ${name}.gz
			DEPENDS ${file} VERBATIM)
	endforeach()
	add_custom_target(compressed_docs ALL DEPENDS tarnvelk.1.gz changelog.gz README.md.gz)
	install(FILES ${PROJECT_BINARY_DIR}/README.md.gz DESTINATION ${program_doc_dir}
		COMPONENT program)
	install(FILES ${PROJECT_BINARY_DIR}/tarnvelk.1.gz
		DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
else()
	install(FILES ${PROJECT_BINARY_DIR}/tarnvelk.1
		DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endif()

# The library, its header, and the files that find it for CMake and
# pkg-config.
install(TARGETS oscillator_relations EXPORT tarnvelk-targets
	ARCHIVE DESTINATION ${tarnvelk_libdir} COMPONENT dev
	FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
set(config_dir ${tarnvelk_libdir}/cmake/tarnvelk)
install(EXPORT tarnvelk-targets NAMESPACE tarnvelk:: DESTINATION ${config_dir}
	COMPONENT dev)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(tarnvelk-config-version.cmake
	COMPATIBILITY SameMajorVersion)
install(FILES cmake/tarnvelk-config.cmake
	${PROJECT_BINARY_DIR}/tarnvelk-config-version.cmake
	DESTINATION ${config_dir} COMPONENT dev)

if(NOT WIN32)
	file(RELATIVE_PATH pc_dir_to_prefix /${tarnvelk_libdir}/pkgconfig /)
	string(REGEX REPLACE "/$" "" pc_dir_to_prefix ${pc_dir_to_prefix})
	configure_file(packaging/tarnvelk.pc.in tarnvelk.pc @ONLY)
	install(FILES ${PROJECT_BINARY_DIR}/tarnvelk.pc
		DESTINATION ${tarnvelk_libdir}/pkgconfig COMPONENT dev)

	# What Debian wants in every package besides: the licence in its
	# machine-readable form and the changelog, each under the package's
	# own documentation directory.
	function(install_debian_docs component package)
		set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
		install(FILES packaging/copyright DESTINATION ${docdir} COMPONENT ${component})
		if(GZIP)
			install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${docdir}
				COMPONENT ${component})
		endif()
	endfunction()
	install_debian_docs(program tarnvelk)
	install_debian_docs(dev libtarnvelk-dev)
endif()

if(WIN32)
	# The zip is for people who run the program: the library stays out.
	set(CPACK_GENERATOR ZIP)
	set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
	set(CPACK_COMPONENTS_ALL program)
	set(CPACK_ARCHIVE_PROGRAM_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
	set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
	set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_VENDOR "The tarnvelk authors")
set(CPACK_PACKAGE_CONTACT "The tarnvelk authors <tarnvelk@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of the user who packages.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
	OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
# Debian links its programs against the system's libraries, so that a
# security update of the C library reaches them too: a statically linked
# program goes in no .deb.
if(WIN32)
elseif(TARNVELK_STATIC)
	message(STATUS "cpack makes no .deb of a statically linked program: configure"
		" with -DTARNVELK_STATIC=OFF (packaging/release.sh does)")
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
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtarnvelk-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "oscillator displacement and acceleration (static C++ library)
The arithmetic of tarnvelk for other programs: the relations between the
relative displacement (inch) and the absolute acceleration (G) of an
undamped oscillator with one degree of freedom, in namespace tarnvelk.

This package holds the header tarnvelk/oscillator_relations.h, the static
library libtarnvelk.a, a CMake package (find_package(tarnvelk CONFIG) gives
the target tarnvelk::oscillator_relations) and the pkg-config file
tarnvelk.pc.")
include(CPack)
