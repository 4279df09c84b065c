#!/usr/bin/env bash
# The Windows edition worked from the outside: varnholt.exe under Wine (scripts/wine-run.sh), driven by
# windows_driver.exe through the public Windows API, every data sheet compared with tests/e2e/golden/.
# In the scratch prefix the editor (notepad.exe in the Windows folder and in system32) and the viewer of
# .html documents are arg_recorder.exe, which writes down each start's arguments for the driver.
#   scripts/test-windows-e2e.sh build/windows-test [PROGRAM.exe]
# PROGRAM.exe defaults to build/windows/varnholt.exe (make windows); KORVEX.html must lie beside it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/.." && pwd)"
build="$(cd "$1" && pwd)"
program="$(realpath "${2:-$source_dir/build/windows/varnholt.exe}")"
driver="$build/tests/e2e/windows_driver.exe"
recorder="$build/tests/e2e/arg_recorder.exe"
for file in "$driver" "$recorder" "$program" "$(dirname "$program")/KORVEX.html"; do
  [ -f "$file" ] || { echo "test-windows-e2e: $file is missing" >&2; exit 2; }
done

# Unix paths as the Windows program sees them: drive Z: is the root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

E2E_RECORDER="$recorder"
export E2E_RECORDER
WINE_RUN_SETUP="$here/test-windows-e2e-setup.sh"
export WINE_RUN_SETUP

cd "$build/tests"
exec "$here/wine-run.sh" "$driver" "$(windows_path "$program")" "$(windows_path "$source_dir/tests/e2e/golden")"
