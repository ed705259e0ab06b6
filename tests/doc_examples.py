#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that what README.md, doc/library.md and the manual page show is
what the program does: the README's session, replayed at a real terminal (a
pseudo-terminal, so that the replies are echoed as a person would see them
typed); the manual's batch example; the README's C++ example, compiled and
run; and, given the folder of the shared library, doc/library.md's Python
example.

usage: doc_examples.py SOURCE_DIR PROGRAM LIBRARY CXX [CXXFLAGS [SHARED_LIBRARY_DIR]]
       doc_examples.py --session SOURCE_DIR PROGRAM   (prints the session)
"""

import os
import pty
import re
import select
import shlex
import subprocess
import sys
import tempfile



def dialogue_texts(source):
    """The program's texts and its result field's digits and width, by their
    names in src/dialogue_texts.h (MENU, RESULT_DIGITS, ...)."""
    with open(os.path.join(source, "src", "dialogue_texts.h")) as f:
        header = f.read()
    found = {}
    for name, body in re.findall(r"^#define TARNVELK_(\w+)((?:.*\\\n)*.*)$", header, re.M):
        literals = re.findall(r'"((?:[^"\\]|\\.)*)"', body)
        if literals:
            found[name] = "".join(literals).encode().decode("unicode_escape")
        elif body.strip().isdigit():
            found[name] = int(body)
    return found


def questions(source):
    """The texts after which the program waits for a reply: the menu and the
    questions."""
    texts = dialogue_texts(source)
    return tuple(text for name, text in texts.items() if name == "MENU" or name.startswith("ASK_"))


def result_lines(source, rel_disp_in, abs_accel_g):
    """The two result lines of a case whose quantities are these, as printf
    writes them in the program's field."""
    t = dialogue_texts(source)
    field = lambda value: "%*.*g" % (t["RESULT_WIDTH"], t["RESULT_DIGITS"], value)  # noqa: E731
    return (t["DISP_LABEL"] + field(rel_disp_in) + t["DISP_UNIT"] +
            t["ACCEL_LABEL"] + field(abs_accel_g) + t["ACCEL_UNIT"])


def fenced_block(text, heading, language=""):
    """The first fenced block of the language after the heading."""
    start = text.index(heading)
    match = re.compile(r"^```" + language + r"\n(.*?)^```$", re.S | re.M).search(text, start)
    return match.group(1)


