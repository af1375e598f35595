#!/usr/bin/env bash
# Instructions per document of the road, inclusive in its processing function
# (road::TRoadWarehouse::ProcessInbox), as valgrind's callgrind counts them: repeatable on a
# busy machine, where times are not. Two runs of the road's benchmark side by side:
#   - one pass over 600 documents that are all in the inbox before it (--one-pass 600);
#   - 1,000 documents in blocks of 100 (each block queued before the road takes it).
# Each prints "<mode>: <instructions per document>" with the benchmark's own line of statements
# and durable commits per document. A benchmark program of another build (a baseline) may be
# given in place of this build's:
#
#   bash tests/road/benchmarks/road_instructions.sh build/bin/dovrin_road_road_bench [<one-pass documents> <block documents>]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <road benchmark program> [<one-pass documents> <block documents>]" >&2
  exit 2
fi
bench=$(realpath "$1")
one_pass=${2:-600}
blocks=${3:-1000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() {  # name, then the benchmark's arguments
  local name=$1
  shift
  (cd "$(dirname "$bench")" &&
     valgrind --tool=callgrind --toggle-collect='road::TRoadWarehouse::ProcessInbox*' \
       --callgrind-out-file="$out/$name.callgrind" "$bench" "$@" >"$out/$name.txt" 2>"$out/$name.err")
}
measure one-pass --one-pass "$one_pass" &
first=$!
measure blocks "$blocks" &
second=$!
status=0
wait $first || status=1
wait $second || status=1

report() {  # name, documents, label
  local total
  total=$(awk '/^(summary|totals):/ { print $2; exit }' "$out/$1.callgrind" 2>/dev/null || true)
  if [ -z "$total" ]; then
    echo "$3: no count (see below)"
    tail -5 "$out/$1.err"
    return
  fi
  awk -v t="$total" -v n="$2" -v l="$3" 'BEGIN { printf "%s: %.0f instructions per document (%.3f M)\n", l, t / n, t / n / 1e6 }'
  grep -m1 "statements through the database layer" "$out/$1.txt" | sed 's/^ */  /' || true
  grep -m1 "not stored" "$out/$1.txt" | sed 's/^ */  /' || true
}
echo "road benchmark: $bench"
report one-pass "$one_pass" "one pass over $one_pass queued documents"
report blocks "$blocks" "$blocks documents in blocks of 100"
exit $status
