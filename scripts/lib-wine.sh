# What the scripts that run Windows programs under Wine share; sourced, not run.

# wine_settings PREFIX: the Wine prefix in PREFIX, quiet, 64-bit, no desktop entries written into HOME,
# no Mono or Gecko installed, on X (not Wayland).
wine_settings() {
  export WINEPREFIX="$1"
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  export WINEARCH=win64
  unset WAYLAND_DISPLAY
}

# wine_new_prefix LOG: makes the prefix, with unmanaged windows (Wine waits about 2 s for a window manager
# on every hidden window otherwise) and no crash dialog that waits for a click; the output goes to LOG.
wine_new_prefix() {
  wine wineboot -i </dev/null >>"$1" 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$1" 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >>"$1" 2>&1
}

# start_xvfb LOG: starts Xvfb on a display number the server picks itself (-displayfd: it takes the first
# free one and writes it back, so two runs started together cannot pick the same), with its output in
# LOG, exports DISPLAY and leaves the server's process id in xvfb_pid for the caller to end. Fails when no
# display could be started.
start_xvfb() {
  local log="$1" numberfile
  xvfb_pid=""
  numberfile="$(mktemp "${TMPDIR:-/tmp}/varnholt-display-XXXXXX")"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberfile" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$numberfile" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -s "$numberfile" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=":$(tr -d '[:space:]' <"$numberfile")"
    rm -f "$numberfile"
    return 0
  fi
  rm -f "$numberfile"
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  return 1
}
