# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place, and the packages CPack makes of it.

# Installing and packaging take what is built; they never rebuild, so the
# tests that install cannot relink a program that other tests are running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

configure_file(doc/tarnvelk.1.in tarnvelk.1 @ONLY)

install(TARGETS tarnvelk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/tarnvelk.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY doc/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc FILES_MATCHING PATTERN "*.svg")

install(TARGETS oscillator_relations EXPORT tarnvelk-targets
	ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
	FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tarnvelk)
install(EXPORT tarnvelk-targets NAMESPACE tarnvelk:: DESTINATION ${config_dir})
include(CMakePackageConfigHelpers)
write_basic_package_version_file(tarnvelk-config-version.cmake
	COMPATIBILITY SameMajorVersion)
install(FILES cmake/tarnvelk-config.cmake
	${PROJECT_BINARY_DIR}/tarnvelk-config-version.cmake
	DESTINATION ${config_dir})

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_VENDOR "The tarnvelk authors")
set(CPACK_PACKAGE_CONTACT "The tarnvelk authors <tarnvelk@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION " A console calculator for vibration engineers: for an undamped oscillator
 with one degree of freedom it relates the relative displacement (inch) and
 the absolute acceleration (G) at a natural frequency, case after case.
 Includes the arithmetic as a static C++ library with a CMake package.")
include(CPack)
