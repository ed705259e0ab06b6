# SPDX-License-Identifier: MIT
# The README as installed: a link to a page of doc/ that is not installed
# beside it becomes the page's name in the source tree, so that what the
# installed README links to is there.
# usage: cmake -D readme=README.md -D out=OUT -D pages=NAME,NAME... -P installed_readme.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${readme}" text)
string(REPLACE "," ";" pages "${pages}")
# Brackets in a list's items would join them, so the links are matched
# without theirs.
string(REGEX MATCHALL "\\(doc/[^)/]*\\.md\\)" links "${text}")
foreach(link IN LISTS links)
	string(REGEX REPLACE "^\\(doc/(.*)\\.md\\)$" "\\1" page "${link}")
	if(NOT page IN_LIST pages)
		string(REGEX REPLACE "\\[([^]]*)\\]\\(doc/${page}\\.md\\)"
			"\\1 (`doc/${page}.md` in the source tree)" text "${text}")
	endif()
endforeach()
file(WRITE "${out}" "${text}")
