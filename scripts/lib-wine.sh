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

# start_xvfb LOG: starts Xvfb on the first free display from 90 on, with its output in LOG, exports
# DISPLAY and leaves the server's process id in xvfb_pid for the caller to end. Fails when no display
# could be started.
start_xvfb() {
  local log="$1" number
  xvfb_pid=""
  for number in $(seq 90 189); do
    if [ ! -e "/tmp/.X${number}-lock" ] && [ ! -e "/tmp/.X11-unix/X${number}" ]; then
      Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X${number}" ] && break
        sleep 0.05
      done
      if kill -0 "$xvfb_pid" 2>/dev/null; then
        export DISPLAY=":$number"
        return 0
      fi
      xvfb_pid=""
    fi
  done
  return 1
}
