#!/bin/bash
# Checks that every include of the sources runs downward through the layers.
#
# The layers are the folders of the root CMakeLists.txt's list, bottom first. Each top-level
# folder is one layer and its folders stand together in the list (tests/support and tests/road
# are two layers of their own). A source file may include a header of a layer below its own and,
# within its own layer, of its own folder or a folder listed before it. A test or benchmark may
# also include the shared test support. Because the order is one list, an include that passes
# cannot close a loop between two top-level folders.
#
# Usage: check_layers.sh [source folder]   (default: the folder above this script)
# Prints each include that runs upward, with its file and line, and fails when there is one.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

folders=$(awk '/^foreach\(folder IN ITEMS/ { inside = 1; next }
               inside { line = $0; sub(/#.*/, "", line); gsub(/[ \t]/, "", line)
                        done = sub(/\).*/, "", line)
                        if (line != "") print line
                        if (done) exit }' CMakeLists.txt)
if [ -z "$folders" ]; then
  echo "check_layers: no folder list found in $root/CMakeLists.txt" >&2
  exit 2
fi

# The tracked sources (every source below the source folder without git).
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  files=$(git ls-files -- '*.cpp' '*.h')
else
  files=$(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##')
fi

# "file:line:text" of every quoted include, then the check itself.
includes=$(printf '%s\n' "$files" | tr '\n' '\0' |
           xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)
printf '%s\n' "$includes" | awk -v folders="$folders" -v files="$files" '
function top_of(folder,   parts) {
  split(folder, parts, "/")
  return parts[1] == "tests" ? parts[1] "/" parts[2] : parts[1]
}
# The listed folder that holds a path: the longest listed folder it lies in, else the
# top-level folder it lies in when that is a layer ("" for a path of no layer).
function folder_of(path,   best, f, t) {
  best = ""
  for (f in index_of)
    if (index(path, f "/") == 1 && length(f) > length(best)) best = f
  if (best != "") return best
  t = top_of(path)
  return (t in layer_of) ? t : ""
}
function is_test(path) { return path ~ /(^|\/)(tests|benchmarks)\// }
BEGIN {
  n = split(folders, list, "\n")
  layers = 0
  for (i = 1; i <= n; i++) {
    f = list[i]; t = top_of(f)
    index_of[f] = i
    if (!(t in layer_of)) { layer_of[t] = ++layers; last_top = t }
    else if (t != last_top) {
      printf "CMakeLists.txt: folder %s stands apart from the other folders of %s in the list\n", f, t
      bad++
    }
  }
  # A tracked source outside every layer would go unchecked.
  m = split(files, tracked, "\n")
  for (i = 1; i <= m; i++) {
    p = tracked[i]
    if (p !~ /\// || p ~ /^(cmake|examples|scripts)\//) continue
    if (folder_of(p) == "") { printf "%s: lies in no folder of the layer list\n", p; bad++ }
  }
}
{
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
  from = folder_of(file); to = folder_of(inc)
  if (from == "" || to == "") next
  checked++
  lf = layer_of[top_of(from)]; lt = layer_of[top_of(to)]
  if (lt < lf) next
  if (lt == lf) {
    # Within one layer: the own folder or one listed before it; a folder of the top-level
    # folder that is not listed itself belongs to its top-level folder.
    if (index_of[to] <= index_of[from] || !(to in index_of) || !(from in index_of)) next
    printf "%s:%s: includes \"%s\" of %s, listed after its own folder %s\n", file, line, inc, to, from
    bad++
    next
  }
  if (to == "tests/support" && (is_test(file) || top_of(from) == "tests/road")) next
  printf "%s:%s: includes \"%s\" of the layer %s, above its own layer %s\n", file, line, inc, top_of(to), top_of(from)
  bad++
}
END {
  if (bad) { printf "%d include(s) or folder(s) out of layer order\n", bad; exit 1 }
  printf "Includes run downward: %d includes checked over %d layers\n", checked, layers
}'
