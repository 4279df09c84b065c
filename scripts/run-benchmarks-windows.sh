#!/usr/bin/env bash
# Runs the Windows benchmark programs of a build folder under Wine, all in one Wine prefix and on one
# headless X server (scripts/wine-run.sh), and prints their goal lines together at the end.
#   scripts/run-benchmarks-windows.sh build/windows-bench
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
[ -f "$build/bench/startup_bench.exe" ] || { echo "$0: no Windows benchmarks in $build/bench" >&2; exit 2; }

root="$(mktemp -d "${TMPDIR:-/tmp}/varnholt-wine-bench-XXXXXX")"
log="$root/bench.log"
trap 'rm -rf "$root"' EXIT
# One prefix and one X server for every program: a first run sets them up, the next reuse them.
# Wine, its wineserver and the X server all run on one core, the first this script may use. Nearly all
# the time of a window call under Wine is its round trip to the wineserver, and a round trip to another
# core costs about five times one on the same core (40 against 8 us here), and varies with whatever else
# the machine does. On one core the figures repeat within a few per cent, and the program's own work is
# not lost among the wake-ups of processes on other cores. The floors the goals are read against run in
# the same way.
core=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
cd "$build/bench"
status=0
for program in dialog_bench.exe startup_bench.exe; do
  echo "== ${program%.exe}"
  if ! taskset -c "$core" "$here/wine-run.sh" --keep "$root/wine" "$program" 2>&1 | tr -d '\r' | tee -a "$log"; then
    echo "$0: $program failed" >&2
    status=1
  fi
done
echo
echo "== goals"
grep -o 'goal:.*' "$log" || echo "(no goal lines)"
exit $status
