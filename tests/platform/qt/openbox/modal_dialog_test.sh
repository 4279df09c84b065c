#!/usr/bin/env bash
# A modal dialog under openbox (run on a display of its own by scripts/on-display.sh): its hints offer
# neither minimise nor maximise, openbox offers no maximise for it, and when openbox minimises it all the
# same (as its title bar's box and its key do, taking the owner with it) the dialog and its owner come
# back at once, so that the program never vanishes from the screen. Skipped (77) without openbox or the
# X tools.
#   modal_dialog_test.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
for tool in openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# openbox names itself before it is done starting; a window mapped in between may stay unmanaged.
sleep 1
(cd "$scratch" && QT_QPA_PLATFORM=xcb exec "$program") >"$scratch/program.log" 2>&1 &
pids+=($!)
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varnholt - ' | head -n 1)
[ -n "$main" ] || { cat "$scratch/program.log"; echo "FAIL: no main window"; exit 1; }
# "Neue Waffe" > "Schwere Pistole"; on a busy machine a key may come before the menu is open, so the
# menu is opened again (Esc first) until the dialog is there.
dialog=
for _ in 1 2 3 4; do
    xdotool windowactivate --sync "$main" 2>/dev/null
    sleep 1
    xdotool key alt+w
    sleep 1
    xdotool key s
    dialog=$(timeout 5 xdotool search --sync --onlyvisible --name '^Schwere Pistole - Kaliber$' | head -n 1)
    [ -n "$dialog" ] && break
    xdotool key Escape Escape
done
[ -n "$dialog" ] || { cat "$scratch/program.log"; echo "FAIL: no caliber dialog"; exit 1; }
sleep 0.5

# The Motif hints: functions without minimise (8) and maximise (16), decorations without their boxes
# (32, 64), neither of them "all but those named" (1).
hints=$(xprop -id "$dialog" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r flags functions decorations _ <<<"$hints"
[ -n "$flags" ] || fail "the dialog has no Motif hints"
(( (functions & 25) == 0 )) || fail "the Motif functions $functions offer minimise or maximise"
(( (decorations & 97) == 0 )) || fail "the Motif decorations $decorations show minimise or maximise"
xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' || fail "the dialog is no dialog window"
xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q 'window id' || fail "the dialog is transient for no window"
xprop -id "$dialog" _NET_WM_STATE | grep -q '_NET_WM_STATE_MODAL' || fail "the dialog is not modal"
allowed=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
grep -q MAXIMIZE <<<"$allowed" && fail "openbox offers maximise: $allowed"

# Minimised as openbox's title-bar box does it: the dialog and its owner are back on the screen.
xdotool windowminimize "$dialog"
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
for _ in $(seq 30); do viewable "$dialog" && viewable "$main" && break; sleep 0.1; done
viewable "$dialog" || fail "the dialog stays minimised"
viewable "$main" || fail "the main window stays minimised"
xprop -id "$dialog" WM_STATE | grep -q 'Normal' || fail "the dialog is not in the normal state again"

# The dialog still works: Esc ends it and the main window takes the keyboard again.
xdotool key Escape
for _ in $(seq 30); do viewable "$dialog" || break; sleep 0.1; done
viewable "$dialog" && fail "Esc did not end the dialog"

if (( failures > 0 )); then
    cat "$scratch/program.log"
    exit 1
fi
echo "modal dialog under openbox: no minimise, no maximise, back at once when minimised"
