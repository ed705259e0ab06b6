#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs this build's program, under its emulator if any, on a batch as
Windows tools write it and on bytes that only look like a byte order mark,
and requires the output of the plain text that each must read as, and exit
status 1: each from a file, and each batch also through a pipe, a line at a
time, every piece but the last ending one byte into the next line (inside a
UTF-16 code unit), sent once the program has shown what the lines before it
give.  Last, standard input that is a directory must be reported as a read
error, with status 2.

usage: byte_order_marks.py [EMULATOR...] PROGRAM
"""

import os
import select
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from doc_examples import result_lines  # noqa: E402

BATCH = "2\n10 0.1 1\n100 0.01 2\n"
UTF8, LE, BE = b"\xef\xbb\xbf", b"\xff\xfe", b"\xfe\xff"
ENCODING = {UTF8: "utf-8", LE: "utf-16-le", BE: "utf-16-be"}


def batches():
    """(what, mark, text): the batch as Notepad writes it in UTF-8 with a
    mark and in UTF-16 BE, and as PowerShell 5's > writes it in UTF-16 LE,
    all with CR LF; and the same with LF."""
    for line_end, ends in (("\r\n", "CR LF"), ("\n", "LF")):
        text = BATCH.replace("\n", line_end)
        yield f"UTF-8 with a mark, {ends}", UTF8, text
        yield f"UTF-16 LE, {ends}", LE, text
        yield f"UTF-16 BE, {ends}", BE, text


def le(text):
    return text.encode("utf-16-le")


def odd_bytes():
    """(what, bytes, the plain text they must read as)"""
    return [
        ("only a UTF-8 mark", UTF8, ""),
        ("only a UTF-16 LE mark", LE, ""),
        ("only a UTF-16 BE mark", BE, ""),
        ("a UTF-8 mark in the middle", b"2\n" + UTF8 + b"10 0.1 2\n", "2\nx10 0.1 2\n"),
        ("a UTF-16 mark in UTF-16", LE + le("2\n") + LE + le("10 0.1 2\n"), "2\nx10 0.1 2\n"),
        ("a lone FF", b"\xff", "x"),
        ("a lone FE", b"\xfe\n2 10 0.1 2\n", "x\n2 10 0.1 2\n"),
        ("UTF-16 with an odd byte count", LE + le("2\n10 0.1 ") + b"1", "2\n10 0.1 "),
        # U+0131, whose low byte is the digit 1.
        ("UTF-16 beyond ASCII", LE + le("2\n") + b"\x31\x01" + le(" 10 0.1 2"), "2\nx 10 0.1 2"),
    ]


def run_file(command, data):
    """The program run on data as a file.  Wine, now and then, with other
    tests starting it beside, runs a program whose standard output goes
    nowhere: the program ends with status 1, each of its writes having
    succeeded, and the pipe gets nothing.  The program writes its banner
    before it reads a byte, so a run under an emulator that gives no output
    and no error at all did not reach it, and is run once more."""
    for _ in range(2):
        with tempfile.TemporaryFile() as f:
            f.write(data)
            f.seek(0)
            run = subprocess.run(command, stdin=f, capture_output=True)
        if run.stdout or run.stderr or len(command) == 1:
            break
    return run.returncode, run.stdout, run.stderr


def await_output(process, seen, expected):
    """Reads until the output is as long as expected; a minute without any
    means that the program waits where it should not."""
    while len(seen) < len(expected):
        ready, _, _ = select.select([process.stdout], [], [], 60)
        chunk = os.read(process.stdout.fileno(), 65536) if ready else b""
        if not chunk:
            break
        seen += chunk
    return seen


def run_in_pieces(command, mark, text, plain_output):
    data = mark + text.encode(ENCODING[mark])
    unit = len("\n".encode(ENCODING[mark]))
    lines = text.splitlines(keepends=True)
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    seen, sent = b"", 0
    for count in range(1, len(lines)):
        cut = len(mark) + len("".join(lines[:count])) * unit + 1
        process.stdin.write(data[sent:cut])
        process.stdin.flush()
        sent = cut
        plain = "".join(lines[:count]).replace("\r", "")
        seen = await_output(process, seen, plain_output(plain))
    process.stdin.write(data[sent:])
    process.stdin.close()
    seen += process.stdout.read()
    errors = process.stderr.read()
    return process.wait(), seen, errors


def main():
    command = sys.argv[1:]
    outputs = {}

    def plain_output(plain):
        if plain not in outputs:
            outputs[plain] = run_file(command, plain.encode())[1]
        return outputs[plain]

    failures = []

    def expect(what, got, plain, status=1):
        status_got, output, errors = got
        if (status_got, output) != (status, plain_output(plain)) or (status == 1 and errors):
            failures.append(f"{what}: status {status_got}, standard error {errors!r}, "
                            f"output:\n{output.decode(errors='replace')}")

    # 0.1 inch at 10 Hz is 1.0228 G, and 0.01 inch at 100 Hz 10.228 G.
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    batch_output = plain_output(BATCH).decode()
    for result in (result_lines(source, 0.1, 1.022756932755374),
                   result_lines(source, 0.01, 10.22756932755374)):
        if result not in batch_output:
            failures.append("the plain batch gives:\n" + batch_output)
    for what, mark, text in batches():
        data = mark + text.encode(ENCODING[mark])
        expect(what + ", from a file", run_file(command, data), BATCH)
        expect(what + ", through a pipe in pieces",
               run_in_pieces(command, mark, text, plain_output), BATCH)
    for what, data, plain in odd_bytes():
        expect(what, run_file(command, data), plain)

    # The system's words differ: Linux says "Is a directory", Wine "Invalid
    # argument".
    directory = os.open("/", os.O_RDONLY)
    run = subprocess.run(command, stdin=directory, capture_output=True)
    os.close(directory)
    got = (run.returncode, run.stdout, run.stderr)
    expect("a directory as standard input", got, "", status=2)
    message = run.stderr.decode(errors="replace")
    if not message.startswith("tarnvelk: read error: ") or message.count("\n") != 1 \
            or not message.endswith("\n"):
        failures.append(f"a directory as standard input: standard error {message!r}")

    for failure in failures:
        print(failure)
    if failures:
        print("reproduce: python3 " + " ".join([sys.argv[0]] + command))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
