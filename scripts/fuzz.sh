#!/usr/bin/env bash
# The fuzz build (clang 14, libFuzzer, ASan + UBSan in build-fuzz/) and its runs:
#   scripts/fuzz.sh run      every target for FUZZ_SECONDS (default 60) each, JOBS at a time,
#                            then executions per second, coverage and findings per target
#   scripts/fuzz.sh regress  every target once over its seeds and its past findings
#   scripts/fuzz.sh seeds    rewrites the cipher-text seeds from the build's sample keys
# Seeds are tests/fuzz/corpus/<target>/, dictionaries tests/fuzz/dict/<target>.dict, past
# findings tests/fuzz/findings/<target>/. A run works on copies under build-fuzz/fuzz-run/.
# FUZZ_TARGETS="json_records save_file" limits a run or a regression run to those targets.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
fuzz=$root/tests/fuzz
jobs=${JOBS:-$(nproc)}
seconds=${FUZZ_SECONDS:-60}
# An input slower than a second, an allocation over 256 MiB: each is a finding.
limits=(-timeout=1 -malloc_limit_mb=256 -rss_limit_mb=2048)
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

configure_and_build() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Ninja, as every build folder; one that another generator made is configured afresh.
  grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt" || rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DQUILL_SANITIZE=fuzzer -DQUILL_TESTS=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" -j "$jobs" --target quill_fuzz_targets quill_fuzz_seeds >/dev/null
}

targets() {
  local bin name
  for bin in "$build"/tests/fuzz/fuzz_*; do
    name=${bin##*/fuzz_}
    if [ -z "${FUZZ_TARGETS:-}" ] || [[ " $FUZZ_TARGETS " == *" $name "* ]]; then echo "$name"; fi
  done
}

regress() {
  local name failed=0 inputs
  for name in $(targets); do
    mapfile -t inputs < <(find "$fuzz/corpus/$name" "$fuzz/findings/$name" -type f 2>/dev/null | sort)
    if [ ${#inputs[@]} -eq 0 ]; then
      echo "fuzz_$name: no seeds" >&2
      failed=1
      continue
    fi
    if "$build/tests/fuzz/fuzz_$name" "${limits[@]}" "${inputs[@]}" >"$build/regress-$name.log" 2>&1; then
      echo "fuzz_$name: ${#inputs[@]} inputs pass"
    else
      echo "fuzz_$name: FAILED (log: $build/regress-$name.log)" >&2
      tail -n 30 "$build/regress-$name.log" >&2
      failed=1
    fi
  done
  return $failed
}

run_one() {
  local name=$1 work=$build/fuzz-run/$1
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/findings"
  cp "$fuzz/corpus/$name"/* "$work/corpus/" 2>/dev/null || true
  local dict=()
  [ -f "$fuzz/dict/$name.dict" ] && dict=(-dict="$fuzz/dict/$name.dict")
  # Lower priority: the machine is shared, and a fuzzer always has more work.
  nice -n "${FUZZ_NICE:-10}" "$build/tests/fuzz/fuzz_$name" "${limits[@]}" "${dict[@]}" \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/findings/" \
    "$work/corpus" >"$work/log" 2>&1 || true
}

report() {
  local name work execs rate cov ft found
  printf '%-20s %12s %10s %8s %8s  %s\n' target executions exec/s cov ft findings
  for name in $(targets); do
    work=$build/fuzz-run/$name
    [ -f "$work/log" ] || continue
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$work/log" | tail -n 1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$work/log" | tail -n 1 | cut -d' ' -f2)
    found=$(find "$work/findings" -type f | sed 's|.*/||' | tr '\n' ' ')
    printf '%-20s %12s %10s %8s %8s  %s%s\n' "fuzz_$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" \
      "${found:-none}" "$([ -n "$rate" ] && [ "$rate" -lt 1000 ] && echo '  (under 1000 exec/s)')"
  done
}

case ${1:-run} in
  run)
    configure_and_build
    export -f run_one
    export build fuzz seconds
    export limits_text="${limits[*]}"
    targets | xargs -P "$jobs" -I{} bash -c 'limits=($limits_text); run_one "$1"' _ {}
    report
    ;;
  report) report ;;
  regress)
    configure_and_build
    regress
    ;;
  seeds)
    configure_and_build
    "$build/tests/fuzz/quill_fuzz_seeds" "$fuzz/corpus"
    ;;
  *)
    echo "usage: $0 run|regress|seeds|report" >&2
    exit 2
    ;;
esac
