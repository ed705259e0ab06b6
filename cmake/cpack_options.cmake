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
