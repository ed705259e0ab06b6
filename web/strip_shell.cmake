# SPDX-License-Identifier: MIT
# Writes the page's shell without the lines that are only comments and
# without indentation, which the page has no use for: cmake -DIN=... -DOUT=...
# The comments stay in the source, for its readers.
file(READ "${IN}" text)
string(REGEX REPLACE "\n[\t ]*//[^\n]*" "" text "${text}")
string(REGEX REPLACE "\n[\t ]+" "\n" text "${text}")
file(WRITE "${OUT}" "${text}")
