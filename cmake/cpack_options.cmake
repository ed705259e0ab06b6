# SPDX-License-Identifier: MIT
# The .deb installs under /usr; an archive unpacks to a tree of its own.
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
	set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
# Each .deb's description starts with a synopsis of its own, in front of
# which CPack would otherwise put the project's.
if(CPACK_GENERATOR STREQUAL "DEB")
	set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
endif()
# A statically linked program goes in no .deb (cmake/install.cmake).
if(CPACK_TARNVELK_STATIC)
	set(no_deb "this build's program is linked statically, and Debian links"
		" programs against the system's libraries: `cmake --workflow --preset deb`"
		" makes the .debs, in build/deb")
	string(CONCAT no_deb ${no_deb})
	if(CPACK_GENERATOR STREQUAL "DEB")
		message(FATAL_ERROR "No .deb: ${no_deb}")
	endif()
	message(STATUS "${CPACK_GENERATOR} only, no .deb: ${no_deb}")
endif()
# Time stamps as of the changelog's latest entry, for a build with Debian's
# flags that names none (cmake/debian_flags.cmake).
if(CPACK_TARNVELK_SOURCE_DATE_EPOCH AND "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
	set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TARNVELK_SOURCE_DATE_EPOCH}")
endif()
