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

# The fonts a Windows system has in its Fonts folder and the program relies on: Tahoma, the dialogs' font.
# Debian's Wine carries its own Tahoma (fonts-wine) but does not load it from /usr/share/wine/fonts, so
# without this "Tahoma" becomes whatever fontconfig offers on the machine (DejaVu Sans, or Liberation Sans
# where fonts-liberation is installed), and the dialogs' metrics would depend on the machine's fonts.
# Marlett likewise: Wine draws the boxes of the title bars it paints itself (unmanaged windows) with its
# glyphs, which show as the letters "0 1 r" without it.
wine_fonts=(/usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf /usr/share/wine/fonts/marlett.ttf)

# wine_new_prefix LOG: makes the prefix, with unmanaged windows (Wine waits about 2 s for a window manager
# on every hidden window otherwise), no crash dialog that waits for a click, and Tahoma in its Fonts
# folder (with Marlett); the output goes to LOG. Fails when one of them is missing (package fonts-wine).
wine_new_prefix() {
  local font
  for font in "${wine_fonts[@]}"; do
    [ -f "$font" ] || { echo "wine: $font is missing (package fonts-wine)" >&2; return 1; }
  done
  wine wineboot -i </dev/null >>"$1" 2>&1
  cp "${wine_fonts[@]}" "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$1" 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >>"$1" 2>&1
}

# start_xvfb LOG: starts Xvfb on a display number the server picks itself (-displayfd: it takes the first
# free one and writes it back, so two runs started together cannot pick the same), with its output in
# LOG, exports DISPLAY and leaves the server's process id in xvfb_pid for the caller to end. The screen is
# 1280 x 1024, or WIDTHxHEIGHT as WINE_RUN_SCREEN names it. Fails when no display could be started.
# -noreset: by default the server starts afresh whenever its last client leaves, and drops a client that
# connects in that moment; a client that comes and goes before the program under test (the accessibility
# bus writing its address onto the root window) would then cost the program its display.
start_xvfb() {
  local log="$1" numberfile
  xvfb_pid=""
  numberfile="$(mktemp "${TMPDIR:-/tmp}/varnholt-display-XXXXXX")"
  Xvfb -displayfd 3 -screen 0 "${WINE_RUN_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 3>"$numberfile" >"$log" 2>&1 &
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
