#!/usr/bin/env bash
# Runs a command beside a private MariaDB server made for it, and stops the server again on
# every way out (the command's end, a failure, an interrupt):
#
#   bash scripts/with_test_database.sh FOLDER COMMAND [ARGUMENTS...]
#   bash scripts/with_test_database.sh --restart FOLDER
#
# The server keeps its data in FOLDER/data and its temporary files in FOLDER/tmp (its own, never
# shared with another server), and is reached through the socket FOLDER/mysqld.sock (no network
# port). Where FOLDER's path holds anything but ASCII letters, digits and "/._+-" (MariaDB's
# install script splits a path at a blank) or is too long for a socket, data, temporary files and
# socket go to a folder of their own in ${TMPDIR:-/tmp} (in /tmp where that path is no plainer)
# instead. Either way the data is made anew for every run and removed at its end, however the run
# ends. The server runs as the current user, root included, needs no host name that resolves,
# and logs to FOLDER/error.log. The command sees
#   DOVRIN_MYSQL_TEST  the connection string of the scratch database through the MySQL driver
#   DOVRIN_ODBC_TEST   the same database through ODBC (the data source "DovrinTest" of the
#                      MariaDB ODBC driver, described in FOLDER/odbc.ini, which ODBCINI names)
#   DOVRIN_TEST_DATABASE_REQUIRED=1, which makes the database tests fail where the strings are
#                      missing instead of being skipped
#   DOVRIN_TEST_SERVER_RESTART  a program (FOLDER/restart-server) that stops the server and starts
#                      it again as it ran, on the same data and socket, and returns once it
#                      answers (exit 0; else 1 with the reason), as the second form does: for the
#                      tests of what a connection meets when its server restarts. The stop at the
#                      end stops a server so restarted too.
# and, when the server cannot be started, DOVRIN_TEST_DATABASE_ERROR with the reason in place
# of the connection strings: the command still runs, and the database tests fail with it.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 FOLDER COMMAND [ARGUMENTS...] | $0 --restart FOLDER" >&2
  exit 2
fi
restart=
if [ "$1" = --restart ]; then
  restart=1
  shift
fi
folder=$1
shift
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

database=dovrin_test
user=dovrin
# Holds the characters that connection strings must quote, so that the quoting is tested too.
password='Dovrin;Test}1'

server_pid=
# The folder that holds the server's data and socket in place of FOLDER, when there is one; its
# path is noted in FOLDER/server-folder so that a run whose shell was killed outright leaves it
# to the next run to remove.
server_folder=
data=
temporary=
socket=

find_program() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then
      command -v "$name"
      return 0
    fi
    if [ -x "/usr/sbin/$name" ]; then
      echo "/usr/sbin/$name"
      return 0
    fi
  done
  return 1
}

# True while the process runs: a server that ended but that this shell has not waited for yet
# (its child, stopped by a restart) runs no more.
running() {
  kill -0 "$1" 2>/dev/null || return 1
  local state
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null)
  [ "$state" != Z ]
}

# The server whose pid file is this folder's, where one runs: an earlier run's that its shell left
# behind when it was killed outright, or one that a restart started.
pid_file_server() {
  local pid
  pid=$(cat "$folder/mysqld.pid" 2>/dev/null)
  [ -n "$pid" ] && running "$pid" && grep -qsF -- "--pid-file=$folder/mysqld.pid" "/proc/$pid/cmdline" &&
    echo "$pid"
}

# Stops a server, at last by force; waits for it where it is this shell's child.
stop_process() {
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null
  for i in $(seq 1 300); do
    running "$pid" || break
    sleep 0.1
  done
  running "$pid" && kill -KILL "$pid" 2>/dev/null
  for i in $(seq 1 100); do
    running "$pid" || break
    sleep 0.1
  done
  [ "$pid" = "$server_pid" ] && wait "$pid" 2>/dev/null
  return 0
}

stop_server() {
  local pid
  if [ -n "$server_pid" ] && running "$server_pid"; then
    stop_process "$server_pid"
  elif [ -n "$server_pid" ]; then
    wait "$server_pid" 2>/dev/null
  fi
  # A server restarted under the same pid file.
  pid=$(pid_file_server) && stop_process "$pid"
  server_pid=
  # The logs stay for a look afterwards; the data goes.
  if [ -n "$data" ]; then
    rm -rf "$data" "$temporary"
  fi
  if [ -n "$server_folder" ]; then
    rm -rf "$server_folder"
    rm -f "$folder/server-folder"
    server_folder=
  fi
}