def terminal_session(program, replies, asked, expected=None):
    """The program at a terminal, each reply typed once a question of asked
    shows; stopped as soon as it strays from the expected text, if given."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(program, [program])
    seen = b""
    pending = list(replies)
    while True:
        text = seen.decode(errors="replace").replace("\r\n", "\n")
        if expected is not None and not expected.startswith(text):
            os.kill(pid, 9)
            break
        if pending and text.endswith(asked):
            os.write(fd, (pending.pop(0) + "\n").encode())
        # The program answers at once; this long a silence is a hang.
        ready, _, _ = select.select([fd], [], [], 60)
        if not ready:
            raise SystemExit("no output for 60 s after:\n" + text)
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the program has ended and the terminal is gone
            break
        if not chunk:
            break
        seen += chunk
    _, status = os.waitpid(pid, 0)
    return seen.decode().replace("\r\n", "\n"), os.waitstatus_to_exitcode(status)


def check_session(source, program, readme):
    expected = fenced_block(readme, "## A session")
    # Whatever the program writes starts with a space or is empty; the rest
    # is what was typed.
    replies = [line for line in expected.split("\n") if line and not line.startswith(" ")]
    actual, status = terminal_session(program, replies, questions(source), expected)
    failures = []
    if actual != expected:
        failures.append("README.md's session is not what a terminal shows:\n" + actual)
    if status != 1:
        failures.append(f"the session ended with status {status}, not 1")
    return failures


def check_manual_session(source, program):
    """The manual's session leaves out blank lines, trailing spaces and, at
    a line "...", whatever comes before its next line."""
    with open(os.path.join(source, "doc", "tarnvelk.1.in")) as f:
        manual = f.read()
    shown = re.search(r"^\$ tarnvelk\n(.*?)^\.Ed", manual, re.S | re.M).group(1).split("\n")
    replies = [line for line in shown if line and not line.startswith(" ") and line != " ..."]
    actual, _ = terminal_session(program, replies, questions(source))
    lines = [line.rstrip() for line in actual.split("\n") if line.strip()]
    at, skipping = 0, False
    for line in (line for line in shown if line):
        if line.strip() == "...":
            skipping = True
            continue
        while skipping and at < len(lines) and lines[at] != line:
            at += 1
        if at >= len(lines) or lines[at] != line:
            return [f"the manual's session shows {line!r} where a terminal shows "
                    f"{lines[at] if at < len(lines) else 'nothing'!r}:\n" + "\n".join(lines)]
        at, skipping = at + 1, False
    return []


def check_batch(source, program):
    with open(os.path.join(source, "doc", "tarnvelk.1.in")) as f:
        manual = f.read()
    example = re.search(r"^\$ cat cases\n(.*?)^\$ tarnvelk < cases \| grep '(.*?)'\n(.*?)^\.Ed",
                        manual, re.S | re.M)
    cases, pattern, expected = example.groups()
    run = subprocess.run([program], input=cases.encode(), capture_output=True)
    actual = "".join(line + "\n" for line in run.stdout.decode().split("\n") if pattern in line)
    failures = []
    if actual != expected:
        failures.append("the manual's batch example prints:\n" + actual)
    if run.returncode != 1:
        failures.append(f"the manual's batch example ended with status {run.returncode}, not 1")
    return failures


def check_library(source, readme, library, cxx, cxxflags):
    code = fenced_block(readme, "A complete C++ program", "cpp")
    expected = re.search(r"prints `([^`]*)`", readme[readme.index(code):]).group(1)
    with tempfile.TemporaryDirectory() as scratch:
        main = os.path.join(scratch, "main.cpp")
        with open(main, "w") as f:
            f.write(code)
        exe = os.path.join(scratch, "example")
        subprocess.run([cxx, *shlex.split(cxxflags), "-std=c++17",
                        "-I", os.path.join(source, "include"), main, library, "-o", exe],
                       check=True)
        actual = subprocess.run([exe], capture_output=True, text=True).stdout
    if actual != expected + "\n":
        return [f"README.md's C++ example prints {actual!r}, not {expected!r}"]
    return []


def check_python(source, shared_library_dir):
    with open(os.path.join(source, "doc", "library.md")) as f:
        library_page = f.read()
    code = fenced_block(library_page, "## From Python", "python")
    expected = re.search(r"prints `([^`]*)`", library_page[library_page.index(code):]).group(1)
    # The example names the library as an installed one, which the dynamic
    # loader finds here in the build.
    env = dict(os.environ, LD_LIBRARY_PATH=shared_library_dir)
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env)
    if run.stdout != expected + "\n":
        return [f"doc/library.md's Python example prints {run.stdout!r}, not {expected!r}:\n{run.stderr}"]
    return []


def main():
    if sys.argv[1] == "--session":
        source, program = sys.argv[2:4]
        with open(os.path.join(source, "README.md")) as f:
            replies = [line for line in fenced_block(f.read(), "## A session").split("\n")
                       if line and not line.startswith(" ")]
        sys.stdout.write(terminal_session(program, replies, questions(source))[0])
        return
    source, program, library, cxx = sys.argv[1:5]
    cxxflags = sys.argv[5] if len(sys.argv) > 5 else ""
    shared_library_dir = sys.argv[6] if len(sys.argv) > 6 else ""
    with open(os.path.join(source, "README.md")) as f:
        readme = f.read()
    failures = (check_session(source, program, readme) + check_manual_session(source, program) +
                check_batch(source, program) +
                check_library(source, readme, library, cxx, cxxflags))
    if shared_library_dir:
        failures += check_python(source, shared_library_dir)
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
