#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Dovrin needs.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc
  libxml2-dev zlib1g-dev libjpeg62-turbo-dev libxlsxwriter-dev libssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the private database server of the MySQL and ODBC tests, its ODBC driver and driver manager
  mariadb-server mariadb-client odbc-mariadb unixodbc
  iso-codes unzip xauth xvfb fonts-dejavu-core locales
  # the metrics of Arial and Courier New, in which the paper forms are drawn
  fonts-liberation
  # the desktop's opener behind "View" and "View 'eric.log'", and a PDF viewer for the print file
  xdg-utils xpdf
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests that check that engine results do not follow the user's locale run under German.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
