# SPDX-License-Identifier: MIT
# usage: cmake -D file=ELF -D out=DIR -D objcopy=OBJCOPY -D readelf=READELF
#   -P keep_debug.cmake, with the binary tools of the machine built for
# Copies ELF's debugging information to DIR/.build-id/NN/REST.debug, where
# gdb looks for it by the build ID (with debug-file-directory DIR, or DIR
# unpacked as /usr/lib/debug), before packaging strips it from ELF.
execute_process(COMMAND "${readelf}" -n "${file}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
	message(FATAL_ERROR "${file} has no build ID")
endif()
set(debug "${out}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
get_filename_component(dir "${debug}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND "${objcopy}" --only-keep-debug --compress-debug-sections "${file}" "${debug}"
	COMMAND_ERROR_IS_FATAL ANY)
