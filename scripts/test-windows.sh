#!/usr/bin/env bash
# Runs the Windows test runner of a build folder under Wine (scripts/wine-run.sh) from that folder's
# tests/, where the help document lies beside it as beside the program, and with a full disk for the
# data sheet's test where this user may mount one.
#   scripts/test-windows.sh build/windows-test [GTEST ARGUMENTS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
shift
cd "$build/tests"

# A full disk for the data sheet's test, where this user may mount: a tiny file system with an earlier
# sheet in it, filled up, named to the tests by its Windows path (Wine's Z: is /).
full=""
# One Wine prefix for both runs below: making one costs more than the second run itself.
wine_folder="$(mktemp -d "${TMPDIR:-/tmp}/varnholt-wine-XXXXXX")"
cleanup() {
  if [ -n "$full" ]; then
    umount "$full" 2>/dev/null || umount -l "$full" 2>/dev/null || true
    rmdir "$full" 2>/dev/null || true
  fi
  rm -rf "$wine_folder"
}
trap cleanup EXIT
full="$(mktemp -d "${TMPDIR:-/tmp}/varnholt-full-XXXXXX")"
if mount -t tmpfs -o size=64k,mode=0777 tmpfs "$full" 2>/dev/null; then
  printf 'alte Daten\r\n' >"$full/waffe.txt"
  dd if=/dev/zero of="$full/voll" bs=4k 2>/dev/null || true
  export VARNHOLT_FULL_FOLDER="Z:${full//\//\\}"
else
  rmdir "$full"
  full=""
fi

# The random whole sessions check the rules on Linux with their full count; here they check that the
# system's dialog manager gives the same records, and a dialog costs many times more under Wine.
export VARNHOLT_SESSION_COUNT="${VARNHOLT_SESSION_COUNT:-10}"

# run_tests [LOCALE] GTEST ARGUMENTS...: the test runner under Wine in the one prefix; fails when it
# fails, and when it ran no test at all (a filter that matches nothing after a rename passes otherwise).
run_tests() {
  local locale="$1" log
  shift
  log="$wine_folder/run.log"
  set +e
  LANG="$locale" LC_ALL="$locale" "$here/wine-run.sh" --keep "$wine_folder" varnholt_tests.exe --gtest_color=no \
    "$@" 2>&1 | tee "$log"
  local result=${PIPESTATUS[0]}
  set -e
  if ! tr -d '\r' <"$log" | grep -q -E '^\[==========\] [1-9][0-9]* tests? from'; then
    echo "test-windows: no test ran ($*)" >&2
    return 1
  fi
  return "$result"
}

status=0
run_tests "${LC_ALL:-${LANG:-C.UTF-8}}" "$@" || status=1
# The code page 1252 view of window texts once more on a system whose ANSI code page is another (932).
run_tests ja_JP.UTF-8 --gtest_filter='*WindowTextIsCodePage1252*' || status=1
# Every window whole on the screen: the placement tests on small and large screens, at 100 %, 125 % and
# 150 %, and the dialogs as drawn (every text inside its box) at each of these resolutions.
for screen in 1024x768@144 800x600@144 1280x1024@120 1920x1080@96 800x600@96; do
  WINE_RUN_SCREEN="${screen%@*}" WINE_RUN_DPI="${screen#*@}" VARNHOLT_EXPECT_AREA="${screen%@*}" \
    run_tests "${LC_ALL:-${LANG:-C.UTF-8}}" --gtest_filter='ScreenPlacement.*:ButtonFaces.*:DialogLook.EveryTemplateIsRenderedAndEveryTextFitsItsControl:Win32Look.*' || status=1
done
exit "$status"
