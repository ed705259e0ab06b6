#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the native tests on a build with gcov's counters and reports which
# lines and branches of src/ they ran, in build/coverage/coverage.txt and
# coverage.html; fails unless every one ran.  Counters left by an earlier
# run are cleared first, so that they cannot stand in for this one's.
set -eu
cd "$(dirname "$0")/.."
if [ -d build/coverage ]; then
	find build/coverage -name '*.gcda' -delete
fi
cmake --workflow --preset coverage
# The branches left out are those a compiler adds for exceptions that only
# a failed allocation throws, and those on lines with no code; CMake's own
# probe of the compiler is no part of the program.
gcovr --root . --object-directory build/coverage --filter 'src/' \
	--exclude-directories 'build/coverage/CMakeFiles/[0-9.]+' \
	--exclude-unreachable-branches --exclude-throw-branches \
	--txt build/coverage/coverage.txt --html-details build/coverage/coverage.html \
	--json-summary build/coverage/summary.json
python3 - build/coverage/summary.json <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
print("ci: src/ covered: lines %d of %d, branches %d of %d" % (
    s["line_covered"], s["line_total"], s["branch_covered"], s["branch_total"]))
sys.exit(0 if (s["line_covered"], s["branch_covered"]) == (s["line_total"], s["branch_total"]) else 1)
PY
