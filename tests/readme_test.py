#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Follows README.md and the pages it links to for the library
(doc/library.md) and the Debian packages (doc/debian.md) as someone new to
the project does, on a copy of the source tree, with the commands and
examples taken from those files themselves:

- the Quick start's first command, whose program must be linked
  statically, and must stay so after the .deb steps and the Quick start run
  again;
- the .deb steps: the packages built as doc/debian.md says, installed with
  its dpkg -i command, the program and the library's examples run, and all
  removed with its dpkg -r command;
- the install into /usr/local: the removal first, before any install, and
  into a read-only /usr/local, which must fail with the installer's own
  message; then the install, the README's C++ example and doc/library.md's
  C and Python examples run with
  neither LD_LIBRARY_PATH nor PKG_CONFIG_PATH set, cpack in the same
  build, which must say why it makes no .deb, the removal by another user,
  which must remove nothing, the removal, after which /usr/local must be
  empty, and the removal again;
- the install into a prefix of one's own, whose example is built and run as
  doc/library.md says, and removed.

What a user does as root runs as root in a private mount namespace
(unshare -m) with a tmpfs on /usr/local and overlays on /etc (for
ldconfig's cache), /usr and /var (for dpkg), so that the machine is left
as it was.  Where that is not permitted, those parts say "skipped" and why.
Each command is printed as a user would see it, # as root, with what it
printed.

usage: readme_test.py [SOURCE_DIR]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from doc_examples import fenced_block

ONE_CASE = "2 10 0.1 2\n"  # 0.1 inch at 10 Hz: acceleration from displacement


# The files followed, each a user's page.
PAGES = ("README.md", "doc/library.md", "doc/debian.md")


def fail(message):
    print("readme_test: FAILED: " + message)
    sys.exit(1)


def section(text, heading):
    """The text under a heading, up to the next heading of any level."""
    start = text.index("\n" + heading + "\n")
    end = re.compile(r"^#{1,3} ", re.M).search(text, start + len(heading) + 2)
    return text[start:end.start() if end else len(text)]


def command_blocks(text):
    """The indented code blocks in the text, each as its lines."""
    blocks = re.findall(r"(?:^|\n)\n((?: {4}[^\n]*\n)+)", text)
    return [[line[4:] for line in block.splitlines()] for block in blocks]


def block_with(text, needle):
    """The first command block in the text with the needle in it."""
    for block in command_blocks(text):
        if any(needle in line for line in block):
            return block
    return fail(f"no command with {needle!r} where this test looks:\n{text}")


def as_root(text, needle):
    """The first command block with the needle in it, which the paragraph
    before it must say to run as root: not every system has sudo."""
    block = block_with(text, needle)
    paragraph = text[:text.index("\n    " + block[0])].rstrip().rsplit("\n\n", 1)[-1]
    if "as root" not in paragraph:
        fail(f"the page does not say to run {block[0]!r} as root")
    return block


def printed_after(text, anchor):
    """What the page says the text at anchor prints."""
    return re.search(r"prints `([^`]*)`", text[text.index(anchor):]).group(1)


def environment(**changes):
    """The user's environment, with nothing that points at the library."""
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "PKG_CONFIG_PATH")}
    env.update(changes)
    return env


def run(lines, cwd, root=False, stdin="", expect=0, env=None, brief=False, nobody=False):
    """Runs a block of README commands in one shell, as the README shows
    them, prints them and what they print, and requires the exit status
    (any but 0 for None).  A root test may run them as the user nobody."""
    for line in lines:
        print(("# " if root else "$ ") + line)
    sys.stdout.flush()
    user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if nobody else []
    done = subprocess.run([*user, "sh", "-ec", "\n".join(lines)], cwd=cwd, input=stdin,
                          text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          env=env or environment())
    output = done.stdout.splitlines()
    # A build's every step is of no interest once it has worked.
    if brief and done.returncode == expect and len(output) > 6:
        output = [f"[{len(output) - 3} lines]"] + output[-3:]
    for line in output:
        print(line)
    if done.returncode != expect and (expect is not None or done.returncode == 0):
        wanted = "a failure" if expect is None else expect
        fail(f"{lines[-1]!r} ended with status {done.returncode}, not {wanted}")
    return done.stdout


def expect_output(lines, cwd, expected, **options):
    output = run(lines, cwd, **options)
    if not output.endswith(expected + "\n"):
        fail(f"{lines[-1]!r} does not print {expected!r}")


def expect_static(program):
    headers = subprocess.run(["readelf", "-l", program], capture_output=True, text=True,
                             check=True).stdout
    if "program interpreter" in headers:
        fail(f"{program} is linked dynamically")


def quick_start_program(command, tree, program):
    """The Quick start's program: built, started, and statically linked."""
    if "abs accel =" not in run(command, tree, stdin=ONE_CASE, expect=1, brief=True):
        fail("the Quick start's program gives no result")
    expect_static(program)


