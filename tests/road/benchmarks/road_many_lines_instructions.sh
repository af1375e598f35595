#!/usr/bin/env bash
# Instructions per line of one large invoice down the road, inclusive in its processing function
# (road::TRoadWarehouse::ProcessInbox), as valgrind's callgrind counts them: repeatable on a busy
# machine, where times are not. One run of the many-lines benchmark per size (1,000, 4,000 and
# 10,000 lines unless sizes are given), side by side; each prints "<lines> lines: <instructions
# per line>", and at the end the ratio of the largest size's figure to the smallest's (linear
# work keeps it near 1). A benchmark program of another build (a baseline) may be given:
#
#   bash tests/road/benchmarks/road_many_lines_instructions.sh build/bin/dovrin_road_road_many_lines_bench [<lines> ...]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <many-lines benchmark program> [<lines> ...]" >&2
  exit 2
fi
bench=$(realpath "$1")
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 4000 10000)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

pids=()
for lines in "${sizes[@]}"; do
  (cd "$(dirname "$bench")" &&
     valgrind --tool=callgrind --toggle-collect='road::TRoadWarehouse::ProcessInbox*' \
       --callgrind-out-file="$out/$lines.callgrind" "$bench" "$lines" >"$out/$lines.txt" 2>"$out/$lines.err") &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

echo "many-lines benchmark: $bench"
first=""
last=""
for lines in "${sizes[@]}"; do
  total=$(awk '/^(summary|totals):/ { print $2; exit }' "$out/$lines.callgrind" 2>/dev/null || true)
  if [ -z "$total" ]; then
    echo "$lines lines: no count (see below)"
    tail -5 "$out/$lines.err"
    status=1
    continue
  fi
  per=$(awk -v t="$total" -v n="$lines" 'BEGIN { printf "%.0f", t / n }')
  echo "$lines lines: $per instructions per line ($(awk -v p="$per" 'BEGIN { printf "%.3f", p / 1e6 }') M)"
  sed 's/^/  /' "$out/$lines.txt"
  [ -n "$first" ] || first=$per
  last=$per
done
if [ -n "$first" ] && [ -n "$last" ]; then
  awk -v a="$first" -v b="$last" -v s="${sizes[0]}" -v l="${sizes[-1]}" \
    'BEGIN { printf "instructions per line at %d against %d lines: x%.3f\n", l, s, b / a }'
fi
exit $status
