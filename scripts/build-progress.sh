#!/usr/bin/env bash
# Builds the given targets showing the build's progress on one line; when the build fails,
# shows everything it printed other than progress (the errors and the failed commands).
#
#     scripts/build-progress.sh <build folder> <jobs> <targets...>
set -uo pipefail
dir=$1 jobs=$2
shift 2

log=$(mktemp)
trap 'rm -f "$log"' EXIT
width=$(($(tput cols 2>/dev/null || echo 80) - 1))

NINJA_STATUS='[%f/%t] ' cmake --build "$dir" -j "$jobs" --target "$@" 2>&1 | tee "$log" |
  while IFS= read -r line; do
    [[ $line =~ ^\[[0-9]+/[0-9]+\]\  ]] && printf '\r\033[K%s' "${line:0:width}"
  done
status=${PIPESTATUS[0]}
printf '\r\033[K'
if [ "$status" -ne 0 ]; then
  grep -Ev '^\[[0-9]+/[0-9]+\] ' "$log" >&2
fi
exit "$status"
