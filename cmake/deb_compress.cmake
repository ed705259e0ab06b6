# SPDX-License-Identifier: MIT
# Run by cpack once the packages' files are in place, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): in the .debs, the manual pages, the
# changelogs and the documents over 4 kB are compressed as Debian's policy
# and dh_compress have them: gzip -9, without the file's name or time, so
# that the same text gives the same bytes; not the copyright file, nor
# pictures.  Other packages keep the files as installed.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
	return()
endif()
if(NOT CPACK_TARNVELK_GZIP)
	message(FATAL_ERROR "The .debs' manual pages and documents need gzip")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS files)
	get_filename_component(name "${file}" NAME)
	if(IS_SYMLINK "${file}" OR name MATCHES "[.]gz$")
		continue()
	endif()
	file(SIZE "${file}" size)
	if(file MATCHES "/share/man/[^/]+/[^/]+[.][0-9][a-z]*$")
	elseif(file MATCHES "/share/doc/[^/]+/"
			AND (name MATCHES "^changelog" OR size GREATER 4096)
			AND NOT name STREQUAL "copyright" AND NOT name MATCHES "[.](svg|png|html?|css)$")
	else()
		continue()
	endif()
	execute_process(COMMAND "${CPACK_TARNVELK_GZIP}" -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
