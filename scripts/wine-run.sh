#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it: a Wine prefix of its own in a temporary
# folder, a headless X server, no desktop entries written into HOME, no crash dialog that waits for a
# click, unmanaged windows (Wine waits about 2 s for a window manager on every hidden window otherwise).
# The wineserver is started here, persistent, with its output in the folder's log, and ended at the end.
#
#   scripts/wine-run.sh [--keep DIR] PROGRAM.exe [ARGUMENTS...]
#
# The program runs in the current folder; its exit code is this script's. With --keep DIR the prefix is
# made (or reused) in DIR and left there. WINE_RUN_SETUP names a script run after the prefix is ready
# (with WINEPREFIX set), for example to install something into it first.
set -euo pipefail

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
export WINEPREFIX="$root/prefix"
mkdir -p "$WINEPREFIX"   # the wineserver started below needs the folder
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEARCH=win64
unset WAYLAND_DISPLAY

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  if [ -z "$keep" ]; then
    rm -rf "$root"
  fi
}
trap cleanup EXIT

# A display of our own: the first free number from 90 on.
if [ -z "${WINE_RUN_DISPLAY:-}" ]; then
  for number in $(seq 90 189); do
    if [ ! -e "/tmp/.X${number}-lock" ] && [ ! -e "/tmp/.X11-unix/X${number}" ]; then
      Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$root/xvfb.log" 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X${number}" ] && break
        sleep 0.05
      done
      if kill -0 "$xvfb_pid" 2>/dev/null; then
        export DISPLAY=":$number"
        break
      fi
      xvfb_pid=""
    fi
  done
  [ -n "${DISPLAY:-}" ] || { echo "wine-run: no X display could be started" >&2; exit 2; }
else
  export DISPLAY="$WINE_RUN_DISPLAY"
fi

wineserver -p </dev/null >>"$root/wineserver.log" 2>&1
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot -i </dev/null >>"$root/wineboot.log" 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$root/wineboot.log" 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >>"$root/wineboot.log" 2>&1
  wineserver -k   # ends the persistent server, which writes the registry first
  wineserver -w
  wineserver -p </dev/null >>"$root/wineserver.log" 2>&1
fi
if [ -n "${WINE_RUN_SETUP:-}" ]; then
  "$WINE_RUN_SETUP"
fi

set +e
wine "$@" </dev/null
status=$?
set -e
exit "$status"
