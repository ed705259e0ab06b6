# SPDX-License-Identifier: MIT
# What runs while `cmake --install` installs, and while the target
# uninstall (cmake/uninstall.cmake) removes what it installed.  An install
# script sets no policies; these functions keep the ones they are written
# for.
cmake_policy(VERSION 3.25)

# What an uninstall removes is recorded at the end of the install, in
# install_record.txt of the build tree: the files, each once, where they
# went (the manifest names them without DESTDIR, and cpack writes its own
# over it), and the folders the install made, so that an uninstall removes
# these and none that were there before; an install makes them without a
# word, so those it is about to make are noted before the first file goes
# in.  Only a whole install by `cmake --install` or `make install` keeps a
# record: not an install of one component, nor cpack's, which runs the
# rules without a script.
function(tarnvelk_install_is_recorded result)
	if(NOT CMAKE_INSTALL_COMPONENT AND DEFINED CMAKE_SCRIPT_MODE_FILE)
		set(${result} ON PARENT_SCOPE)
	else()
		set(${result} OFF PARENT_SCOPE)
	endif()
endfunction()

# The prefix as the install writes to it, under DESTDIR if set.
function(tarnvelk_install_root result)
	cmake_path(SET root NORMALIZE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
	string(REGEX REPLACE "(.)/$" "\\1" root "${root}")
	set(${result} "${root}" PARENT_SCOPE)
endfunction()

# usage: tarnvelk_note_missing_folders(FOLDER...), each relative to the
# prefix or absolute (under DESTDIR, if set), or empty for none.  Sets tarnvelk_missing_folders to those that do not
# exist yet, with every missing folder above them.
function(tarnvelk_note_missing_folders)
	set(missing "")
	tarnvelk_install_is_recorded(recorded)
	tarnvelk_install_root(root)
	foreach(folder IN LISTS ARGN)
		if(NOT recorded)
			break()
		elseif(folder STREQUAL "")
			continue()
		elseif(IS_ABSOLUTE "${folder}")
			set(folder "$ENV{DESTDIR}${folder}")
		else()
			set(folder "${root}/${folder}")
		endif()
		cmake_path(SET folder NORMALIZE "${folder}")
		while(NOT EXISTS "${folder}" AND NOT folder IN_LIST missing)
			list(APPEND missing "${folder}")
			cmake_path(GET folder PARENT_PATH folder)
		endwhile()
	endforeach()
	set(tarnvelk_missing_folders "${missing}" PARENT_SCOPE)
endfunction()

# usage: tarnvelk_read_install_record(RECORD): sets tarnvelk_installed_files
# and tarnvelk_made_folders from RECORD, empty if there is none.
function(tarnvelk_read_install_record record)
	set(files "")
	set(folders "")
	if(EXISTS "${record}")
		file(STRINGS "${record}" lines)
	endif()
	foreach(line IN LISTS lines)
		if(line MATCHES "^FILE (.+)$")
			list(APPEND files "${CMAKE_MATCH_1}")
		elseif(line MATCHES "^FOLDER (.+)$")
			list(APPEND folders "${CMAKE_MATCH_1}")
		endif()
	endforeach()
	set(tarnvelk_installed_files "${files}" PARENT_SCOPE)
	set(tarnvelk_made_folders "${folders}" PARENT_SCOPE)
endfunction()

# usage: tarnvelk_record_install(RECORD), the install's last rule.
# Writes to RECORD the files installed so far, the folders noted missing
# that the install has made, and those that an earlier install into the
# same place made, which this one found there.
function(tarnvelk_record_install record)
	tarnvelk_install_is_recorded(recorded)
	if(NOT recorded)
		return()
	endif()
	tarnvelk_install_root(root)
	tarnvelk_read_install_record("${record}")
	set(made "")
	foreach(folder IN LISTS tarnvelk_missing_folders)
		if(IS_DIRECTORY "${folder}")
			list(APPEND made "${folder}")
		endif()
	endforeach()
	foreach(folder IN LISTS tarnvelk_made_folders)
		cmake_path(IS_PREFIX root "${folder}" below_root)
		cmake_path(IS_PREFIX folder "${root}" above_root)
		if(IS_DIRECTORY "${folder}" AND (below_root OR above_root))
			list(APPEND made "${folder}")
		endif()
	endforeach()
	list(REMOVE_DUPLICATES made)
	list(SORT made)
	set(files "${CMAKE_INSTALL_MANIFEST_FILES}")
	list(REMOVE_DUPLICATES files)
	set(text "")
	foreach(file IN LISTS files)
		string(APPEND text "FILE $ENV{DESTDIR}${file}\n")
	endforeach()
	foreach(folder IN LISTS made)
		string(APPEND text "FOLDER ${folder}\n")
	endforeach()
	file(WRITE "${record}" "${text}")
endfunction()

# The dynamic loader finds a library in its own folders through the cache
# that ldconfig writes, not by looking: a library put there is found, and
# one taken away forgotten, only once ldconfig has run.  Debian's packages
# run it through a trigger.  An install from source runs it where that is
# right: when the library goes into a folder that ldconfig reads, in the
# running system (no DESTDIR), as root; anyone else it tells to.

function(tarnvelk_ldconfig purpose)
	find_program(ldconfig ldconfig PATHS /sbin /usr/sbin NO_CACHE)
	execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
	if(NOT uid STREQUAL "0")
		message(STATUS "Run ldconfig as root, ${purpose}")
		return()
	endif()
	message(STATUS "Running ldconfig, ${purpose}")
	execute_process(COMMAND "${ldconfig}" RESULT_VARIABLE status)
	if(NOT status EQUAL 0)
		message(FATAL_ERROR "ldconfig failed (${status})")
	endif()
endfunction()

# usage: tarnvelk_after_library_install(LIBDIR), LIBDIR relative to the
# prefix or absolute.
function(tarnvelk_after_library_install libdir)
	find_program(ldconfig ldconfig PATHS /sbin /usr/sbin NO_CACHE)
	if(NOT "$ENV{DESTDIR}" STREQUAL "" OR NOT ldconfig)
		return()
	endif()
	if(NOT IS_ABSOLUTE "${libdir}")
		set(libdir "${CMAKE_INSTALL_PREFIX}/${libdir}")
	endif()
	file(REAL_PATH "${libdir}" libdir)
	# The folders ldconfig reads, each on a line of its own from the first
	# column, followed by a colon and then by the libraries in it, indented.
	execute_process(COMMAND "${ldconfig}" -v -N -X OUTPUT_VARIABLE listing ERROR_QUIET)
	string(REGEX MATCHALL "(^|\n)/[^:\n]*" folders "${listing}")
	foreach(folder IN LISTS folders)
		string(STRIP "${folder}" folder)
		file(REAL_PATH "${folder}" folder)
		if(folder STREQUAL libdir)
			tarnvelk_ldconfig("so that programs find libtarnvelk.so.1 in ${libdir}")
			return()
		endif()
	endforeach()
endfunction()

# usage: tarnvelk_after_library_removal(FILE...)
# Runs ldconfig if its cache names one of the removed files at a place
# where nothing is any more.
function(tarnvelk_after_library_removal)
	find_program(ldconfig ldconfig PATHS /sbin /usr/sbin NO_CACHE)
	if(NOT ldconfig)
		return()
	endif()
	set(names "")
	foreach(file IN LISTS ARGN)
		get_filename_component(name "${file}" NAME)
		list(APPEND names "${name}")
	endforeach()
	# "	libtarnvelk.so.1 (libc6,x86-64) => /usr/local/lib/.../libtarnvelk.so.1"
	execute_process(COMMAND "${ldconfig}" -p OUTPUT_VARIABLE cache ERROR_QUIET)
	string(REGEX MATCHALL "[^\n]+ => [^\n]+" entries "${cache}")
	foreach(entry IN LISTS entries)
		string(REGEX REPLACE "^[ \t]*([^ \t]+) .* => (.+)$" "\\1;\\2" entry "${entry}")
		list(GET entry 0 name)
		list(GET entry 1 path)
		if(name IN_LIST names AND NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
			tarnvelk_ldconfig("so that the dynamic loader forgets ${path}")
			return()
		endif()
	endforeach()
endfunction()