def examples(docs, work, with_c):
    """The library's examples, the README's C++ program and the library
    page's C and Python ones, each run as the page shows it."""
    install = section(docs["README.md"], "## Install")
    demo = block_with(install, "demo.cpp")
    with open(os.path.join(work, "demo.cpp"), "w") as f:
        f.write(fenced_block(install, "A complete C++ program", "cpp"))
    expect_output(demo, work, printed_after(install, demo[0]))
    if with_c:
        from_c = section(docs["doc/library.md"], "## From C")
        c = block_with(from_c, "displacement.c")
        expect_output(c, work, printed_after(from_c, c[0]))
    from_python = section(docs["doc/library.md"], "## From Python")
    python = fenced_block(from_python, "Python needs no compiled extension", "python")
    with open(os.path.join(work, "example.py"), "w") as f:
        f.write(python)
    expect_output(["python3 example.py"], work, printed_after(from_python, python))


def mount(*arguments):
    subprocess.run(["mount", *arguments], check=True)


def private_tree(scratch, overlays, usr_local):
    """In this process's own mount namespace: overlays on the folders,
    whose changes go to a tmpfs, and an empty tmpfs on /usr/local."""
    changes = os.path.join(scratch, "changes")
    os.makedirs(changes, exist_ok=True)
    mount("-t", "tmpfs", "tarnvelk-changes", changes)
    for folder in overlays:
        upper = os.path.join(changes, folder.strip("/"), "upper")
        work = os.path.join(changes, folder.strip("/"), "work")
        os.makedirs(upper)
        os.makedirs(work)
        mount("-t", "overlay", "overlay", "-o",
              f"lowerdir={folder},upperdir={upper},workdir={work}", folder)
    if usr_local:
        mount("-t", "tmpfs", "tarnvelk-usr-local", "/usr/local")


def loader_knows_library():
    cache = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True, check=True).stdout
    return "libtarnvelk.so.1 " in cache


def debs_as_root(docs, tree, work):
    """Inside the namespace: the .debs installed, used and removed."""
    private_tree(work, ["/etc", "/usr", "/var"], usr_local=False)
    debian = docs["doc/debian.md"]
    run(as_root(debian, "dpkg -i"), tree, root=True)
    one_case = re.search(r"`(echo [^`]*\| tarnvelk)`", docs["README.md"]).group(1)
    if "abs accel =" not in run([one_case], work, expect=1):
        fail(f"{one_case} gives no result")
    examples(docs, work, with_c=False)
    run([re.search(r"`(dpkg -r [^`]*)`, as root", debian).group(1)], tree, root=True)
    if os.path.exists("/usr/bin/tarnvelk") or loader_knows_library():
        fail("dpkg -r leaves the program or the library behind")


def static_cpack(docs, tree):
    """cpack where the Debian page says it makes no .deb, which must say
    why, and leave the install's record alone."""
    debian = docs["doc/debian.md"]
    folder = re.search(r"`cpack` in\s+`([^`]+)` makes a tarball", debian).group(1)
    told = run(["cpack"], os.path.join(tree, folder))
    if "no .deb" not in told or any(name.endswith(".deb") for name in
                                    os.listdir(os.path.join(tree, folder))):
        fail(f"cpack in {folder} makes a .deb or does not say why it makes none")


def source_install_as_root(docs, tree, work):
    """Inside the namespace: the install into /usr/local, used and removed."""
    private_tree(work, ["/etc"], usr_local=True)
    install = section(docs["README.md"], "## Install")
    install_command = as_root(install, "cmake --install build/program --prefix /usr/local")
    uninstall = as_root(install, "--target uninstall")

    print("readme_test: the removal before any install")
    if "Nothing to uninstall" not in run(uninstall, tree, root=True):
        fail("the removal before any install does not say that nothing is installed")

    print("readme_test: the install into a /usr/local that cannot be written")
    mount("-o", "remount,ro", "/usr/local")
    refused = run(install_command, tree, root=True, expect=1)
    if "cannot create directory" not in refused:
        fail("the install into a read-only /usr/local does not say why it fails")
    mount("-o", "remount,rw", "/usr/local")

    print("readme_test: the install, its examples and its removal")
    run(block_with(install, "cmake --preset program"), tree, brief=True)
    run(install_command, tree, root=True)
    examples(docs, work, with_c=True)
    static_cpack(docs, tree)
    print("readme_test: the removal by someone other than root, which must remove nothing")
    refused = run(uninstall, tree, expect=None, nobody=True)
    if "Cannot remove /usr/local/bin/tarnvelk" not in refused:
        fail("the removal by another user does not say that it cannot remove the program")
    if not os.path.exists("/usr/local/bin/tarnvelk"):
        fail("the removal by another user took the program away")
    run(uninstall, tree, root=True)
    left = os.listdir("/usr/local")
    if left:
        fail(f"the removal leaves in /usr/local: {' '.join(sorted(left))}")
    if loader_knows_library():
        fail("the dynamic loader's cache still names libtarnvelk.so.1")
    if "Nothing to uninstall" not in run(uninstall, tree, root=True):
        fail("the removal run twice does not say that nothing is installed")


