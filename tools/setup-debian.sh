#!/usr/bin/env bash
# Installs, by Debian package name, everything the project needs to build,
# run and test. Safe to run twice: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  unixodbc unixodbc-dev odbcinst libsqliteodbc sqlite3 libsqlite3-dev
  mariadb-server mariadb-client odbc-mariadb
  libssl-dev libfmt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
  xvfb xauth  # a real X server for the window tests that need one (xvfb-run uses xauth)
  libreoffice-calc-nogui libreoffice-dev libreoffice-dev-common libreoffice-script-provider-python
  python3-uno  # the office's Python bridge: tools/templates makes the report templates with it
  fonts-liberation2  # fonts that measure as the templates' Arial
  python3 locales
  chromium  # renders the generated site
  poppler-utils  # turns printed PDF pages into pictures
  time  # /usr/bin/time: the benchmarks' peak memory
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # The MariaDB package would start a system-wide server; ours are private.
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
    $SUDO chmod +x /usr/sbin/policy-rc.d
    trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
  fi
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
echo "setup: all packages present"
