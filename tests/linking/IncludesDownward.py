#!/usr/bin/env python3
# Every folder uses only the folders below it: a source file includes the
# headers of its own folder (its feature folders as well) and of the folders
# of an earlier step of LEVELS, never of a later step nor of another folder of
# its own step (client/ and server/ do not use each other). Every header of the
# checkout is included by its path from the root ("data/QBTeams.h"); Qt's
# generated ui_*.h and *.moc files by their plain names.
#
#   IncludesDownward.py <root of the checkout>
#
# The tests, the benchmarks and the schema stand above every folder and are
# not looked at.
import os
import re
import sys

LEVELS = [
    ['platform'],
    ['platform/office'],
    ['dbcore'],
    ['util'],
    ['formula'],
    ['data'],
    ['desktop/core'],
    ['uikit'],
    ['desktop/ui'],
    ['desktop/office'],
    ['web', 'part/data'],
    ['part/ui', 'impexp'],
    ['client/core', 'server/core'],
    ['client/ui', 'server/ui'],
    ['client', 'server'],
    ['tools'],
]
LEVEL = {folder: i for i, step in enumerate(LEVELS) for folder in step}
# Longest first, so that a file of platform/office/ is office's.
FOLDERS = sorted(LEVEL, key=len, reverse=True)
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.c', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
GENERATED = re.compile(r'^(ui_\w+\.h|\w+\.moc)$')


def folder_of(rel):
    for folder in FOLDERS:
        if rel.startswith(folder + '/'):
            return folder
    return None


def main():
    if len(sys.argv) != 2:
        print('usage: IncludesDownward.py <root of the checkout>', file=sys.stderr)
        return 2
    root = os.path.abspath(sys.argv[1])
    faults = []
    checked = 0
    for top in sorted({f.split('/')[0] for f in LEVEL}):
        for dirpath, dirnames, names in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                mine = folder_of(rel)
                checked += 1
                with open(path, encoding='utf-8', errors='replace') as fh:
                    text = fh.read()
                for m in INCLUDE.finditer(text):
                    inc = m.group(1)
                    line = text.count('\n', 0, m.start()) + 1
                    if GENERATED.match(inc):
                        continue
                    if not os.path.isfile(os.path.join(root, inc)):
                        faults.append('%s:%d: "%s" is not a path from the root of the checkout' % (rel, line, inc))
                        continue
                    theirs = folder_of(inc)
                    if theirs == mine:
                        continue
                    if theirs is None:
                        faults.append('%s:%d: "%s" is not in a folder of the programs' % (rel, line, inc))
                    elif LEVEL[theirs] >= LEVEL[mine]:
                        faults.append('%s:%d: %s/ includes "%s" of %s/, which is not below it'
                                      % (rel, line, mine, inc, theirs))
    for fault in faults:
        print(fault)
    print('checked %d files: %s' % (checked, 'every folder includes only from below it' if not faults
                                     else '%d includes out of order' % len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
