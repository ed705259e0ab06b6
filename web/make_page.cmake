# SPDX-License-Identifier: MIT
# Writes tarnvelk.html: the shell with the page's script, bundled, in place
# of the line that marks its place, and without indentation, which the page
# has no use for: cmake -DSHELL=... -DSCRIPT=... -DOUT=... -P make_page.cmake
file(READ "${SHELL}" page)
file(READ "${SCRIPT}" script)
string(REGEX REPLACE "\n[\t ]+" "\n" page "${page}")
string(FIND "${page}" "<!-- The page's script. -->" at)
if(at LESS 0)
	message(FATAL_ERROR "${SHELL} has no line that marks the place of the script")
endif()
string(FIND "${script}" "</script" closing)
if(NOT closing LESS 0)
	message(FATAL_ERROR "${SCRIPT} holds \"</script\", which would end it in the page")
endif()
string(REPLACE "<!-- The page's script. -->" "<script type=\"module\">\n${script}</script>" page "${page}")
file(WRITE "${OUT}" "${page}")
