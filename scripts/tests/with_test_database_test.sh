#!/usr/bin/env bash
# The private MariaDB server of scripts/with_test_database.sh starts where a fresh machine would
# stop it, answers its scratch database's user over its socket, and leaves nothing behind:
#
#   with_test_database_test.sh unresolved-host   in a namespace of its own where neither the host's
#                                                name nor "localhost" resolves (no /etc/hosts)
#   with_test_database_test.sh folder-with-blank the folder's path holds a blank and an umlaut;
#                                                the run ends by an interrupt of the script
#   with_test_database_test.sh restart           the command restarts the server, which answers
#                                                again on the same data, as it ran before (its
#                                                temporary files where they went); the run's end
#                                                stops it
#
# Exits 77 (skipped) with the reason where the case cannot be set up here.
set -uo pipefail

script="$(cd "$(dirname "$0")/.." && pwd)/with_test_database.sh"
case_name=${1:-}

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

installed() {
  command -v "$1" >/dev/null 2>&1 || [ -x "/usr/sbin/$1" ]
}
if ! installed mariadbd && ! installed mysqld; then
  [ -n "${CI:-}${DOVRIN_TEST_DATABASE_REQUIRED:-}" ] && fail "the MariaDB server (mariadbd) is not installed"
  skip "the MariaDB server (mariadbd) is not installed"
fi
client=mariadb
installed mariadb || client=mysql

work=$(mktemp -d "${TMPDIR:-/tmp}/dovrin-server-test.XXXXXX") || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT

