#!/usr/bin/env bash
# Runs a command on a headless X server of its own and ends the server afterwards; the command's exit
# code is this script's. The server picks a free display number itself and names it only once it takes
# connections (start_xvfb in lib-wine.sh), so tests run side by side never meet on one display, as
# xvfb-run's guessed number can. The server keeps running as clients come and go (-noreset), so a
# client that connects while an earlier one leaves is not turned away.
#   scripts/on-display.sh COMMAND [ARGUMENTS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib-wine.sh"
log="$(mktemp "${TMPDIR:-/tmp}/varnholt-xvfb-XXXXXX")"
if ! WINE_RUN_SCREEN="${XVFB_SCREEN:-1280x1024}" start_xvfb "$log"; then
  cat "$log" >&2
  rm -f "$log"
  echo "on-display: no X server could be started" >&2
  exit 1
fi
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$log"' EXIT
set +e
"$@"
exit $?
