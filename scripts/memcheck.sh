#!/usr/bin/env bash
# Runs whole scripted sessions of the program under valgrind's memcheck: the test runner of a plain
# (unsanitized) build, filtered to the tests that drive complete designs and the shell through the real
# dialogs. Any memory error or definite leak fails; Qt's process-long allocations are suppressed by
# tests/valgrind.supp.
# Usage: scripts/memcheck.sh [build-folder] [gtest-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
filter=${2:-'WholeDesign.*:ChainTest.*:*SessionProperty.RandomSessions/Batch1:ShellNewDesign.*:ShellExit.*'}
runner="$build/tests/varnholt_tests"
if [ ! -x "$runner" ]; then
  echo "memcheck: no test runner at $runner (build the dev preset first)" >&2
  exit 2
fi

export QT_QPA_PLATFORM=offscreen
# The random sessions are many; under valgrind one batch of a few shows the same paths.
export VARNHOLT_SESSION_COUNT=${VARNHOLT_SESSION_COUNT:-20}
# Forked children are not followed: starting the editor forks an intermediate process that ends at
# once, and its leak report would only list the parent's threads, which a fork leaves behind.
exec valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --num-callers=40 --child-silent-after-fork=yes \
  --suppressions=tests/valgrind.supp \
  "$runner" --gtest_filter="$filter"
