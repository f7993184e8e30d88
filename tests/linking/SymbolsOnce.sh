#!/usr/bin/env bash
# Every library's code is in a process once: no global function or data is
# defined both in a program and in a shared library it loads, or in two of
# the shared libraries of the build. A static library linked into a shared
# library and also into a program (or into two shared libraries) would give
# two copies of its process-wide state, such as the notice sink.
#
#   SymbolsOnce.sh <folder of the built programs and shared libraries> [list]
#
# With a list (one file name a line, as the build writes it), only the files
# it names are looked at, so that a program another configuration left in the
# folder does not count.
#
# Looks at the strong global definitions (functions, data, read-only data);
# inline functions, templates and vtables without a key function are weak
# or unique and are merged by the loader, so they may be in several.
set -euo pipefail
BIN=${1:?usage: SymbolsOnce.sh <bin folder> [list of built files]}
LIST=${2:-}
cd "$BIN"

WORK=$(mktemp -d /tmp/vk-symbols.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

is_elf() { [ -f "$1" ] && [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

# The symbols the linker defines in every module.
LINKER_SYMBOLS='^(_init|_fini|_start|_edata|_end|__bss_start|__data_start|data_start|_IO_stdin_used|__dso_handle|__TMC_END__)$'

# defs FILE: the strong global definitions of FILE, one name a line, sorted.
defs() {
  local out="$WORK/$(basename "$1").defs"
  if [ ! -f "$out" ]; then
    nm --defined-only --extern-only --format=posix "$1" |
      awk '$2 ~ /^[TDBRGS]$/ { print $1 }' | grep -Ev "$LINKER_SYMBOLS" | sort -u >"$out" || true
  fi
  echo "$out"
}

# needed FILE: the shared libraries of this folder that FILE loads, directly
# or through another of them.
needed() {
  local queue=("$1") seen=() f lib
  while [ ${#queue[@]} -gt 0 ]; do
    f=${queue[0]}
    queue=("${queue[@]:1}")
    for lib in $(readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      [ -f "$lib" ] || continue
      case " ${seen[*]} " in *" $lib "*) continue ;; esac
      seen+=("$lib")
      queue+=("$lib")
    done
  done
  [ ${#seen[@]} -eq 0 ] || printf '%s\n' "${seen[@]}"
}

# twice FILE...: the names defined in more than one of the files, each with
# the files that define it.
twice() {
  local f
  for f in "$@"; do sed "s|\$| $f|" "$(defs "$f")"; done |
    sort -k1,1 | awk '
      $1 == name { files = files ", " $2; n++; next }
      { if (n > 1) print name " in " files; name = $1; files = $2; n = 1 }
      END { if (n > 1) print name " in " files }'
}

libraries=()
programs=()
for f in *; do
  is_elf "$f" || continue
  if [ -n "$LIST" ] && ! grep -qxF "$f" "$LIST"; then continue; fi
  case "$f" in
    *.so | *.so.*) libraries+=("$f") ;;
    *) [ -x "$f" ] && programs+=("$f") ;;
  esac
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "SymbolsOnce: no built program in $BIN" >&2
  exit 1
fi

failed=0
report() {
  # $1: what was checked; stdin: the doubles found
  local doubles
  doubles=$(c++filt)
  if [ -n "$doubles" ]; then
    echo "defined more than once in $1:"
    echo "$doubles" | sed 's/^/  /' | head -n 40
    failed=1
  fi
}

if [ ${#libraries[@]} -gt 1 ]; then
  report "the shared libraries" < <(twice "${libraries[@]}")
fi
for p in "${programs[@]}"; do
  mapfile -t libs < <(needed "$p")
  [ ${#libs[@]} -gt 0 ] || continue
  report "$p and the libraries it loads" < <(twice "$p" "${libs[@]}")
done

echo "checked ${#programs[@]} programs and ${#libraries[@]} shared libraries"
exit $failed
