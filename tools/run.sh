#!/usr/bin/env bash
# Sets up a Debian machine, builds the programs and runs the system on its
# embedded default: an SQLite database reached through the data source
# "Quorbell", registered as a user data source of unixODBC.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash tools/setup-debian.sh

BUILD=${VK_RUN_BUILD_DIR:-$ROOT/out}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
BIN="$BUILD/bin"

DSN=${VK_DSN:-Quorbell}
DATA_DIR=${XDG_DATA_HOME:-${HOME:-/root}/.local/share}/quorbell
DB_FILE="$DATA_DIR/quorbell.db"
mkdir -p "$DATA_DIR"

# The data source: added once, never overwriting another entry.
if ! odbcinst -q -s -h -n "$DSN" >/dev/null 2>&1; then
  tmpl=$(mktemp)
  printf '[%s]\nDescription=Intramural sports league (embedded)\nDriver=SQLite3\nDatabase=%s\nTimeout=15000\n' "$DSN" "$DB_FILE" >"$tmpl"
  odbcinst -i -s -h -f "$tmpl" >/dev/null
  rm -f "$tmpl"
  echo "run: registered the user data source $DSN ($DB_FILE)"
fi

# vkdb.ini beside the programs names the data source and its kind. A new
# installation (no database yet) gets a member-id salt of its own (15
# random lower-case letters): with the delivered salt anyone can try every
# candidate id against the stored digests. An existing vkdb.ini is kept as
# it is, and a database that exists already keeps the delivered salt, since
# its stored digests rely on them.
new_salt() {
  local salt="" byte
  while [ ${#salt} -lt 15 ]; do
    for byte in $(od -An -N32 -tu1 /dev/urandom); do
      # 234 = 9 * 26: the bytes below it give every letter equally often.
      if [ "$byte" -lt 234 ] && [ ${#salt} -lt 15 ]; then
        salt+=$(printf "\\$(printf '%03o' $((97 + byte % 26)))")
      fi
    done
  done
  printf '%s' "$salt"
}
if [ ! -f "$BIN/vkdb.ini" ]; then
  {
    printf '[database]\ndsn=%s\ndriver=SQLite\n' "$DSN"
    if [ ! -f "$DB_FILE" ]; then
      printf 'member_id_salt=%s\n' "$(new_salt)"
    fi
  } >"$BIN/vkdb.ini.tmp"
  mv -f "$BIN/vkdb.ini.tmp" "$BIN/vkdb.ini"
fi

"$BIN/qbschema"

# An empty database gets the small sample campus. qbsample keeps its login
# beside the database in a file only this user can read, once the campus is
# in place (never for users of a build that was stopped), so that later
# runs can show it; a filled database is left as it is. A build is all or
# nothing: a stopped one leaves the database empty and no login file, and
# the next run builds the campus again.
LOGIN_FILE="$DATA_DIR/sample-login.txt"
rc=0
sample=$("$BIN/qbsample" --size small --login-file "$LOGIN_FILE") || rc=$?
case $rc in
0)
  printf '%s\n' "$sample" | grep -v '^sample login:'
  echo "run: filled the database with the sample campus; its login is kept in $LOGIN_FILE"
  ;;
4)
  echo "run: the database already holds a campus"
  ;;
5)
  echo "run: the database holds a sample campus whose build was stopped part way; to start again, remove" \
       "$DB_FILE and run tools/run.sh again" >&2
  exit "$rc"
  ;;
*)
  # A campus built whose login file could not be written: its logins
  # are shown here or nowhere.
  printf '%s\n' "$sample" | grep '^sample login:' >&2 || true
  echo "run: the sample campus could not be built (qbsample exit code $rc)" >&2
  exit "$rc"
  ;;
esac
# The desktop program's New Season password: a setting of this
# installation (a hash in vkqbclnt.ini), generated once and kept with the
# sample login.
if ! grep -qs '^password_hash=' "$BIN/vkqbclnt.ini"; then
  season=$(head -c 12 /dev/urandom | base64 | tr -d '/+=\n')
  printf '%s\n' "$season" | "$BIN/qbschema" --new-season-password >/dev/null
  (
    umask 077
    touch "$LOGIN_FILE"
    grep -v '^sample New Season password:' "$LOGIN_FILE" >"$LOGIN_FILE.tmp" || true
    printf 'sample New Season password: %s\n' "$season" >>"$LOGIN_FILE.tmp"
    chmod 600 "$LOGIN_FILE.tmp"
    mv -f "$LOGIN_FILE.tmp" "$LOGIN_FILE"
  )
fi
if [ -f "$LOGIN_FILE" ]; then
  cat "$LOGIN_FILE"
fi
echo "run: the database of data source $DSN is ready; programs are in $BIN"

# The desktop program, where there is a display to show it on; without one
# the web site is written instead.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: starting QbClient"
  exec "$BIN/QbClient"
fi
echo "run: no display (DISPLAY and WAYLAND_DISPLAY are not set): QbClient is not started; writing the web site instead"

# A full generation of the web site. The sample campus transfers nothing;
# exit code 4 means the pages were written but the upload program that the
# transfer settings name could not be started.
rc=0
"$BIN/VkQbWeb" Quorbell || rc=$?
case $rc in
0) ;;
4)
  echo "run: the pages are written, but the upload program of the transfer settings could not be started" \
       "(VkQbWeb exit code 4)" >&2
  exit "$rc"
  ;;
*)
  echo "run: the web site could not be written completely (VkQbWeb exit code $rc)" >&2
  exit "$rc"
  ;;
esac
# The page folder: the transfer settings' page_directory, else "pages"
# beside the programs.
PAGES=""
if [ "$(sed -n 's/^driver=//p' "$BIN/vkdb.ini")" = "SQLite" ] && [ -f "$DB_FILE" ]; then
  PAGES=$(sqlite3 "$DB_FILE" "SELECT page_directory FROM qb_web_setting_securities ORDER BY id LIMIT 1" 2>/dev/null || true)
fi
PAGES=${PAGES%/}
[ -n "$PAGES" ] || PAGES="$BIN/pages"
case $PAGES in
/*) ;;
*) PAGES="$BIN/$PAGES" ;;  # a relative page folder lies beside the programs
esac
echo "run: the web site's home page is $PAGES/leagues.html"
