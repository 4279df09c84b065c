#!/usr/bin/env bash
# Runs whole scripted sessions of the program under valgrind's memcheck: the tests of a plain
# (unsanitized) build that CTest labels memcheck (tests/CMakeLists.txt), the ones that drive complete
# designs and the shell through the real dialogs, in one run of the test runner. Any memory error or
# definite leak fails, and so does a label that chooses no test or a run that leaves any of them out.
# Qt's process-long allocations are suppressed by tests/valgrind.supp.
# Usage: scripts/memcheck.sh [build-folder] [ctest-label]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
label=${2:-memcheck}
runner="$build/tests/varnholt_tests"
if [ ! -x "$runner" ]; then
  echo "memcheck: no test runner at $runner (build the dev preset first)" >&2
  exit 2
fi

# The tests of the label, by the runner's own names (from the filter each CTest test runs it with; the
# CTest names of parameterised tests show the parameter instead).
tests=$(ctest --test-dir "$build" --show-only=json-v1 -L "^${label}\$" |
  grep -o '"--gtest_filter=[^"]*"' | sed 's/^"--gtest_filter=//; s/"$//' || true)
count=$(printf '%s' "$tests" | grep -c . || true)
if [ "$count" -eq 0 ]; then
  echo "memcheck: no test carries the label $label in $build" >&2
  exit 1
fi
filter=$(printf '%s\n' "$tests" | paste -sd: -)
echo "memcheck: $count tests labelled $label"

export QT_QPA_PLATFORM=offscreen
# The random sessions are many; under valgrind one batch of a few shows the same paths.
export VARNHOLT_SESSION_COUNT=${VARNHOLT_SESSION_COUNT:-20}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Forked children are not followed: starting the editor forks an intermediate process that ends at
# once, and its leak report would only list the parent's threads, which a fork leaves behind.
status=0
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --num-callers=40 --child-silent-after-fork=yes \
  --suppressions=tests/valgrind.supp \
  "$runner" --gtest_filter="$filter" | tee "$log" || status=$?
if [ "$status" -ne 0 ]; then
  exit "$status"
fi
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$log" | tail -n 1)
if [ "${ran:-0}" -ne "$count" ]; then
  echo "memcheck: the runner ran ${ran:-no} tests of the $count labelled $label" >&2
  exit 1
fi
