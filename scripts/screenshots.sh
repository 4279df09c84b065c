#!/usr/bin/env bash
# Takes the README's screenshots from the real program on a headless X server: the main window with its
# "Neue Waffe" menu open, the heavy pistol's caliber dialog, the firearm features dialog and the
# targeting and security dialog, each reached by the keys a user presses, and the data sheet that the
# session writes when Esc ends it there.
#
#   scripts/screenshots.sh [program] [output folder]    (defaults: build/release/varnholt, docs/screenshots)
#
# The program runs in a scratch folder (it writes waffe.txt there) with a stand-in xdg-open first on PATH,
# so no editor starts when the design is finished.
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/release/varnholt}")
output=$(realpath -m "${2:-docs/screenshots}")
[ -x "$program" ] || { echo "no program at $program (build it with: make build)" >&2; exit 1; }

scripts/install-deps.sh xvfb xdotool imagemagick x11-utils openbox

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# The stand-in for the desktop's opener: notes what it was asked to open, opens nothing.
mkdir -p "$scratch/bin" "$scratch/work" "$output"
cat >"$scratch/bin/xdg-open" <<'EOF'
#!/bin/sh
printf '%s\n' "$*" >>"$(dirname "$0")/../opened.txt"
EOF
chmod +x "$scratch/bin/xdg-open"

# A display of our own: Xvfb picks a free number and writes it to the descriptor it is given.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$scratch/display")"
# A window manager, so that the pictures show the title bars with the dialogs' captions.
openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
sleep 1

(cd "$scratch/work" && PATH="$scratch/bin:$PATH" QT_QPA_PLATFORM=xcb exec "$program") >"$scratch/program.log" 2>&1 &
pids+=($!)

# Waits for the visible top-level window of that exact title and prints its id.
window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) || {
        echo "no window \"$1\" appeared; the program said:" >&2
        cat "$scratch/program.log" >&2
        exit 1
    }
    xdotool windowactivate --sync "$id" 2>/dev/null || true
    sleep 0.5
    echo "$id"
}

# Saves the screen's part that the window covers, with its frame, as <name>.png.
shoot() {
    local id=$1 name=$2 info X Y WIDTH HEIGHT left=0 right=0 top=0 bottom=0 extents
    # xwininfo, not xdotool: under a reparenting window manager xdotool counts the frame's offset twice.
    info=$(xwininfo -id "$id")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    if [ -n "$extents" ]; then IFS=, read -r left right top bottom <<<"$extents"; fi
    sleep 0.3
    import -window root "$scratch/screen.png"
    convert "$scratch/screen.png" \
        -crop "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))" +repage \
        "$output/$name.png"
    echo "saved $output/$name.png"
}

main=$(window "Varnholt - Drevmark V1.02")
xdotool key alt+w
sleep 0.5
shoot "$main" main-window
xdotool key Escape Escape
sleep 0.3

# "Neue Waffe" > "Schwere Pistole"; the first caliber is chosen by the space bar.
xdotool key alt+w
sleep 0.3
xdotool key s
caliber=$(window "Schwere Pistole - Kaliber")
xdotool key space
shoot "$caliber" caliber-heavy-pistol
xdotool key Return

features=$(window "Feuerwaffen - Features")
shoot "$features" firearm-features
xdotool key Return

# OK through the dialogs in between, up to the targeting and security dialog.
for _ in $(seq 12); do
    xdotool search --onlyvisible --name '^Zielerfassung und Sicherheit$' >/dev/null && break
    xdotool key Return
    sleep 0.7
done
security=$(window "Zielerfassung und Sicherheit")
shoot "$security" targeting-security

# Esc ends the chain: the data sheet is written and handed to the (stand-in) editor.
xdotool key Escape
for _ in $(seq 50); do [ -s "$scratch/opened.txt" ] && break; sleep 0.1; done
if [ -s "$scratch/work/waffe.txt" ] && grep -q 'waffe.txt' "$scratch/opened.txt" 2>/dev/null; then
    # Kept beside the pictures as the data sheet of the session they show (code page 1252, CR LF).
    cp "$scratch/work/waffe.txt" "$output/waffe.txt"
    echo "data sheet written and handed to the editor: $output/waffe.txt"
else
    echo "warning: no data sheet was written or opened" >&2
fi
