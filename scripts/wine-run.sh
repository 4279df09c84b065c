#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it: a Wine prefix of its own in a temporary
# folder, a headless X server, no desktop entries written into HOME, no crash dialog that waits for a
# click, unmanaged windows (Wine waits about 2 s for a window manager on every hidden window otherwise).
# The wineserver is started here, persistent, with its output in the folder's log, and ended at the end.
#
#   scripts/wine-run.sh [--keep DIR] PROGRAM.exe [ARGUMENTS...]
#
# The program runs in the current folder; its exit code is this script's. With --keep DIR the prefix is
# made (or reused) in DIR and left there. WINE_RUN_SCREEN (WIDTHxHEIGHT) and WINE_RUN_DPI set the screen
# and the resolution the program meets. WINE_RUN_SETUP names a script run after the prefix is ready
# (with WINEPREFIX set), for example to install something into it first.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib-wine.sh"

keep=""
if [ "${1:-}" = "--keep" ]; then
  keep="$2"
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--keep DIR] PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  root="$(cd "$keep" && pwd)"
else
  root="$(mktemp -d "${TMPDIR:-/tmp}/varnholt-wine-XXXXXX")"
fi
wine_settings "$root/prefix"
mkdir -p "$WINEPREFIX"   # the wineserver started below needs the folder

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  if [ -z "$keep" ]; then
    rm -rf "$root"
  fi
}
trap cleanup EXIT

# A display of our own, numbered by the X server.
if [ -z "${WINE_RUN_DISPLAY:-}" ]; then
  start_xvfb "$root/xvfb.log" || { echo "wine-run: no X display could be started" >&2; exit 2; }
else
  export DISPLAY="$WINE_RUN_DISPLAY"
fi

wineserver -p </dev/null >>"$root/wineserver.log" 2>&1
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine_new_prefix "$root/wineboot.log"
  wineserver -k   # ends the persistent server, which writes the registry first
  wineserver -w
  wineserver -p </dev/null >>"$root/wineserver.log" 2>&1
fi
# The resolution Windows is set to, in dots per inch (96 is 100 %, 144 is 150 %), as WINE_RUN_DPI names it.
if [ -n "${WINE_RUN_DPI:-}" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$WINE_RUN_DPI" /f \
    </dev/null >>"$root/wineboot.log" 2>&1
fi
if [ -n "${WINE_RUN_SETUP:-}" ]; then
  "$WINE_RUN_SETUP"
fi

set +e
wine "$@" </dev/null
status=$?
set -e
exit "$status"
