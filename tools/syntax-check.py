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

A file that passed is not compiled again while its command, the variables
of the environment that the compiler reads (CPATH and the like) and the
contents of the file and of every header it read (by the path the compiler
opened it by, a symbolic link not resolved, a ".." taken by the kernel
at each open) stay the same, and no new
header would be found before one it read: the results are kept in
VK_SYNTAX_CACHE (default: syntax-check/ in the user's cache folder). A
header that changes checks again every file that read it; a failure is
never kept, nor a pass of a compile during which a file it read changed
(a change at the very time it started counts). For each #include of every
file a compile read, the places searched before the one where its header
was found, all missing then, are kept as well: a header that appears at one
of them checks again every file that read the file holding the #include.
A header that would appear where only __has_include, an #include naming
its header through a macro or an #include_next looks is not seen.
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
# An #include or #include_next of a header named in quotes or brackets (one
# named by a macro is not seen).
INCLUDE = re.compile(rb'^[ \t]*#[ \t]*include(?:_next)?[ \t]*([<"])([^>"\n]+)[>"]', re.M)
CACHE_VERSION = 4
# Variables of the environment that change what the compiler reads or how it
# reads it (search folders, its own parts, the input's character set): a pass
# is kept for the values it was compiled with.
COMPILER_ENVIRONMENT = ("CPATH", "C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH", "OBJC_INCLUDE_PATH",
                        "OBJCPLUS_INCLUDE_PATH", "GCC_EXEC_PREFIX", "COMPILER_PATH", "GCC_COMPARE_DEBUG",
                        "SOURCE_DATE_EPOCH", "LANG", "LC_ALL", "LC_CTYPE")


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


def search_path(output):
    """The folders the compiler's -v output lists: those searched for a
    header named in quotes (after the including file's folder) and those
    searched for one named in brackets, then the folders it left out because
    they did not exist."""
    quoted, bracketed, absent, into = [], [], [], None
    for line in output.splitlines():
        if line.startswith('#include "..." search starts here:'):
            into = quoted
        elif line.startswith("#include <...> search starts here:"):
            into = bracketed
        elif line.startswith("End of search list."):
            into = None
        elif into is not None and line.startswith(" "):
            into.append(line.split(" (")[0].strip())
        else:
            m = re.match(r'ignoring nonexistent directory "(.+)"$', line)
            if m:
                absent.append(m.group(1))
    return quoted, bracketed, absent


def opened_path(path):
    """The absolute path a file is opened by, each "." dropped and each ".."
    kept: the kernel takes a ".." from the folder that the part before it
    leads to once its symbolic links are resolved, at each open, so a link
    pointed elsewhere later names the file it leads to then
    (os.path.abspath folds "link/.." by text, which names another folder
    when the link leads elsewhere)."""
    parts = [part for part in os.path.join(os.getcwd(), path).split(os.sep) if part not in ("", ".")]
    return os.sep + os.sep.join(parts)


class Cache:
    """Passed files, keyed on their command and on the contents of what they
    read; and the places where a header would be found first, missing when
    the files that search them passed.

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
        self.exists = {}
        self.lookups = {}
        try:
            with open(self.file, encoding="utf-8") as f:
                stored = json.load(f)
            if stored.get("version") != CACHE_VERSION:
                raise ValueError("an older cache")
            self.results = stored["results"]
            # missing place -> the files whose #include searched it
            self.absent = {place: set(files) for place, files in stored["absent"].items()}
        except (OSError, ValueError, KeyError, TypeError, AttributeError):
            self.results, self.absent = {}, {}
        self.changed = False
        # A header now found at a place that was missing: the files that read
        # a file whose #include searched there are checked again.
        shadowed = set()
        for place in [place for place in self.absent if os.path.lexists(self.absolute(place))]:
            shadowed |= self.absent.pop(place)
        if shadowed:
            self.results = {source: record for source, record in self.results.items()
                            if shadowed.isdisjoint(record["deps"])}
            self.changed = True

    def relative(self, text):
        for place, mark in self.places:
            text = text.replace(place, mark)
        return text

    def absolute(self, text):
        for place, mark in self.places:
            text = text.replace(mark, place)
        return text

    @staticmethod
    def signature(path):
        try:
            st = os.stat(path)
        except OSError:
            return None
        return (st.st_ino, st.st_size, st.st_mtime_ns, st.st_ctime_ns)

    def content(self, path, signature=None, includes=False):
        """The file's digest and, when asked for, the headers its #include
        lines name (None when not asked for); read again when the file
        changed since it was read (signature: its os.stat as signature()
        gives it, taken by the caller)."""
        with self.lock:
            known = self.hashes.get(path)
        if (known is not None and (signature is None or known[0] == signature)
                and (not includes or known[2] is not None)):
            return known[1], known[2]
        signature = signature or self.signature(path)
        try:
            with open(path, "rb") as f:
                text = f.read()
            known = (signature, hashlib.sha256(text).hexdigest(),
                     [(m.group(1) == b'"', m.group(2).decode("utf-8", "replace").strip())
                      for m in INCLUDE.finditer(text)] if includes else None)
        except OSError:
            known = (None, "", [])
        with self.lock:
            self.hashes[path] = known
        return known[1], known[2]

    def content_hash(self, path):
        return self.content(path)[0]

    def command_key(self, command):
        with self.lock:
            version = self.versions.get(command[0])
        if version is None:
            version = subprocess.run([command[0], "--version"], stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True).stdout
            with self.lock:
                self.versions[command[0]] = version
        environment = [f"{name}={os.environ[name]}" for name in COMPILER_ENVIRONMENT if name in os.environ]
        return hashlib.sha256(self.relative("\0".join([version] + command + environment)).encode()).hexdigest()

    def passed(self, source, command):
        kept = self.results.get(self.relative(source))
        if not kept or kept.get("command") != self.command_key(command):
            return False
        return all(digest and self.content_hash(self.absolute(dep)) == digest
                   for dep, digest in kept["deps"].items())

    def place_exists(self, path):
        with self.lock:
            known = self.exists.get(path)
        if known is None:
            known = os.path.exists(path)
            with self.lock:
                self.exists[path] = known
        return known

    def lookup(self, folder, quoted, name, chain):
        """Where the compiler looks for the header an #include in a file of
        the folder names: the places it searches before the first where a
        file is, and that file (None when there is none)."""
        key = (folder if quoted else None, name, chain)
        with self.lock:
            known = self.lookups.get(key)
        if known is None:
            places = [os.path.join(d, name) for d in ([folder] if quoted else []) + list(chain[not quoted])]
            found = next((i for i, place in enumerate(places) if self.place_exists(place)), len(places))
            known = (places[:found], opened_path(places[found]) if found < len(places) else None)
            with self.lock:
                self.lookups[key] = known
        return known

    def keep(self, source, command, deps, started, output):
        """Keeps a pass of the source: deps are the files the compile read as
        it opened them, started the time it started by the file system's
        clock, output its -v output. Keeps nothing (and forgets an earlier
        pass) when a file it read changed since it started, or a header was
        found where it was not found before the compile."""
        quoted, bracketed, absent_folders = search_path(output)
        chain = (tuple(quoted + bracketed), tuple(bracketed))
        # Each file by the path the compiler opened it by: a symbolic link on
        # the way that is pointed elsewhere later is another file then.
        read = {opened_path(dep): dep for dep in deps}
        digests, missing = {}, set()
        for path, opened in read.items():
            signature = self.signature(path)
            if signature is None or max(signature[2], signature[3]) >= started:
                self.forget(source)
                return False
            digest, includes = self.content(path, signature, includes=True)
            digests[self.relative(path)] = digest
            for quoted_name, name in includes:
                before, found = self.lookup(os.path.dirname(opened), quoted_name, name, chain)
                if found is None:
                    continue  # a header under a condition that does not hold
                if found in read:
                    missing.update((place, path) for place in before)
                else:
                    # Found, but not read: under a condition that does not
                    # hold, unless it came during the compile.
                    signature = self.signature(found)
                    if signature is None or max(signature[2], signature[3]) >= started:
                        self.forget(source)
                        return False
        record = {"command": self.command_key(command), "deps": digests}
        with self.lock:
            self.changed = True
            self.results[self.relative(source)] = record
            for place, path in missing:
                self.absent.setdefault(self.relative(place), set()).add(self.relative(path))
            # A folder of the search path that does not exist yet.
            for folder in absent_folders:
                self.absent.setdefault(self.relative(folder), set()).add(self.relative(source))
        return True

    def forget(self, source):
        with self.lock:
            self.changed |= self.results.pop(self.relative(source), None) is not None

    def save(self):
        if not self.changed:
            return
        # The places that matter to a kept result.
        read = set()
        for record in self.results.values():
            read.update(record["deps"])
        absent = {place: sorted(files & read) for place, files in self.absent.items() if files & read}
        os.makedirs(os.path.dirname(self.file), exist_ok=True)
        fd, temp = tempfile.mkstemp(dir=os.path.dirname(self.file), prefix=".results.")
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            json.dump({"version": CACHE_VERSION, "results": self.results, "absent": absent}, f)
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
        with tempfile.TemporaryDirectory(prefix=".syntax-check.", dir=build) as scratch:
            depfile = os.path.join(scratch, "deps.d")
            # The compile's start by the clock that stamps the files (the
            # scratch folder lies in the build, beside the files it reads).
            stamp = os.path.join(scratch, "started")
            open(stamp, "w").close()
            started = os.stat(stamp).st_mtime_ns
            done = subprocess.run(command + ["-v", "-MD", "-MF", depfile], cwd=entry["directory"],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if done.returncode == 0:
                deps = [os.path.join(entry["directory"], d) for d in read_depfile(depfile)]
                cache.keep(path, command, deps, started, done.stdout)
                return path, 0, "", True
        cache.forget(path)
        # The errors alone, without the search path that -v added.
        done = subprocess.run(command, cwd=entry["directory"], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
        return path, done.returncode or 1, done.stdout, True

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
