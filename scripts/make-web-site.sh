#!/usr/bin/env bash
# Makes a built page folder a web application users can keep: adds the manifest and the icons
# (platform/web/site/), the font with its licence (scripts/make-web-font.sh), and last the service worker,
# which lists every file of the folder for its cache. Run it when everything else is in the folder.
#   scripts/make-web-site.sh build/web
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: $0 PAGE_FOLDER" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
site="$here/../platform/web/site"
out="$1"

cp "$site/manifest.webmanifest" "$out/"
mkdir -p "$out/icons"
cp "$site"/icons/varnholt-*.png "$out/icons/"
"$here/make-web-font.sh" "$out"

/usr/bin/python3 - "$site/sw.js" "$out" <<'PY'
import hashlib, json, os, sys
template, out = sys.argv[1], sys.argv[2]
files = []
for folder, _, names in os.walk(out):
    for name in names:
        path = os.path.relpath(os.path.join(folder, name), out).replace(os.sep, "/")
        if path != "sw.js" and not path.endswith(".zip"):
            files.append(path)
files.sort()
digest = hashlib.sha256()
for path in files:
    digest.update(path.encode() + b"\0")
    with open(os.path.join(out, path), "rb") as f:
        digest.update(hashlib.sha256(f.read()).digest())
text = open(template, encoding="utf-8").read()
text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
    f.write(text)
PY
