#!/usr/bin/env python3
"""Compiles alone, for syntax only and without precompiled headers, every
source file of the checkout that a build compiles, so that a file that uses
a header it does not include fails here even where its batch or a
precompiled header hides it in the build.

    python3 tools/syntax-check.py <build> [jobs]

Each file is compiled with its target's flags as the build's compile
commands give them (a batch's command stands for each file in it, the
precompiled header left out), after the build has run, so that the files
the build generates (Qt's moc and uic output) are there. Prints each
failing file with the compiler's errors and exits 1 when any failed.

A file that passed is not compiled again while its command and the
contents of the file and of every header it read stay the same: the
results are kept in VK_SYNTAX_CACHE (default: syntax-check/ in the user's
cache folder). A header that changes checks again every file that read it;
a failure is never kept.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading
import time

UNITY_INCLUDE = re.compile(r'^#include "(.+)"$')
CACHE_VERSION = 1


def sources(build):
    """The source files of a build, each with its compile command."""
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
    """The entry's command for one source file: syntax only, no precompiled
    header, no compiler launcher."""
    words = shlex.split(entry["command"])
    while words and os.path.basename(words[0]) == "ccache":
        words = words[1:]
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


def read_depfile(path):
    """The files a make-style dependency file names, the target left out."""
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    _, _, deps = text.partition(": ")
    names, word = [], ""
    i = 0
    while i < len(deps):
        c = deps[i]
        if c == "\\" and i + 1 < len(deps) and deps[i + 1] == " ":
            word += " "
            i += 2
            continue
        if c.isspace():
            if word:
                names.append(word)
            word = ""
        else:
            word += c
        i += 1
    if word:
        names.append(word)
    return names


class Cache:
    """Passed files, keyed on their command and on the contents of what they read.

    Paths inside the checkout and the build are kept relative to them, so that
    a fresh clone elsewhere (CI) reuses an earlier run's results."""

    def __init__(self, root, build):
        self.places = sorted(((os.path.realpath(build), "@BUILD@"), (root, "@ROOT@")),
                             key=lambda p: -len(p[0]))
        folder = os.environ.get("VK_SYNTAX_CACHE") or os.path.join(
            os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "syntax-check")
        self.file = os.path.join(folder, "results.json")
        self.lock = threading.Lock()
        self.hashes = {}
        self.versions = {}
        try:
            with open(self.file, encoding="utf-8") as f:
                stored = json.load(f)
            self.results = stored["results"] if stored.get("version") == CACHE_VERSION else {}
        except (OSError, ValueError, KeyError, TypeError):
            self.results = {}

    def relative(self, text):
        for place, mark in self.places:
            text = text.replace(place, mark)
        return text

    def absolute(self, text):
        for place, mark in self.places:
            text = text.replace(mark, place)
        return text

    def content_hash(self, path):
        with self.lock:
            known = self.hashes.get(path)
        if known is None:
            try:
                with open(path, "rb") as f:
                    known = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                known = ""
            with self.lock:
                self.hashes[path] = known
        return known

    def command_key(self, command):
        with self.lock:
            version = self.versions.get(command[0])
        if version is None:
            version = subprocess.run([command[0], "--version"], stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True).stdout
            with self.lock:
                self.versions[command[0]] = version
        return hashlib.sha256(self.relative("\0".join([version] + command)).encode()).hexdigest()

    def passed(self, source, command):
        kept = self.results.get(self.relative(source))
        if not kept or kept.get("command") != self.command_key(command):
            return False
        return all(digest and self.content_hash(self.absolute(dep)) == digest
                   for dep, digest in kept["deps"].items())

    def keep(self, source, command, deps):
        record = {"command": self.command_key(command),
                  "deps": {self.relative(dep): self.content_hash(dep) for dep in deps}}
        with self.lock:
            self.results[self.relative(source)] = record

    def forget(self, source):
        with self.lock:
            self.results.pop(self.relative(source), None)

    def save(self):
        os.makedirs(os.path.dirname(self.file), exist_ok=True)
        fd, temp = tempfile.mkstemp(dir=os.path.dirname(self.file), prefix=".results.")
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            json.dump({"version": CACHE_VERSION, "results": self.results}, f)
        os.replace(temp, self.file)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.split("\n\n")[1])
    build = os.path.realpath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) == 3 else os.cpu_count()
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    todo = sorted(
        (path, entry)
        for path, entry in sources(build).items()
        if path.startswith(root + os.sep) and not path.startswith(build + os.sep)
    )
    cache = Cache(root, build)
    start = time.monotonic()

    def check(item):
        path, entry = item
        command = syntax_command(entry, path)
        if cache.passed(path, command):
            return path, 0, "", False
        with tempfile.TemporaryDirectory(prefix="syntax-check.") as scratch:
            depfile = os.path.join(scratch, "deps.d")
            done = subprocess.run(command + ["-MD", "-MF", depfile], cwd=entry["directory"],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if done.returncode == 0:
                deps = [os.path.realpath(os.path.join(entry["directory"], d)) for d in read_depfile(depfile)]
                cache.keep(path, command, deps)
            else:
                cache.forget(path)
        return path, done.returncode, done.stdout, True

    failed = compiled = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, rc, output, ran in pool.map(check, todo):
            compiled += ran
            if rc != 0:
                failed += 1
                print(f"syntax-check: {os.path.relpath(path, root)} does not compile alone:\n{output}", flush=True)
    cache.save()
    print(f"syntax-check: {len(todo)} files, {compiled} compiled alone ({len(todo) - compiled} unchanged "
          f"since they passed), {failed} failed, {time.monotonic() - start:.0f} s")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
