# SPDX-License-Identifier: MIT
# Removes what the last whole install from a build tree put in place, as
# its record says (cmake/install_time.cmake): every file, then each folder
# that install made once it is empty, and last the dynamic loader's memory
# of the shared library.
# With nothing installed, before any install or a second time, it says so
# and removes nothing.  What it cannot remove, such as an install of
# root's by anyone else, stops it, with the record kept for another try.
# usage: cmake -D build_dir=BUILD_DIR -P uninstall.cmake   (target uninstall)
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/install_time.cmake)

set(record ${build_dir}/install_record.txt)
tarnvelk_read_install_record(${record})
if(NOT EXISTS ${record})
	message(STATUS "Nothing to uninstall: nothing is installed from ${build_dir}"
		" (it has no install_record.txt)")
	return()
endif()

# file(REMOVE) says nothing when it fails.
function(cannot_remove path)
	message(FATAL_ERROR "Cannot remove ${path} (what root installed, root"
		" removes); nothing more is removed, and the record of the install"
		" stays in ${build_dir}")
endfunction()

set(files "${tarnvelk_installed_files}")
set(removed 0)
foreach(file IN LISTS files)
	if(NOT IS_SYMLINK "${file}" AND NOT EXISTS "${file}")
		message(STATUS "Not there: ${file}")
		continue()
	endif()
	message(STATUS "Removing: ${file}")
	file(REMOVE "${file}")
	if(IS_SYMLINK "${file}" OR EXISTS "${file}")
		cannot_remove("${file}")
	endif()
	math(EXPR removed "${removed} + 1")
endforeach()

# Deepest first, and only the folders above a file of this install: the
# record may still name folders of an install elsewhere.
set(folders "${tarnvelk_made_folders}")
list(SORT folders ORDER DESCENDING)
set(removed_folders 0)
foreach(folder IN LISTS folders)
	set(above_a_file OFF)
	foreach(file IN LISTS files)
		cmake_path(IS_PREFIX folder "${file}" above_a_file)
		if(above_a_file)
			break()
		endif()
	endforeach()
	if(NOT above_a_file OR NOT IS_DIRECTORY "${folder}")
		continue()
	endif()
	# The pattern takes names that start with a dot too.
	file(GLOB left LIST_DIRECTORIES true "${folder}/*")
	if(left)
		message(STATUS "Keeping the folder ${folder}: it holds other files")
		continue()
	endif()
	message(STATUS "Removing the folder: ${folder}")
	file(REMOVE_RECURSE "${folder}")
	if(IS_DIRECTORY "${folder}")
		cannot_remove("${folder}")
	endif()
	math(EXPR removed_folders "${removed_folders} + 1")
endforeach()

tarnvelk_after_library_removal(${files})
file(REMOVE ${record})
message(STATUS "Uninstalled: ${removed} files and ${removed_folders} folders removed")