# True when the install script can take the path: it passes the data folder's path to chown
# unquoted, so a blank or a wildcard in it breaks the install.
plain_path() {
  local LC_ALL=C
  [[ $1 =~ ^[A-Za-z0-9/._+-]+$ ]]
}

# Makes the folder for data and socket where FOLDER cannot hold them; on failure returns 1.
make_server_folder() {
  local base=${TMPDIR:-/tmp}
  # The folder's name adds 22 bytes to the base, its socket's name 12 more.
  if ! plain_path "$base" || [ ! -d "$base" ] || [ $(( ${#base} + 34 )) -gt 100 ]; then
    base=/tmp
  fi
  server_folder=$(mktemp -d "$base/dovrin-mariadb.XXXXXX") || { server_folder=; return 1; }
  echo "$server_folder" >"$folder/server-folder"
}

# Waits until the server (its pid, the client) answers on the socket; on failure prints the
# reason and returns 1.
await_server() {
  local pid=$1 client=$2 i
  for i in $(seq 1 600); do
    if ! running "$pid"; then
      echo "the MariaDB server stopped while starting:"
      tail -n 20 "$folder/error.log" 2>/dev/null
      return 1
    fi
    if "$client" --no-defaults --socket="$socket" -uroot -e "SELECT 1" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  echo "the MariaDB server did not answer within 60 seconds:"
  tail -n 20 "$folder/error.log" 2>/dev/null
  return 1
}

# Stops the server of the folder's pid file and starts it again as it ran (the same data and
# socket); on failure prints the reason and returns 1.
restart_server() {
  local pid client argument
  client=$(find_program mariadb mysql) || { echo "the MariaDB client (mariadb) is not installed"; return 1; }
  pid=$(pid_file_server) || { echo "no server runs with the pid file $folder/mysqld.pid"; return 1; }
  # Its command line and its environment (where its temporary files go, TMPDIR, among it), not the
  # caller's.
  local command=() environment=()
  while IFS= read -r -d '' argument; do command+=("$argument"); done <"/proc/$pid/cmdline"
  while IFS= read -r -d '' argument; do environment+=("$argument"); done <"/proc/$pid/environ"
  socket=
  for argument in "${command[@]}"; do
    case "$argument" in --socket=*) socket=${argument#--socket=} ;; esac
  done
  [ -n "$socket" ] || { echo "the server $pid names no socket"; return 1; }
  stop_process "$pid"
  if running "$pid"; then
    echo "the server $pid did not stop"
    return 1
  fi
  # The server keeps none of the caller's files open: a caller waits for its own to close.
  (
    for argument in /proc/self/fd/*; do
      argument=${argument##*/}
      [ "$argument" -gt 2 ] 2>/dev/null && eval "exec $argument>&-"
    done
    exec env -i "${environment[@]}" "${command[@]}"
  ) </dev/null >/dev/null 2>&1 &
  await_server $! "$client"
}

# Starts the server; on failure prints the reason and returns 1.
start_server() {
  local server install client
  server=$(find_program mariadbd mysqld) || { echo "the MariaDB server (mariadbd) is not installed"; return 1; }
  install=$(find_program mariadb-install-db mysql_install_db) || { echo "mariadb-install-db is not installed"; return 1; }
  client=$(find_program mariadb mysql) || { echo "the MariaDB client (mariadb) is not installed"; return 1; }

  # A server that an earlier run left behind (its shell killed outright) still holds the folder.
  local old
  old=$(pid_file_server) && stop_process "$old"
  if [ -f "$folder/server-folder" ]; then
    local old_folder
    old_folder=$(cat "$folder/server-folder" 2>/dev/null)
    case "$old_folder" in
      */dovrin-mariadb.*) rm -rf "$old_folder" ;;
    esac
    rm -f "$folder/server-folder"
  fi
  rm -rf "$folder/data" "$folder/tmp" "$folder/mysqld.pid" "$folder/mysqld.sock" "$folder/error.log"

  # A socket's path must be short (108 bytes), and the install script cannot take every path.
  data="$folder/data"
  temporary="$folder/tmp"
  socket="$folder/mysqld.sock"
  if [ ${#socket} -gt 100 ] || ! plain_path "$folder"; then
    make_server_folder || { echo "no folder for the server's data and socket in ${TMPDIR:-/tmp} or /tmp"; return 1; }
    data="$server_folder/data"
    temporary="$server_folder/tmp"
    socket="$server_folder/mysqld.sock"
  fi
  # The server's temporary files go to a folder of its own: at its start (and at the install's) a
  # server removes every file of its temporary folder whose name begins with "#sql", so that in a
  # temporary folder shared with another server it removes the other's temporary tables while they
  # are in use, and the other fails.
  mkdir -p "$temporary" || { echo "no temporary folder for the server at $temporary"; return 1; }

  local as_user=()
  # The server refuses to run as root unless it is told to.
  [ "$(id -u)" = 0 ] && as_user=(--user=root)
  # Small logs and buffers and no flushing at every commit: a scratch server starts in a moment.
  local options=(--tmpdir="$temporary" --innodb-log-file-size=4M --innodb-buffer-pool-size=32M --innodb-flush-log-at-trx-commit=0
                 --innodb-doublewrite=0 --innodb-file-per-table=0 --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci)

  # Without --force the install script stops where neither the host's name nor "localhost"
  # resolves (a container or a minimal root without /etc/hosts); the server, reached through its
  # socket alone, needs neither.
  if ! "$install" --no-defaults "${as_user[@]}" --datadir="$data" --auth-root-authentication-method=normal \
         --skip-test-db --skip-name-resolve --force "${options[@]}" >"$folder/install.log" 2>&1; then
    echo "mariadb-install-db failed:"
    # Its errors first: its own words of advice at the end hide them.
    grep -E "ERROR|\[ERROR\]|[Ee]rror:" "$folder/install.log" | head -n 10
    tail -n 20 "$folder/install.log"
    return 1
  fi

  "$server" --no-defaults "${as_user[@]}" --datadir="$data" --socket="$socket" --skip-networking \
    --pid-file="$folder/mysqld.pid" --log-error="$folder/error.log" "${options[@]}" >/dev/null 2>&1 &
  server_pid=$!

  if ! await_server "$server_pid" "$client"; then
    running "$server_pid" || server_pid=
    return 1
  fi

  # The tests make databases of their own beside the scratch database, so the user may create any.
  if ! "$client" --no-defaults --socket="$socket" -uroot 2>&1 <<SQL
CREATE DATABASE $database CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER '$user'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO '$user'@'localhost';
SQL
  then
    echo "the scratch database could not be made"
    return 1
  fi

  local script
  script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
  printf '#!/usr/bin/env bash\nexec bash %q --restart %q\n' "$script" "$folder" >"$folder/restart-server"
  chmod +x "$folder/restart-server"

  cat >"$folder/odbc.ini" <<INI
[DovrinTest]
Description = The scratch database of the test run
Driver = MariaDB Unicode
Socket = $socket
INI
  return 0
}

if [ -n "$restart" ]; then
  restart_server >&2
  exit
fi

trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

export DOVRIN_TEST_DATABASE_REQUIRED=1
unset DOVRIN_MYSQL_TEST DOVRIN_ODBC_TEST DOVRIN_TEST_DATABASE_ERROR DOVRIN_TEST_SERVER_RESTART
started=$(date +%s%N)
if start_server >"$folder/start.log" 2>&1; then
  echo "-- MariaDB test server ready in $(( ($(date +%s%N) - started) / 1000000 )) ms (socket $socket)"
  quoted_password="\"${password//\"/\"\"}\""
  export DOVRIN_MYSQL_TEST="Provider=MSDASQL;Driver={MariaDB};Socket=$socket;Database=$database;UID=$user;PWD=$quoted_password"
  export ODBCINI="$folder/odbc.ini"
  export DOVRIN_ODBC_TEST="Provider=MSDASQL;DSN=DovrinTest;Database=$database;UID=$user;PWD=$quoted_password"
  export DOVRIN_TEST_SERVER_RESTART="$folder/restart-server"
else
  reason=$(tail -n 25 "$folder/start.log")
  echo "-- MariaDB test server not started: $reason" >&2
  export DOVRIN_TEST_DATABASE_ERROR="The MariaDB test server did not start: $reason"
fi

"$@"
