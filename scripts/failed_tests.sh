#!/usr/bin/env bash
# Prints, in a few lines, which tests failed in one ctest run and why, from the output of
# `ctest --output-on-failure` kept in LOG:
#
#   bash scripts/failed_tests.sh NAME LOG
#
# For every test that did not pass: its result line, then the lines of its output that say what
# went wrong (a failed assertion with its values, a script's FAIL, a crash, an exception, a
# timeout), a few lines for each of the first four, the names alone of the next eight. The whole
# output of a run is long; this is what is read at its end.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 NAME LOG" >&2
  exit 2
fi
name=$1
log=$2
[ -f "$log" ] || { echo "-- $name: no output kept ($log)"; exit 0; }

LC_ALL=C awk -v name="$name" '
  function cut(text, width) { return length(text) > width ? substr(text, 1, width) "..." : text }
  # A test result line: " 12/211 Test #37: Suite.Name ....***Failed  0.09 sec".
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    inside = 0
    if ($0 !~ /Passed +[0-9.]+ sec *$/ && $0 !~ /Not Run|Disabled|Skipped/) {
      failed++
      line = $0
      sub(/ +# GetParam\(\).*\.\.\./, " ...", line)
      gsub(/\.\.\.\.+/, " ", line)
      # The first few with their reasons, then only the names of a few more; the rest are counted.
      inside = failed <= 4
      if (failed <= 12) out = out "   " cut(line, 240) "\n"
      if (!inside) next
      shown = 0
      after = 0
    }
    next
  }
  /^ +Start +[0-9]+: / { inside = 0; next }
  /^[0-9]+% tests passed/ { summary = $0; inside = 0; next }
  # A line that says what went wrong, and the few after it (the values of an assertion).
  inside && /[Ff]ail|FAIL|[Ee]rror|[Tt]imeout|[Ee]xception|terminate|[Ss]egmentation|Abort|what\(\)|signal|Sanitizer|Check failed/ { after = 5 }
  inside && after > 0 && shown < 5 && !/^\[ +(RUN|OK|FAILED) +\]/ {
    out = out "      " cut($0, 300) "\n"
    shown++
    after--
  }
  END {
    if (failed > 0) printf "-- %s: %d test(s) failed%s\n%s%s", name, failed, (summary != "" ? " (" summary ")" : ""), out,
                           (failed > 12 ? "   and " (failed - 12) " more (see " FILENAME ")\n" : "")
    else if (summary != "") print "-- " name ": " summary
    else print "-- " name ": the run ended before its summary"
  }
' "$log"
