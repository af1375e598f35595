#!/bin/bash
# Checks that no source of the program keeps a table in one of Qt's hashes (QHash, QMultiHash,
# QSet). Qt 6 finds a hash's room inside functions it declares noexcept (its inserts, and the moves
# of its removals): where memory runs out there, the program ends instead of the work being refused.
# The program's tables are standard maps and sets, whose inserts report a want of memory by
# std::bad_alloc; MapValue (platform/map_value.h) reads them as Qt's value() reads a hash. Tests may
# use Qt's hashes, as they use Qt's other classes to check the program.
#
# Usage: check_containers.sh [source folder]   (default: the folder above this script)
# Prints each use with its file and line, and fails when there is one.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  files=$(git ls-files -- '*.cpp' '*.h')
else
  files=$(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##')
fi
program=$(printf '%s\n' "$files" | grep -vE '(^|/)(tests|benchmarks)/' || true)
uses=$(printf '%s\n' "$program" | tr '\n' '\0' | xargs -0 grep -HnE '\bQ(Multi)?Hash\b|\bQSet\b|<Q(Multi)?Hash>|<QSet>' || true)
if [ -n "$uses" ]; then
  printf '%s\n' "$uses"
  echo "check_containers: a table of the program in a hash of Qt's (use std::unordered_map, std::map or std::set)" >&2
  exit 1
fi
echo "No table of the program in a hash of Qt's: $(printf '%s\n' "$program" | grep -c .) files checked"
