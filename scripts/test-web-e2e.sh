#!/usr/bin/env bash
# The browser edition worked from the outside in headless chromium (tests/web/e2e.mjs): every class's
# chain by keys or clicks, the downloaded sheets against tests/e2e/golden/, reload, refused storage, help,
# exit, offline after the first visit, a phone's screen; and the main window in Firefox ESR.
#   scripts/test-web-e2e.sh [build/web]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/.." && pwd)"
site="${1:-$source_dir/build/web}"
[ -f "$site/index.html" ] || { echo "$0: no page in $site (make web builds it)" >&2; exit 2; }
. "$here/lib-web-driver.sh"
web_driver_setup "$source_dir"
# Debian's Firefox ESR, which the run also tries the program in.
"$here/install-deps.sh" --only firefox-esr
exec node "$source_dir/tests/web/e2e.mjs" "$site"
