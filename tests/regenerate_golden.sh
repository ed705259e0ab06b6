#!/bin/sh
# SPDX-License-Identifier: MIT
# Regenerates every file of expected output from the program as it now
# stands, after a change of its texts or its format that was meant:
#   tests/transcripts/*.out  each transcript's output for its .in;
#   tests/batch_digests.txt  the digests of the random batches' output;
#   web/test/digests.txt     the digests of what a console shows for the
#                            page's batches (node; about 4 minutes);
#   README.md's session      as a terminal shows it (doc_examples.py);
#   the manual's batch       the lines its example keeps.
# It builds the default preset's program first and runs the unit tests,
# and refuses to go on if they fail or if tracked files are changed, so
# that what it rewrites is all that git diff then shows: commit the change
# to the program first, then read the diff this prints, and commit it
# apart.  Expected output in other hands (the manual's session, which
# leaves lines out, and the tests' expected lines) it leaves alone; their
# tests name them.
# usage: sh tests/regenerate_golden.sh
set -eu
cd "$(dirname "$0")/.."
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
	echo "regenerate_golden.sh: the tree has changes; commit them first, so that the"
	echo "diff shown afterwards is only what was regenerated:"
	git status --short --untracked-files=no
	exit 1
fi
cmake --preset default >/dev/null
cmake --build --preset default --parallel 2
if ! build/default/tests/tarnvelk_unit_tests --gtest_brief=1; then
	echo "regenerate_golden.sh: the unit tests fail; no golden file was touched"
	exit 1
fi
program=build/default/tarnvelk

for input in tests/transcripts/*.in; do
	status=0
	"$program" <"$input" >"${input%.in}.out" || status=$?
	if [ "$status" -ne 1 ]; then
		echo "regenerate_golden.sh: $input ended with status $status, not 1"
		exit 1
	fi
done

# Keeps a digest file's comment and puts the new lines under it.
replace_digests() {
	file=$1
	shift
	{
		grep '^#' "$file"
		"$@"
	} >"$file.new"
	mv "$file.new" "$file"
}
batch_digests() {
	for direction in 1 2; do
		digest=$(python3 tests/make_batch.py "$direction" 20000 "$direction" |
			{ "$program" || true; } | sha256sum | cut -d ' ' -f 1)
		echo "$direction $digest"
	done
}
replace_digests tests/batch_digests.txt batch_digests
replace_digests web/test/digests.txt node web/test/console_transcript.mjs "$program"

python3 - "$program" <<'PY'
import re, subprocess, sys
session = subprocess.run([sys.executable, "tests/doc_examples.py", "--session", ".", sys.argv[1]],
                         capture_output=True, text=True, check=True).stdout
readme = open("README.md").read()
start = readme.index("```\n", readme.index("## A session")) + 4
end = readme.index("```\n", start)
open("README.md", "w").write(readme[:start] + session + readme[end:])

manual = open("doc/tarnvelk.1.in").read()
example = re.search(r"^\$ cat cases\n(.*?)^\$ tarnvelk < cases \| grep '(.*?)'\n(.*?)^\.Ed",
                    manual, re.S | re.M)
out = subprocess.run([sys.argv[1]], input=example.group(1).encode(), capture_output=True).stdout
kept = "".join(line + "\n" for line in out.decode().split("\n") if example.group(2) in line)
open("doc/tarnvelk.1.in", "w").write(manual[:example.start(3)] + kept + manual[example.end(3):])
PY

# A new transcript's output is a new file, which git diff shows only once
# git knows of it.
git add --intent-to-add tests/transcripts/*.out
git --no-pager diff --stat
git --no-pager diff
