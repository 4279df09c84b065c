#!/usr/bin/env bash
# Runs every benchmark program in <builddir>/bench/ and then prints the goal lines of all of them
# together. Exits non-zero when a program fails; a missed goal is shown as MISSED in its line.
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <builddir>" >&2
  exit 2
fi
bench_dir="$1/bench"
if [ ! -d "$bench_dir" ]; then
  echo "$0: no benchmarks in $bench_dir (build with VARNHOLT_BENCH=ON)" >&2
  exit 2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ran=0
for program in "$bench_dir"/*_bench; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  ran=$((ran + 1))
  echo "== $(basename "$program")"
  if ! "$program" | tee -a "$log"; then
    echo "$0: $(basename "$program") failed" >&2
    status=1
  fi
done
if [ "$ran" -eq 0 ]; then
  echo "$0: no benchmark programs in $bench_dir" >&2
  exit 2
fi

echo
echo "== goals"
grep -o 'goal:.*' "$log" || echo "(no goal lines)"
exit $status
