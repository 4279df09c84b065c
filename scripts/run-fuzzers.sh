#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, all at once, each from its seed corpus
# in fuzz/corpus/<name>/ and the seeds the build made from the program's own files in
# <build>/fuzz/seeds/<name>/ (and its dictionary fuzz/<name>.dict when there is one). New inputs go to a
# scratch corpus in the build folder, never into the repository; a finding is kept there and fails.
# Usage: scripts/run-fuzzers.sh [build-folder] [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${2:-60}

targets=("$build"/fuzz/*_fuzz)
if [ ! -x "${targets[0]}" ]; then
  echo "run-fuzzers: no fuzz targets in $build/fuzz (build the fuzz preset first)" >&2
  exit 2
fi

pids=()
names=()
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  work="$build/fuzz-runs/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$work/artifacts/")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  seeds=("fuzz/corpus/$name")
  [ -d "$build/fuzz/seeds/$name" ] && seeds+=("$build/fuzz/seeds/$name")
  "$target" "${options[@]}" "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  work="$build/fuzz-runs/$name"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no finding"
  else
    status=1
    echo "fuzz $name: FINDING (log: $work/log, input: $work/artifacts/)" >&2
    grep -E -A 8 'ERROR|data sheet:|levelFromText|SUMMARY' "$work/log" | head -n 30 >&2 || true
  fi
done
exit $status