# The command run beside the server: it notes the server's pid and socket, and logs in as the
# scratch database's user through the socket of the connection string.
probe=$(cat <<'PROBE'
[ -z "${DOVRIN_TEST_DATABASE_ERROR:-}" ] || { echo "$DOVRIN_TEST_DATABASE_ERROR" >&2; exit 1; }
[ -n "${DOVRIN_MYSQL_TEST:-}" ] || { echo "no connection string" >&2; exit 1; }
socket=${DOVRIN_MYSQL_TEST#*Socket=}
socket=${socket%%;*}
[ -S "$socket" ] || { echo "no socket at $socket" >&2; exit 1; }
echo "$socket" >"$NOTES/socket"
cat "$FOLDER/mysqld.pid" >"$NOTES/pid"
"$CLIENT" --no-defaults --socket="$socket" -udovrin -p'Dovrin;Test}1' dovrin_test \
  -N -e "SELECT CONCAT('answers ', DATABASE())" >"$NOTES/answer" 2>&1
"$CLIENT" --no-defaults --socket="$socket" -udovrin -p'Dovrin;Test}1' -N -e "SELECT @@tmpdir" >"$NOTES/tmpdir" 2>&1
PROBE
)
mkdir -p "$work/notes"
export NOTES="$work/notes" CLIENT="$client"

# The server is gone, its data (the first argument) and its temporary folder (the second) with it,
# and the command got its answer.
expect_answered_and_gone() {
  local data=$1 temporary=$2
  [ "$(cat "$NOTES/answer" 2>/dev/null)" = "answers dovrin_test" ] ||
    fail "the scratch database did not answer over the socket: $(cat "$NOTES/answer" 2>/dev/null)"
  local pid
  pid=$(cat "$NOTES/pid")
  [ -n "$pid" ] || fail "no pid file of the server"
  if kill -0 "$pid" 2>/dev/null && grep -qsF -- "--pid-file=$FOLDER/mysqld.pid" "/proc/$pid/cmdline"; then
    fail "the server $pid still runs after the run"
  fi
  [ ! -e "$data" ] || fail "the server's data stays at $data"
  # Its temporary files went to a folder of its own (a server removes the "#sql"
  # files of its temporary folder at its start, another server's among them), gone with it.
  [ "$(cat "$NOTES/tmpdir" 2>/dev/null)" = "$temporary" ] ||
    fail "the server's temporary folder is $(cat "$NOTES/tmpdir" 2>/dev/null), not its own $temporary"
  [ ! -e "$temporary" ] || fail "the server's temporary folder stays at $temporary"
  [ ! -e "$(cat "$NOTES/socket")" ] || fail "the socket stays at $(cat "$NOTES/socket")"
  [ -s "$FOLDER/error.log" ] || fail "the server's log is gone from $FOLDER"
}

case "$case_name" in
  unresolved-host)
    unshare --uts --mount true 2>/dev/null ||
      skip "unshare --uts --mount is not permitted here, so no namespace without host names can be made"
    : >"$work/hosts"
    export FOLDER="$work/database"
    # Empty /etc/hosts and a host name nobody knows, seen only inside the namespace.
    unshare --uts --mount bash -c '
      mount --bind "$1/hosts" /etc/hosts && hostname dovrin-unknown-host || exit 90
      if getent hosts localhost >/dev/null || getent hosts dovrin-unknown-host >/dev/null; then exit 91; fi
      shift
      exec bash "$@"' namespace "$work" "$script" "$FOLDER" bash -c "$probe" >"$work/run.log" 2>&1
    status=$?
    [ $status = 90 ] && skip "an empty /etc/hosts cannot be mounted in the namespace"
    [ $status = 91 ] && skip "host names still resolve without /etc/hosts here (through another service)"
    [ $status = 0 ] || fail "the run ended with $status: $(cat "$work/run.log")"
    expect_answered_and_gone "$FOLDER/data" "$FOLDER/tmp"
    ;;
  folder-with-blank)
    export FOLDER="$work/Steuer Software/dövrin/test-database"
    mkdir -p "$work/tmp"
    # The script's own interrupt, as a Ctrl-C or a stop of the test run sends it.
    TMPDIR="$work/tmp" bash "$script" "$FOLDER" bash -c "$probe"'
      kill -TERM $PPID' >"$work/run.log" 2>&1
    status=$?
    [ $status = 143 ] || fail "the interrupted run ended with $status, not 143: $(cat "$work/run.log")"
    server_folder=$(dirname "$(cat "$NOTES/socket")")
    case "$server_folder" in
      "$work/tmp/"*) ;;
      *) fail "data and socket were not kept in the temporary folder but in $server_folder" ;;
    esac
    expect_answered_and_gone "$server_folder" "$server_folder/tmp"
    [ -z "$(ls -A "$work/tmp")" ] || fail "the run left $(ls -A "$work/tmp") in the temporary folder"
    [ ! -e "$FOLDER/server-folder" ] || fail "the note of the server's folder stays"
    ;;
  restart)
    export FOLDER="$work/database"
    bash "$script" "$FOLDER" bash -c "$probe"'
      "$CLIENT" --no-defaults --socket="$socket" -udovrin -p"Dovrin;Test}1" dovrin_test \
        -e "CREATE TABLE kept (n INT); INSERT INTO kept VALUES (7)" || exit 1
      # Restarted from a process whose temporary folder the server has no use for.
      TMPDIR="$NOTES/no-such-folder" "$DOVRIN_TEST_SERVER_RESTART" || exit 1
      restarted=$(cat "$FOLDER/mysqld.pid")
      [ "$restarted" != "$(cat "$NOTES/pid")" ] || { echo "the server kept its pid $restarted" >&2; exit 1; }
      echo "$restarted" >"$NOTES/restarted"
      "$CLIENT" --no-defaults --socket="$socket" -udovrin -p"Dovrin;Test}1" dovrin_test \
        -N -e "SELECT CONCAT(\"answers \", DATABASE(), \" \", n) FROM kept WHERE EXISTS
               (SELECT 1 FROM information_schema.PROCESSLIST)" >"$NOTES/answer" 2>&1' >"$work/run.log" 2>&1
    status=$?
    [ $status = 0 ] || fail "the run ended with $status: $(cat "$work/run.log")"
    [ "$(cat "$NOTES/answer" 2>/dev/null)" = "answers dovrin_test 7" ] ||
      fail "the restarted server did not answer with its data: $(cat "$NOTES/answer" 2>/dev/null)"
    echo "answers dovrin_test" >"$NOTES/answer"
    echo "$(cat "$NOTES/restarted")" >"$NOTES/pid"
    expect_answered_and_gone "$FOLDER/data" "$FOLDER/tmp"
    ;;
  *)
    echo "usage: $0 unresolved-host|folder-with-blank|restart" >&2
    exit 2
    ;;
esac
echo "passed: $case_name"
