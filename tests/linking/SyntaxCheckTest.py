#!/usr/bin/env python3
"""The check that compiles each file alone: it finds a file that uses a header
it does not include though its batch hides it, and a passed file it skips
is checked again once a header it read changes, once a header it read
changed while it was compiled (a header reached through a symbolic link
and ".." taken as the compiler opens it, the link pointed elsewhere too),
and once a new header would be found before one it read."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "syntax-check.py")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def run(root, **env):
    done = subprocess.run([sys.executable, os.path.join(root, "tools", "syntax-check.py"),
                           os.path.join(root, "build"), "2"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          env=dict(os.environ, VK_SYNTAX_CACHE=os.path.join(root, "cache"), **env))
    return done.returncode, done.stdout


def expect(condition, what, output):
    if not condition:
        sys.exit(f"SyntaxCheckTest: {what}\n{output}")


def main():
    real = shutil.which("c++") or shutil.which("g++")
    with tempfile.TemporaryDirectory() as root:
        # The compiler: the real one, which also puts the file "rewrite" (when
        # there is one) over lib/Team.h once it has compiled lib/Team.cpp, as
        # an editor's save does while a compile runs.
        compiler = f"{root}/c++"
        write(compiler, f'#!/bin/sh\n"{real}" "$@"\nrc=$?\n'
                        f'case "$*" in *lib/Team.cpp*) [ ! -f "{root}/rewrite" ] || '
                        f'mv "{root}/rewrite" "{root}/lib/Team.h";; esac\nexit $rc\n')
        os.chmod(compiler, 0o755)
        os.makedirs(os.path.join(root, "tools"))
        shutil.copy(SCRIPT, os.path.join(root, "tools", "syntax-check.py"))
        write(f"{root}/lib/Count.h", "#pragma once\nstruct CCount { int n = 0; };\n")
        write(f"{root}/lib/Team.h", '#pragma once\n#include "lib/Count.h"\nstruct CTeam { CCount wins; };\n')
        write(f"{root}/lib/Team.cpp", '#include "lib/Team.h"\nint Wins(const CTeam& t) { return t.wins.n; }\n')
        # Uses CCount, which only the file before it in the batch brings in.
        write(f"{root}/lib/Games.cpp", "int Games(const CCount& c) { return c.n; }\n")
        batch = f"{root}/build/Unity/unity_0_cxx.cxx"
        write(batch, f'#include "{root}/lib/Team.cpp"\n#include "{root}/lib/Games.cpp"\n')
        write(f"{root}/build/compile_commands.json", json.dumps([{
            "directory": f"{root}/build",
            "command": f"{compiler} -I{root} -std=c++17 -o unity_0.o -c {batch}",
            "file": batch}]))
        # The batch compiles, so the build alone would not see it.
        subprocess.run([compiler, f"-I{root}", "-fsyntax-only", batch], check=True)

        rc, out = run(root)
        expect(rc == 1 and "lib/Games.cpp does not compile alone" in out and "Team.cpp does not" not in out,
               "a file without its include was not found", out)

        write(f"{root}/lib/Games.cpp", '#include "lib/Count.h"\nint Games(const CCount& c) { return c.n; }\n')
        rc, out = run(root)
        expect(rc == 0 and "1 compiled alone" in out, "only the mended file is compiled again", out)
        rc, out = run(root)
        expect(rc == 0 and "0 compiled alone" in out, "unchanged files are compiled again", out)

        # A header that stops including another fails the file that relied on it.
        write(f"{root}/lib/Team.h", "#pragma once\nstruct CCount;\nstruct CTeam { CCount* wins; };\n")
        rc, out = run(root)
        expect(rc == 1 and "lib/Team.cpp does not compile alone" in out, "a changed header was not checked again", out)

        # A header changed while the file that read it compiles: its pass is
        # not kept for the new header, which it never saw.
        write(f"{root}/lib/Team.h", '#pragma once\n#include "lib/Count.h"\nstruct CTeam { CCount wins; };\n')
        write(f"{root}/rewrite", "#pragma once\nstruct CCount;\nstruct CTeam { CCount* wins; };\n")
        rc, out = run(root)
        expect(rc == 0 and not os.path.exists(f"{root}/rewrite"), "the header was not rewritten during the compile", out)
        rc, out = run(root)
        expect(rc == 1 and "lib/Team.cpp does not compile alone" in out,
               "a pass was kept for a header that changed during its compile", out)

        # A new header found before one that was read: "lib/Count.h" named in
        # a file of lib/ is looked for in lib/ first.
        write(f"{root}/lib/Team.h", '#pragma once\n#include "lib/Count.h"\nstruct CTeam { CCount wins; };\n')
        rc, out = run(root)
        expect(rc == 0 and "0 failed" in out, "the mended header does not pass", out)
        rc, out = run(root)
        expect(rc == 0 and "0 compiled alone" in out, "unchanged files are compiled again", out)
        write(f"{root}/lib/lib/Count.h", "#pragma once\nstruct CCount { long count = 0; };\n")
        rc, out = run(root)
        expect(rc == 1 and "lib/Games.cpp does not compile alone" in out and "lib/Team.cpp does not compile alone" in out,
               "a header found before the one that was read did not check its includers again", out)
        os.remove(f"{root}/lib/lib/Count.h")

        # A header reached through a symbolic link that is pointed at another
        # file: the pass was for what the link named then.
        write(f"{root}/lib/Whole.h", "#pragma once\nstruct CScore { int points = 0; };\n")
        write(f"{root}/lib/Declared.h", "#pragma once\nstruct CScore;\n")
        os.symlink("Whole.h", f"{root}/lib/Score.h")
        write(f"{root}/lib/Points.cpp", '#include "lib/Score.h"\nint Points(const CScore& s) { return s.points; }\n')
        # A header found only through CPATH, which the compiler reads from the
        # environment.
        write(f"{root}/one/Extra.h", "#pragma once\nstruct CExtra { int n = 0; };\n")
        write(f"{root}/two/Extra.h", "#pragma once\nstruct CExtra;\n")
        write(f"{root}/lib/Extras.cpp", '#include <Extra.h>\nint Extras(const CExtra& e) { return e.n; }\n')
        # A header named through a linked folder and "..": the compiler opens
        # the file beside the folder the link leads to, not lib/Rules.h.
        write(f"{root}/far/Rules.h", "#pragma once\nstruct CRules { int sets = 3; };\n")
        write(f"{root}/lib/Rules.h", "#pragma once\nstruct CRules { int sets = 3; };\n")
        os.makedirs(f"{root}/far/sub")
        os.symlink("../far/sub", f"{root}/lib/linked")
        write(f"{root}/lib/Sets.cpp", '#include "lib/linked/../Rules.h"\nint Sets(const CRules& r) { return r.sets; }\n')
        commands = [{"directory": f"{root}/build",
                     "command": f"{compiler} -I{root} -std=c++17 -o unity_0.o -c {batch}", "file": batch}]
        for name in ("Points", "Extras", "Sets"):
            commands.append({"directory": f"{root}/build",
                             "command": f"{compiler} -I{root} -std=c++17 -o {name}.o -c {root}/lib/{name}.cpp",
                             "file": f"{root}/lib/{name}.cpp"})
        write(f"{root}/build/compile_commands.json", json.dumps(commands))
        rc, out = run(root, CPATH=f"{root}/one")
        expect(rc == 0 and "0 failed" in out, "the linked header and the one found through CPATH do not pass", out)
        rc, out = run(root, CPATH=f"{root}/one")
        expect(rc == 0 and "0 compiled alone" in out, "unchanged files are compiled again", out)
        os.remove(f"{root}/lib/Score.h")
        os.symlink("Declared.h", f"{root}/lib/Score.h")
        rc, out = run(root, CPATH=f"{root}/one")
        expect(rc == 1 and "lib/Points.cpp does not compile alone" in out,
               "a pass was kept for a symbolic link that names another header now", out)
        rc, out = run(root, CPATH=f"{root}/two")
        expect(rc == 1 and "lib/Extras.cpp does not compile alone" in out,
               "a pass was kept after CPATH changed which header the compiler finds", out)
        write(f"{root}/far/Rules.h", "#pragma once\nstruct CRules;\n")
        rc, out = run(root, CPATH=f"{root}/two")
        expect(rc == 1 and "lib/Sets.cpp does not compile alone" in out,
               "a pass was kept for a header reached through a linked folder and \"..\" that changed", out)
        # The linked folder pointed at another folder: ".." then leads beside it.
        write(f"{root}/far/Rules.h", "#pragma once\nstruct CRules { int sets = 3; };\n")
        rc, out = run(root, CPATH=f"{root}/two")
        expect("lib/Sets.cpp does not compile alone" not in out, "the mended linked header does not pass", out)
        write(f"{root}/near/Rules.h", "#pragma once\nstruct CRules;\n")
        os.makedirs(f"{root}/near/sub")
        os.remove(f"{root}/lib/linked")
        os.symlink("../near/sub", f"{root}/lib/linked")
        rc, out = run(root, CPATH=f"{root}/two")
        expect(rc == 1 and "lib/Sets.cpp does not compile alone" in out,
               "a pass was kept for a linked folder and \"..\" after the link was pointed elsewhere", out)


if __name__ == "__main__":
    main()
