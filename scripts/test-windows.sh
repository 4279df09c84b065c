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
cleanup() {
  if [ -n "$full" ]; then
    umount "$full" 2>/dev/null || umount -l "$full" 2>/dev/null || true
    rmdir "$full" 2>/dev/null || true
  fi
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

set +e
"$here/wine-run.sh" varnholt_tests.exe --gtest_color=no "$@"
status=$?
# The code page 1252 view of window texts once more on a system whose ANSI code page is another (932).
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$here/wine-run.sh" varnholt_tests.exe --gtest_color=no \
  --gtest_filter='Win32DialogTest.WindowTextIsCodePage1252*' || status=1
set -e
exit "$status"
