#!/usr/bin/env bash
# Runs the tests that walk the whole chain of dialogs from the main window and write the data sheet, and
# those of the dialogs' look and title bars, in a Wayland session as a Wayland desktop runs the program:
# weston on its headless backend, Qt through its Wayland plugin (QT_QPA_PLATFORM=wayland, qt6-wayland).
#   scripts/test-wayland.sh TEST-RUNNER
# Exits with 77, which CTest shows as a skip with the reason printed, where weston or the plugin is missing.
set -euo pipefail
runner=$1
filter='ChainTest.*:WholeDesign.*:ShellNewDesign.*:ShellExit.*:DialogLook.*:ButtonFaces.*'

if ! command -v weston >/dev/null; then
    echo "skipped: weston is not installed (Debian package weston)"
    exit 77
fi
if ! compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null; then
    echo "skipped: Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)"
    exit 77
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/varnholt-wayland-XXXXXX")
chmod 700 "$runtime"
weston_pid=
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-varnholt --no-config \
    --idle-time=0 --width=1024 --height=768 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/wayland-varnholt" ] && break
    sleep 0.1
done
if [ ! -S "$runtime/wayland-varnholt" ]; then
    echo "weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi

# The headless backend has no seat, and Qt's text-input support then reads the missing input device when
# a line edit is clicked; no input method is asked for here (a desktop session has its seat).
# The client's requests are logged (WAYLAND_DEBUG=client, on standard error) for the owners' check below;
# the rest of standard error is shown as it is.
status=0
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-varnholt QT_QPA_PLATFORM=wayland QT_IM_MODULE=none WAYLAND_DEBUG=client \
    "$runner" --gtest_filter="$filter" 2>"$runtime/requests.log" || status=$?
grep -v -E '^\[ *[0-9]+\.[0-9]+\] ' "$runtime/requests.log" >&2 || true
# Each dialog opens over its owner as on X11: the headless compositor tells no client where its windows
# are, so the check is that every window opened over the main window names its owner to the compositor.
here="$(cd "$(dirname "$0")" && pwd)"
awk -v main="Varnholt - Drevmark V1.02" -f "$here/wayland-owners.awk" "$runtime/requests.log" || status=1
exit "$status"
