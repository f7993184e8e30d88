#!/bin/sh
# A private MariaDB server for the database tests: its own data folder, a
# socket only (no network), the current user as the server's user.
#
#   tools/mariadb-private.sh start <dir>   install (first time) and start;
#                                          prints the export lines to eval
#   tools/mariadb-private.sh stop <dir>    shut it down
#
# After `eval "$(tools/mariadb-private.sh start /tmp/vkdb)"` the tests find
# the data source vktest_mysql (database vktest, user root over the socket)
# through ODBCINI and VK_TEST_MYSQL_DSN.
set -eu

usage() {
    echo "usage: $0 start|stop <dir>" >&2
    exit 2
}

[ $# -eq 2 ] || usage
cmd=$1
dir=$2

find_prog() {
    for p in "$@"; do
        if command -v "$p" >/dev/null 2>&1; then command -v "$p"; return 0; fi
        for d in /usr/sbin /usr/local/sbin /usr/bin; do
            if [ -x "$d/$p" ]; then echo "$d/$p"; return 0; fi
        done
    done
    return 1
}

client() {
    "$CLIENT" --no-defaults --protocol=socket --socket="$sock" -uroot "$@"
}

case "$cmd" in
start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    sock="$dir/sock"
    data="$dir/data"
    # A server empties its temporary folder of "#sql*" files when it starts:
    # one of its own, so that a second server on the machine (another test
    # run, a benchmark) leaves this one's running queries alone.
    tmp="$dir/tmp"
    user=$(id -un)
    SERVER=$(find_prog mariadbd mysqld) || { echo "mariadbd not found" >&2; exit 1; }
    INSTALL=$(find_prog mariadb-install-db mysql_install_db) || { echo "mariadb-install-db not found" >&2; exit 1; }
    CLIENT=$(find_prog mariadb mysql) || { echo "mariadb client not found" >&2; exit 1; }

    mkdir -p "$tmp"
    if [ ! -d "$data/mysql" ]; then
        mkdir -p "$data"
        "$INSTALL" --no-defaults --datadir="$data" --user="$user" \
            --auth-root-authentication-method=normal --skip-test-db \
            >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; exit 1; }
    fi

    if [ -f "$dir/mariadbd.pid" ] && kill -0 "$(cat "$dir/mariadbd.pid")" 2>/dev/null; then
        : # already running
    else
        # A throw-away server: a commit is not forced to the disk.
        "$SERVER" --no-defaults --datadir="$data" --tmpdir="$tmp" --socket="$sock" --skip-networking \
            --user="$user" --pid-file="$dir/mariadbd.pid" --log-error="$dir/error.log" \
            --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
            --innodb-buffer-pool-size=64M --innodb-log-file-size=16M \
            --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
            >/dev/null 2>&1 &
        tries=0
        until client -e 'SELECT 1' >/dev/null 2>&1; do
            tries=$((tries + 1))
            if [ $tries -gt 120 ]; then
                echo "MariaDB did not start; see $dir/error.log" >&2
                tail -20 "$dir/error.log" >&2 || true
                exit 1
            fi
            sleep 0.5
        done
    fi

    client -e 'CREATE DATABASE IF NOT EXISTS vktest CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci'

    # OPTION 67108864 lets one statement text hold several statements.
    cat >"$dir/odbc.ini" <<EOF
[vktest_mysql]
Description = Private MariaDB of the tests
Driver = MariaDB Unicode
SOCKET = $sock
DATABASE = vktest
USER = root
PASSWORD =
CHARSET = utf8mb4
OPTION = 67108864
EOF
    echo "export ODBCINI=$dir/odbc.ini"
    echo "export VK_TEST_MYSQL_DSN=vktest_mysql"
    ;;
stop)
    dir=$(cd "$dir" 2>/dev/null && pwd) || exit 0
    sock="$dir/sock"
    pidfile="$dir/mariadbd.pid"
    [ -f "$pidfile" ] || exit 0
    pid=$(cat "$pidfile")
    ADMIN=$(find_prog mariadb-admin mysqladmin) || ADMIN=""
    if [ -n "$ADMIN" ]; then
        "$ADMIN" --no-defaults --protocol=socket --socket="$sock" -uroot shutdown >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
    else
        kill "$pid" 2>/dev/null || true
    fi
    tries=0
    while kill -0 "$pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt 120 ] && { kill -9 "$pid" 2>/dev/null || true; break; }
        sleep 0.5
    done
    ;;
*)
    usage
    ;;
esac
