# SPDX-License-Identifier: MIT
# TARNVELK_DEBIAN_FLAGS: a build as Debian builds its packages, whether by
# the preset deb or by packaging/release.sh: Debian's compiler and linker
# flags with every hardening feature (dpkg-buildflags with hardening=+all,
# for the machine built for), the debugging information kept by build ID
# in debug/ of the build folder before cpack strips the programs
# (cmake/keep_debug.cmake), the build paths mapped away, and the
# packages' time stamps from the latest entry of packaging/changelog, as
# dpkg-buildpackage takes them, unless SOURCE_DATE_EPOCH is set.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(NOT DPKG_BUILDFLAGS OR NOT DPKG_PARSECHANGELOG)
	message(FATAL_ERROR "TARNVELK_DEBIAN_FLAGS needs dpkg-buildflags and"
		" dpkg-parsechangelog: install the Debian package dpkg-dev")
endif()
set(tarnvelk_deb_env DEB_BUILD_MAINT_OPTIONS=hardening=+all)
find_program(DPKG_ARCHITECTURE dpkg-architecture)
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE AND DPKG_ARCHITECTURE)
	execute_process(COMMAND ${DPKG_ARCHITECTURE} -qDEB_HOST_ARCH -t${CMAKE_LIBRARY_ARCHITECTURE}
		OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
	list(APPEND tarnvelk_deb_env DEB_HOST_ARCH=${arch})
endif()
foreach(flags IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
	execute_process(COMMAND ${CMAKE_COMMAND} -E env ${tarnvelk_deb_env}
			${DPKG_BUILDFLAGS} --get ${flags}
		WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
		OUTPUT_VARIABLE deb_${flags} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
		COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${deb_CPPFLAGS} ${deb_CXXFLAGS}")
# Each map an argument of its own, which a path with a space in it cannot
# be in CMAKE_CXX_FLAGS, a command line's text.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
	"-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${deb_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${deb_LDFLAGS}")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " ${deb_LDFLAGS}")
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${PROJECT_SOURCE_DIR}/packaging/changelog
		-STimestamp
	OUTPUT_VARIABLE CPACK_TARNVELK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
	COMMAND_ERROR_IS_FATAL ANY)
# usage: tarnvelk_keep_debug(TARGET...)
function(tarnvelk_keep_debug)
	foreach(target IN LISTS ARGN)
		add_custom_command(TARGET ${target} POST_BUILD
			COMMAND ${CMAKE_COMMAND} -D file=$<TARGET_FILE:${target}>
				-D out=${PROJECT_BINARY_DIR}/debug -D objcopy=${CMAKE_OBJCOPY}
				-D readelf=${CMAKE_READELF} -P ${PROJECT_SOURCE_DIR}/cmake/keep_debug.cmake
			VERBATIM)
	endforeach()
endfunction()
