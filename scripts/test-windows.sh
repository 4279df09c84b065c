#!/usr/bin/env bash
# Runs the Windows test runner of a build folder under Wine (scripts/wine-run.sh) from that folder's
# tests/, where the help document lies beside it as beside the program.
#   scripts/test-windows.sh build/windows-test [GTEST ARGUMENTS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
shift
cd "$build/tests"
"$here/wine-run.sh" varnholt_tests.exe --gtest_color=no "$@"
# The code page 1252 view of window texts once more on a system whose ANSI code page is another (932).
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$here/wine-run.sh" varnholt_tests.exe --gtest_color=no \
  --gtest_filter='Win32DialogTest.WindowTextIsCodePage1252*'
