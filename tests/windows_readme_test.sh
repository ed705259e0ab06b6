#!/bin/sh
# SPDX-License-Identifier: MIT
# Holds a Windows zip to the README.txt inside it.  The files it names
# must be the files the zip holds, each once; and its steps, followed in a
# Command Prompt (Wine's cmd) after unpacking the zip into the folder that
# step 1 gives, must start the program, which then answers a transcript.
# Its example with cases.txt runs too, with the lines it says findstr
# keeps picked out here, since the findstr of Wine 8 finds nothing.
# usage: windows_readme_test.sh ZIP SOURCE_DIR [EMULATOR...]
set -eu
zip=$1 source=$2
shift 2
scratch=$(mktemp -d)
folder=
trap 'rm -rf "$scratch" ${folder:+"$folder"}' EXIT
# Not echo, which in dash takes the backslashes of Windows paths as escapes.
fail() {
	printf '%s\n' "$*"
	exit 1
}
name=$(basename "$zip")
readme=$scratch/README.txt
unzip -p "$zip" README.txt | tr -d '\r' >"$readme"

# The lists start with two spaces and a name; what a file is for stands
# beside it or on the lines below, indented further.
sed -n '/^What is in this folder$/,/^Running it$/s/^  \([^ ]\{1,\}\).*/\1/p' "$readme" |
	tr '\\' / | sort >"$scratch/named"
unzip -Z1 "$zip" | grep -v '/$' | sort >"$scratch/held"
diff "$scratch/named" "$scratch/held" ||
	fail "README.txt in $name names (<) other files than the zip holds (>)"

# usage: block TEXT: the indented lines that follow the first line of
# README.txt holding TEXT, less their indentation.
block() {
	awk -v text="$1" 'index($0, text) { found = 1; next }
		found && /^    / { print substr($0, 5); got = 1; next }
		got { exit }' "$readme"
}

windows_folder=$(sed -n 's/.*into a folder of its own, for example \([A-Z]:\\[A-Za-z0-9_-]*\).*/\1/p' "$readme")
[ -n "$windows_folder" ] || fail "README.txt in $name names no folder to unpack into"
folder=$("$@" winepath.exe -u "$windows_folder" | tr -d '\r')
case $folder in
*/dosdevices/?:/?*) ;;
*) fail "Wine puts $windows_folder at $folder, not on a drive of its prefix" ;;
esac
rm -rf "$folder"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"

# Step 3's commands, in one Command Prompt.
commands=$(awk '/^3\. / { on = 1; next } /^[0-9]\. / { on = 0 }
	on && /^       [^ ]/ { sub(/^ +/, ""); printf "%s%s", separator, $0; separator = " && " }' "$readme")
[ -n "$commands" ] || fail "README.txt in $name has no commands in step 3"
transcript=$source/tests/transcripts/accel_from_disp_one_case
sh "$source/tests/run_transcript.sh" "$transcript.in" "$transcript.out" "$@" cmd /c "$commands" ||
	fail "README.txt's steps in $name ($commands) do not start the program"

# Notepad ends lines with CR LF.
block "for example cases.txt with Notepad:" | sed 's/$/\r/' >"$folder/cases.txt"
command=$(block "To keep only the results, with findstr")
case $command in
*' | findstr /C:"'*'"') ;;
*) fail "README.txt in $name filters the results otherwise: $command" ;;
esac
kept=${command#*/C:\"}
kept=${kept%\"}
"$@" cmd /c "cd /d $windows_folder && ${command%% | findstr*}" >"$scratch/results" || true
grep -F "$kept" "$scratch/results" >"$scratch/kept" || true
block "which prints" | diff - "$scratch/kept" ||
	fail "README.txt in $name shows other results (<) than the program gives (>)"
echo "README.txt in $name names its $(wc -l <"$scratch/held") files, and its steps run the program"
