#!/usr/bin/env bash
# The browser edition's benchmarks in headless chromium (bench/web/bench.mjs), measured in one run: the
# main window's start-up beside a bare page, a dialog from its key press, what a first visit loads. Prints
# the goal lines together at the end, as scripts/run-benchmarks.sh does.
#   scripts/run-benchmarks-web.sh [build/web]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/.." && pwd)"
site="${1:-$source_dir/build/web}"
[ -f "$site/index.html" ] || { echo "$0: no page in $site (make web builds it)" >&2; exit 2; }
. "$here/lib-web-driver.sh"
web_driver_setup "$source_dir" || exit 2

log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "== web"
node "$source_dir/bench/web/bench.mjs" "$site" | tee "$log"
status=${PIPESTATUS[0]}
echo
echo "== goals"
grep -o 'goal:.*' "$log" || echo "(no goal lines)"
exit "$status"
