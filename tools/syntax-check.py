#!/usr/bin/env python3
"""Compiles alone, for syntax only, every source file of the checkout that a
build compiles and a second build does not. A second build configured with
-DVK_UNITY_BUILD=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON compiles its files
one by one without precompiled headers, so a file that uses a header it does
not include fails there; this pass does the same for the files it leaves out
(the window and office files of a build without them). Run by hand: a cold
run of both takes long on a small machine.

    python3 tools/syntax-check.py <build> <file-by-file build> [jobs]

Each file is compiled with its target's flags as the first build's compile
commands give them (it batches its files and precompiles headers: the
batch's command stands for each file in it, the precompiled header left
out), after that build has run, so that the files the build generates (Qt's
moc and uic output) are there. Prints each failing file with the compiler's
errors and exits 1 when any failed.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time

UNITY_INCLUDE = re.compile(r'^#include "(.+)"$')


def sources(build):
    """The checkout's source files of a build, each with its compile command."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    found = {}
    for entry in entries:
        path = entry["file"]
        if "/Unity/unity_" in path:
            with open(path, encoding="utf-8") as batch:
                for line in batch:
                    m = UNITY_INCLUDE.match(line.strip())
                    if m:
                        found[os.path.realpath(m.group(1))] = entry
        else:
            found[os.path.realpath(path)] = entry
    return found


def syntax_command(entry, source):
    """The entry's command for one source file: syntax only, no precompiled header."""
    words = shlex.split(entry["command"])
    command = [words[0]]
    i = 1
    while i < len(words):
        word = words[i]
        if word in ("-o", "-MF", "-MT", "-MQ") or (word == "-include" and words[i + 1].endswith("cmake_pch.hxx")):
            i += 2
            continue
        if word == "-c":
            i += 2  # the batch or file the entry compiles: this source instead
            continue
        if word in ("-Winvalid-pch", "-MD", "-MMD"):
            i += 1
            continue
        command.append(word)
        i += 1
    return command + ["-fsyntax-only", source]


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.split("\n\n")[1])
    build, other = (os.path.realpath(b) for b in sys.argv[1:3])
    jobs = int(sys.argv[3]) if len(sys.argv) == 4 else os.cpu_count()
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    compiled_there = sources(other)
    todo = sorted(
        (path, entry)
        for path, entry in sources(build).items()
        if path not in compiled_there
        and path.startswith(root + os.sep)
        and not path.startswith(build + os.sep)
        and not path.startswith(other + os.sep)
    )
    start = time.monotonic()

    def check(item):
        path, entry = item
        done = subprocess.run(syntax_command(entry, path), cwd=entry["directory"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return path, done.returncode, done.stdout

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, rc, output in pool.map(check, todo):
            if rc != 0:
                failed += 1
                print(f"syntax-check: {os.path.relpath(path, root)} does not compile alone:\n{output}", flush=True)
    print(f"syntax-check: {len(todo)} files compiled alone, {failed} failed, "
          f"{time.monotonic() - start:.0f} s")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
