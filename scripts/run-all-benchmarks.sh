#!/usr/bin/env bash
# make bench: the benchmarks of every edition in one run, Linux (build/release), Windows under Wine and the
# browser edition in headless chromium, each as its own make target; at the end every goal line together.
# Exits non-zero when a benchmark could not run; a missed goal is shown as MISSED in its line.
#   scripts/run-all-benchmarks.sh
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/.."
make="${MAKE:-make}"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
run() {
  local name="$1"
  shift
  echo "==== $name"
  "$@" 2>&1 | tee "$logs/$name.log"
  local result=${PIPESTATUS[0]}
  if [ "$result" -ne 0 ]; then
    echo "$0: the $name benchmarks did not run through (exit $result)" >&2
    status=1
  fi
}
run linux scripts/run-benchmarks.sh build/release
run windows "$make" --no-print-directory bench-windows
run web "$make" --no-print-directory bench-web

echo
echo "==== every goal"
for name in linux windows web; do
  # Each edition's script repeats its goal lines at its end; the lines after its last "== goals" are those.
  awk '/^== goals/ { n = 0; next } /goal:/ { lines[++n] = $0 } END { for (i = 1; i <= n; ++i) print lines[i] }' \
    "$logs/$name.log" | sed 's/.*\(goal:\)/\1/'
done
exit "$status"
