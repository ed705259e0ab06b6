# SPDX-License-Identifier: MIT
# find_package(tarnvelk [COMPONENTS tarnvelk oscillator_relations]): the
# targets tarnvelk::tarnvelk (the shared library) and
# tarnvelk::oscillator_relations (the static library libtarnvelk.a), each
# where it is installed.  A build may install either alone, and packagers
# often leave the archive out (Arch removes it, Fedora moves it to a
# package of its own); a component asked for that is not installed makes
# the package not found, and says so.
set(_tarnvelk_libdir "${CMAKE_CURRENT_LIST_DIR}/../..")
set(_tarnvelk_targets "")
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/tarnvelk-shared-targets.cmake")
	include("${CMAKE_CURRENT_LIST_DIR}/tarnvelk-shared-targets.cmake")
	list(APPEND _tarnvelk_targets tarnvelk)
endif()
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/tarnvelk-archive-targets.cmake"
		AND (EXISTS "${_tarnvelk_libdir}/libtarnvelk.a" OR EXISTS "${_tarnvelk_libdir}/tarnvelk.lib"))
	include("${CMAKE_CURRENT_LIST_DIR}/tarnvelk-archive-targets.cmake")
	list(APPEND _tarnvelk_targets oscillator_relations)
endif()

set(_tarnvelk_names ${_tarnvelk_targets})
list(TRANSFORM _tarnvelk_names PREPEND tarnvelk::)
list(JOIN _tarnvelk_names ", " _tarnvelk_names)
foreach(_tarnvelk_component IN LISTS tarnvelk_FIND_COMPONENTS)
	if(_tarnvelk_component IN_LIST _tarnvelk_targets)
		set(tarnvelk_${_tarnvelk_component}_FOUND TRUE)
	else()
		set(tarnvelk_${_tarnvelk_component}_FOUND FALSE)
		if(tarnvelk_FIND_REQUIRED_${_tarnvelk_component})
			set(tarnvelk_FOUND FALSE)
			string(APPEND tarnvelk_NOT_FOUND_MESSAGE
				"tarnvelk::${_tarnvelk_component} is not installed here"
				" (installed: ${_tarnvelk_names}). ")
		endif()
	endif()
endforeach()
if(NOT _tarnvelk_targets)
	set(tarnvelk_FOUND FALSE)
	set(tarnvelk_NOT_FOUND_MESSAGE "neither library of tarnvelk is installed here")
endif()
unset(_tarnvelk_component)
unset(_tarnvelk_targets)
unset(_tarnvelk_names)
unset(_tarnvelk_libdir)
