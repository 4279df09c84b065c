#!/usr/bin/env bash
# The generated files of the browser edition's page folder, made once everything else is in it: the font
# with its licence (scripts/make-web-font.sh), and last the service worker (from web/sw.js), which lists
# every file of the folder for its cache and carries a hash of them all as its version.
#   scripts/make-web-site.sh build/web
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: $0 PAGE_FOLDER" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
out="$1"

"$here/make-web-font.sh" "$out"

/usr/bin/python3 - "$here/../web/sw.js" "$out" <<'PY'
import hashlib, json, os, sys
template, out = sys.argv[1], sys.argv[2]
files = []
for folder, _, names in os.walk(out):
    for name in names:
        path = os.path.relpath(os.path.join(folder, name), out).replace(os.sep, "/")
        if path != "sw.js":
            files.append(path)
files.sort()
digest = hashlib.sha256()
for path in files:
    digest.update(path.encode() + b"\0")
    with open(os.path.join(out, path), "rb") as f:
        digest.update(hashlib.sha256(f.read()).digest())
text = open(template, encoding="utf-8").read()
if "@VERSION@" not in text or "@FILES@" not in text:
    sys.exit("make-web-site: %s is not the service worker's template" % template)
text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
    f.write(text)
PY
