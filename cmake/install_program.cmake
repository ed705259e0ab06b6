# SPDX-License-Identifier: MIT
# The program's share of install.cmake (component program): the program,
# its manual page and its documentation.
install(TARGETS tarnvelk RUNTIME DESTINATION ${program_dir} COMPONENT program)

if(WIN32)
	# Windows users get a README of their own, with the line ends Notepad
	# shows, which names each file of the zip.  The release puts the web
	# page into the zip too.
	set(TARNVELK_WEB_PAGE "" CACHE FILEPATH
		"The web page (tarnvelk.html of the preset wasm) to put into the Windows zip")
	file(READ packaging/windows/README.txt.in readme)
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
		packaging/windows/README.txt.in)
	string(REGEX REPLACE "^[^\n]*SPDX-License-Identifier[^\n]*\n" "" readme "${readme}")
	if(TARNVELK_WEB_PAGE)
		install(FILES ${TARNVELK_WEB_PAGE} DESTINATION . COMPONENT program)
	else()
		# Without the page, README.txt names no page: its entry goes, with
		# the lines that go on with it.
		string(REGEX REPLACE "\n  tarnvelk\\.html [^\n]*(\n   [^\n]*)*" "" readme "${readme}")
	endif()
	# The name of the CMake file that install(EXPORT) writes for this
	# build type.
	string(TOLOWER "${CMAKE_BUILD_TYPE}" export_config)
	if(NOT export_config)
		set(export_config noconfig)
	endif()
	file(CONFIGURE OUTPUT README.txt CONTENT "${readme}" @ONLY NEWLINE_STYLE CRLF)
	install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT program)

	# Windows has no man: the manual goes as a web page with a stylesheet,
	# told in a Command Prompt's terms, with the licence.
	install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT program)
	find_program(MANDOC mandoc)
	find_program(SED sed)
	if(MANDOC AND SED)
		set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
		add_custom_command(OUTPUT manual.html
			COMMAND ${SED} -f ${windows_dir}/manual.sed ${PROJECT_BINARY_DIR}/tarnvelk.1
				| ${MANDOC} -Thtml -Ostyle=manual.css > manual.html
			DEPENDS ${PROJECT_BINARY_DIR}/tarnvelk.1 ${windows_dir}/manual.sed VERBATIM)
		add_custom_target(tarnvelk_manual_html ALL DEPENDS manual.html)
		install(FILES ${PROJECT_BINARY_DIR}/manual.html ${windows_dir}/manual.css
			DESTINATION . COMPONENT program)
	else()
		message(STATUS "The Windows package has no manual: making it needs mandoc and sed")
	endif()
	return()
endif()

# What the README links to in doc/ is installed beside it where a user of
# the program or the library reads it: the library, performance and
# reliability pages.  Those about building (the .debs, the cross builds,
# the web page, a release) stay in the source tree, and the installed
# README names them there instead of linking to what is not installed.
set(installed_pages library performance reliability)
set(readme_pages "")
foreach(page IN LISTS installed_pages)
	list(APPEND readme_pages ${PROJECT_SOURCE_DIR}/doc/${page}.md)
endforeach()
string(REPLACE ";" "," pages "${installed_pages}")
add_custom_command(OUTPUT README.md
	COMMAND ${CMAKE_COMMAND} -D "readme=${PROJECT_SOURCE_DIR}/README.md"
		-D "out=${PROJECT_BINARY_DIR}/README.md" -D "pages=${pages}"
		-P ${PROJECT_SOURCE_DIR}/cmake/installed_readme.cmake
	DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/installed_readme.cmake
	VERBATIM)
add_custom_target(tarnvelk_installed_readme ALL DEPENDS README.md)

install(FILES ${PROJECT_BINARY_DIR}/README.md DESTINATION ${program_doc_dir} COMPONENT program)
# The pages and the charts the README shows, beside it (its links name
# them in doc/, as in the source tree); the web page's screenshot is of no
# use without the page.
install(FILES ${readme_pages} doc/acceleration_chart.svg doc/displacement_chart.svg
	DESTINATION ${program_doc_dir} COMPONENT program)
install(FILES ${PROJECT_BINARY_DIR}/tarnvelk.1
	DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
