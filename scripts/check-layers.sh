#!/usr/bin/env bash
# Fails when an include or a link points up a layer. Layers, lowest first:
#     platform <- kernel <- services <- assets <- ui <- app <- online, debug <- player
# A layer uses its own files and those of the layers below; online and debug stand side by
# side and use neither each other. The game-server simulator (sim/) stands apart: it uses no
# layer, and only tests, benchmarks, tools and the player use it. The tests and benchmarks of a layer (tests/<layer>/,
# bench/<layer>/) are held to their layer, the test support files to the layer of the support
# library that holds them; the tools and the benchmark program may use every layer.
#
#     scripts/check-layers.sh <build folder>/layer-targets.txt
# The file, written by the build, lists each target with its layer and the targets it links,
# and each test support file with its layer.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
targets=${1:?usage: check-layers.sh <build folder>/layer-targets.txt}

declare -A rank=([platform]=0 [kernel]=1 [services]=2 [assets]=3 [ui]=4 [app]=5 [online]=6 [debug]=6
                 [player]=7 [tools]=7 [bench]=7 [sim]=0)
declare -A supportLayer=() targetLayer=()
faults=0 files=0 links=0

fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

# May layer $1 use layer $2?
allowed() {
  [[ $1 == "$2" ]] && return 0
  if [[ $2 == sim ]]; then
    [[ $1 == player || $1 == tools || $1 == bench || ${inTests:-} == 1 ]]
    return
  fi
  [[ -n ${rank[$2]:-} ]] && ((rank[$2] < rank[$1]))
}

# The layer of an included repository path, or nothing for one outside the layers.
layer_of() {
  local path=$1 first second
  first=${path%%/*}
  if [[ $path == bench/support/* ]]; then
    return 0  # the allocation counter serves every layer's benchmarks
  elif [[ -n ${rank[$first]:-} ]]; then
    echo "$first"
  elif [[ $first == tests && $path == tests/support/* ]]; then
    echo "${supportLayer[$path]:-unlisted}"
  elif [[ $first == tests || $first == bench ]]; then
    second=${path#*/}
    second=${second%%/*}
    [[ -n ${rank[$second]:-} ]] && echo "$second"
  fi
  return 0
}

# Checks the quoted includes of the files under $2 (or of the file $2) against layer $1.
check_includes() {
  local layer=$1 place=$root/$2 where text path used
  [[ -e $place ]] || return 0
  while IFS= read -r hit; do
    where=${hit%%:#*}
    text=${hit#*:#}
    [[ $text =~ include[[:space:]]*\"([^\"]+)\" ]] || continue
    path=${BASH_REMATCH[1]}
    used=$(layer_of "$path")
    if [[ $used == unlisted ]]; then
      fault "${where#"$root"/}: includes $path, which no test support library holds"
    elif [[ -n $used ]] && ! allowed "$layer" "$used"; then
      fault "${where#"$root"/}: $layer includes $path, of the layer $used above it"
    fi
  done < <(grep -rnHE --include='*.h' --include='*.hpp' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$place" |
           sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#/\1:#/')
  files=$((files + $(find "$place" \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | wc -l)))
}

[[ -r $targets ]] || { echo "check-layers: cannot read $targets" >&2; exit 2; }
while read -r name layer rest; do
  if [[ $name == file ]]; then
    supportLayer[$rest]=$layer
  else
    [[ -n ${rank[$layer]:-} ]] || fault "$name: unknown layer $layer"
    targetLayer[$name]=$layer
  fi
done < "$targets"

# ---- Includes ----
for layer in "${!rank[@]}"; do
  check_includes "$layer" "$layer"
  inTests=1
  [[ $layer == bench ]] || check_includes "$layer" "bench/$layer"
  check_includes "$layer" "tests/$layer"
  inTests=
done
for path in "${!supportLayer[@]}"; do check_includes "${supportLayer[$path]}" "$path"; done
while IFS= read -r file; do
  path=${file#"$root"/}
  [[ -n ${supportLayer[$path]:-} ]] || fault "$path: in no test support library (tests/CMakeLists.txt)"
done < <(find "$root/tests/support" -type f \( -name '*.h' -o -name '*.cpp' \))

# ---- Links ----
while read -r name layer rest; do
  [[ $name == file ]] && continue
  for link in $rest; do
    [[ -n ${targetLayer[$link]:-} ]] || continue
    links=$((links + 1))
    inTests=
    [[ $name == *_tests ]] && inTests=1
    allowed "$layer" "${targetLayer[$link]}" ||
      fault "$name ($layer) links $link, of the layer ${targetLayer[$link]} above it"
  done
done < "$targets"

if ((faults > 0)); then
  echo "check-layers: $faults include(s) or link(s) point up a layer" >&2
  exit 1
fi
echo "check-layers: $files files and $links links point down"
