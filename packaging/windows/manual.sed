# SPDX-License-Identifier: MIT
# Turns the manual page into the manual for Windows users: a Command Prompt
# instead of a Unix shell, findstr instead of grep, the console's own line
# editing instead of rlwrap, and Ctrl-Z to end the input.
s/^\$ tarnvelk$/C:\\e> tarnvelk/
s/^\$ cat cases$/C:\\e> type cases.txt/
s/^\$ tarnvelk < cases | grep '\(.*\)'$/C:\\e> tarnvelk < cases.txt | findstr \/C:"\1"/
/^When the input ends, the program ends as if the answer had been 2\.$/a\
At the console, Ctrl-Z and then Enter end the input.
/^The program has no line editing of its own\.$/,/^reply\.$/c\
In a Command Prompt window the arrow keys recall earlier replies and F7\
lists them, as for any console program, and the dialogue is the same,\
since each question is written out before the program waits for its\
reply.
/^\.Sh SEE ALSO$/,/^\.Sh /{
/^\.Sh AUTHORS$/!d
}
