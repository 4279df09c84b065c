#!/usr/bin/env bash
# The generated files of the browser edition's page folder, made once everything else is in it: the font
# with its licence (scripts/make-web-font.sh), the page (index.html with start.js in it), the headers a
# host should send (_headers), and last the service worker (from web/sw.js), which lists every file of
# the folder with its hash for its cache and carries a hash of them all as its version.
#   scripts/make-web-site.sh build/web
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: $0 PAGE_FOLDER" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
out="$1"

"$here/make-web-font.sh" "$out"

# The page: platform/web/index.html with start.js and the edition mark written into it, so that the module's compile begins
# while the page is still being read, its hash in the Content-Security-Policy (the one script of the page
# that is not a file of the site), and the font the page preloads. The page names each of its own files
# with a hash of the file's contents (@HASH(name)@ becomes name?v=<hash>), so that no cache between the
# server and the browser can hand it a file of another build, and the program's two files with the hash
# they are checked against (@INTEGRITY(name)@: varnholt.js by the browser, varnholt.wasm by start.js),
# so that a first visit while a new build is being copied gets the page's word that it cannot start,
# never a script and a module of two builds. The same policy, with what only a header
# can say (no framing by another site), goes into _headers for the host.
/usr/bin/python3 - "$here/../platform/web" "$out" "$here/../core/edition_mark.h" <<'PY'
import base64, hashlib, os, re, sys
source, out, edition = sys.argv[1], sys.argv[2], sys.argv[3]
page = open(os.path.join(source, "index.html"), encoding="utf-8").read()
# The title's edition mark is the program's own, written once in core/edition_mark.h.
mark = re.search(r'#define VARNHOLT_EDITION_MARK "([^"]*)"', open(edition, encoding="utf-8").read())
if not mark:
    sys.exit("make-web-site: %s defines no VARNHOLT_EDITION_MARK" % edition)
script = open(os.path.join(source, "start.js"), encoding="utf-8").read()
if "</script" in script.lower():
    sys.exit("make-web-site: start.js must not contain </script")
fonts = sorted(name for name in os.listdir(os.path.join(out, "fonts")) if name.startswith("dejavu-sans-cp1252."))
if not fonts:
    sys.exit("make-web-site: no page font in %s/fonts" % out)
font = fonts[-1]   # woff2 before woff
kinds = {".woff2": "font/woff2", ".woff": "font/woff"}
digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode()
for placeholder in ("@START_SCRIPT@", "@START_SCRIPT_HASH@", "@FONT@", "@FONT_TYPE@", "@EDITION_MARK@"):
    if page.count(placeholder) != 1:
        sys.exit("make-web-site: %s must name %s once" % (os.path.join(source, "index.html"), placeholder))
def named(match):
    kind, name = match.group(1), match.group(2)
    with open(os.path.join(out, name), "rb") as f:
        sha = hashlib.sha256(f.read())
    if kind == "HASH":
        return "%s?v=%s" % (name, sha.hexdigest()[:16])
    return "sha256-" + base64.b64encode(sha.digest()).decode()
page = re.sub(r"@(HASH|INTEGRITY)\(([\w./-]+)\)@", named, page)
page = (page.replace("@EDITION_MARK@", mark.group(1)).replace("@START_SCRIPT_HASH@", "sha256-" + digest).replace("@START_SCRIPT@", script)
        .replace("@FONT_TYPE@", kinds[os.path.splitext(font)[1]]).replace("@FONT@", "fonts/" + font))
with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
    f.write(page)
policy = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)"', page).group(1)
with open(os.path.join(out, "_headers"), "w", encoding="utf-8") as f:
    f.write("/*\n  Content-Security-Policy: frame-ancestors 'none'; %s\n  X-Content-Type-Options: nosniff\n"
            "/*.wasm\n  Content-Type: application/wasm\n" % policy)
PY
rm -f "$out/start.js"

# The service worker: every file of the folder by the address the page asks for it (with its hash where
# the page names one), each with the hash the browser checks it against (a Request's integrity), and a
# version made of them all and of the worker's own text.
/usr/bin/python3 - "$here/../web/sw.js" "$out" <<'PY'
import base64, hashlib, json, os, re, sys
template, out = sys.argv[1], sys.argv[2]
page = open(os.path.join(out, "index.html"), encoding="utf-8").read()
addresses = {name: name + "?v=" + version for name, version in re.findall(r'"([\w./-]+)\?v=([0-9a-f]{16})"', page)}
files = []
for folder, _, names in os.walk(out):
    for name in names:
        path = os.path.relpath(os.path.join(folder, name), out).replace(os.sep, "/")
        if path not in ("sw.js", "_headers"):
            files.append(path)
files.sort()
text = open(template, encoding="utf-8").read()
if "@VERSION@" not in text or "@FILES@" not in text:
    sys.exit("make-web-site: %s is not the service worker's template" % template)
version = hashlib.sha256(text.encode("utf-8"))
entries = []
for path in files:
    with open(os.path.join(out, path), "rb") as f:
        sha = hashlib.sha256(f.read()).digest()
    integrity = "sha256-" + base64.b64encode(sha).decode()
    version.update(path.encode() + b"\0" + sha)
    entries.append([addresses.get(path, path), integrity])
    if path == "index.html":
        entries.insert(0, ["./", integrity])
text = text.replace("@VERSION@", version.hexdigest()[:16]).replace("@FILES@", json.dumps(entries))
with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
    f.write(text)
PY