def own_prefix(docs, tree, work):
    install = section(docs["README.md"], "## Install")
    own = section(docs["doc/library.md"], "## In a prefix of your own")
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = environment(HOME=home)
    # The commands install from the source tree and build there.
    with open(os.path.join(tree, "demo.cpp"), "w") as f:
        f.write(fenced_block(install, "A complete C++ program", "cpp"))
    demo = block_with(install, "demo.cpp")
    expect_output(block_with(own, "--prefix $HOME/.local"), tree,
                  printed_after(install, demo[0]), env=env)
    run(block_with(install, "--target uninstall"), tree, env=env)
    if os.listdir(home):
        fail(f"the removal leaves in {home}: {' '.join(os.listdir(home))}")


def namespaces_refused(scratch):
    """Why a private mount namespace with a tmpfs and an overlay cannot be
    had here, or None."""
    if os.geteuid() != 0:
        return "they need root"
    probe = os.path.join(scratch, "probe")
    os.makedirs(probe)
    script = ("mount -t tmpfs probe \"$1\" && mkdir \"$1/u\" \"$1/w\" \"$1/o\" && "
              "mount -t overlay overlay -o lowerdir=/etc,upperdir=\"$1/u\",workdir=\"$1/w\" \"$1/o\"")
    done = subprocess.run(["unshare", "-m", "sh", "-c", script, "probe", probe],
                          capture_output=True, text=True)
    if done.returncode == 0:
        return None
    return done.stderr.strip() or f"unshare -m failed with status {done.returncode}"


def in_namespace(part, readme_tree, work):
    """Runs a part of this test in a private mount namespace of its own."""
    sys.stdout.flush()
    status = subprocess.run(["unshare", "-m", sys.executable, __file__, "--inside", part,
                             readme_tree, work]).returncode
    if status:
        sys.exit(status)


def read_docs(tree):
    docs = {}
    for name in PAGES:
        with open(os.path.join(tree, name)) as f:
            docs[name] = f.read()
    return docs


def main():
    if sys.argv[1:2] == ["--inside"]:
        part, tree, work = sys.argv[2:5]
        {"debs": debs_as_root, "source": source_install_as_root}[part](read_docs(tree), tree, work)
        return

    source = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                             os.path.join(os.path.dirname(__file__), ".."))
    scratch = tempfile.mkdtemp(prefix="tarnvelk-readme-")
    # Open to the user nobody too, who tries to remove root's install.
    os.chmod(scratch, 0o755)
    try:
        tree = os.path.join(scratch, "tarnvelk")
        os.makedirs(tree)
        subprocess.run(f"tar -C '{source}' --exclude=./build --exclude=./.git "
                       f"--exclude=./web/node_modules -cf - . | tar -C '{tree}' -xf -",
                       shell=True, check=True)
        docs = read_docs(tree)
        for name, text in docs.items():
            if re.search(r"\bsudo\b", text):
                fail(f"{name} has sudo, which not every system has; it should say \"as root\"")

        print("readme_test: the Quick start")
        quick_start = command_blocks(section(docs["README.md"], "## Quick start"))
        if [len(block) for block in quick_start] != [1, 1]:
            fail(f"the Quick start has {sum(map(len, quick_start))} commands, not two")
        program = os.path.join(tree, "build", "program", "tarnvelk")
        quick_start_program(quick_start[0], tree, program)

        print("readme_test: the .deb steps, after the Quick start and before it again")
        run(block_with(docs["doc/debian.md"], "--preset deb"), tree, brief=True)
        expect_static(program)
        quick_start_program(quick_start[0], tree, program)

        refused = namespaces_refused(scratch)
        if refused:
            print("readme_test: skipped: the installs as root, in a private mount namespace: "
                  + refused)
        for part in () if refused else ("debs", "source"):
            print(f"readme_test: as root, in a private mount namespace: the {part} install")
            work = os.path.join(scratch, part)
            os.makedirs(work)
            in_namespace(part, tree, work)

        print("readme_test: a prefix of one's own")
        work = os.path.join(scratch, "own")
        os.makedirs(work)
        own_prefix(docs, tree, work)
        done = "the Quick start, the .debs, " + (
            "the installs as root skipped (" + refused + ")" if refused else
            "the install into /usr/local and its removal")
        print(f"ci: README.md followed: {done}, and a prefix of one's own")
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
