#!/usr/bin/env bash
# Prints why each test of the last CTest run in a build folder was skipped. CTest itself shows a skipped
# test only as "Skipped"; the reason GoogleTest gives (the GTEST_SKIP message) stands in the run's log.
# Usage: scripts/skip-reasons.sh [build-folder]
set -euo pipefail
build=${1:-build/asan}
log="$build/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# Each test's block in the log: "n/m Test: NAME", its output (a skip is "FILE:LINE: Skipped", the message,
# "[  SKIPPED ] ..."), and at its end CTest's reason for counting it skipped.
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); reason = ""; inMessage = 0; next }
  /^[^ ].*:[0-9]+: Skipped$/ { inMessage = 1; next }
  /^\[  SKIPPED \]/ { inMessage = 0; next }
  inMessage && NF { reason = reason (reason == "" ? "" : " ") $0; next }
  /^Skip regular expression found in output/ {
    printf "Skipped %s: %s\n", name, (reason == "" ? "no reason given" : reason)
  }
' "$log"
