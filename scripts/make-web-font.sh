#!/usr/bin/env bash
# The browser edition's own font: DejaVu Sans from Debian's fonts-dejavu-core, cut down to the characters
# of code page 1252 (the only ones the program's texts can hold) with fontTools' subsetter, so that every
# browser lays the dialogs out with the same glyphs and advances. Writes into OUT/fonts/:
#   dejavu-sans-cp1252.woff2  (dejavu-sans-cp1252.woff when fontTools has no Brotli: python3-brotli missing)
#   LICENSE                   the font's copyright and licence, which travel with it
#   scripts/make-web-font.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
out="$1/fonts"
source_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
licence=/usr/share/doc/fonts-dejavu-core/copyright
# Debian's Python, where python3-fonttools lives (another python3 may come first on PATH).
python=/usr/bin/python3
"$(dirname "$0")/install-deps.sh" --only fonts-dejavu-core python3-fonttools python3-brotli

mkdir -p "$out"
rm -f "$out"/dejavu-sans-cp1252.*
if "$python" -c 'import brotli' 2>/dev/null; then
  flavor=woff2
else
  flavor=woff
fi
# Every character that a code page 1252 byte stands for, the control characters left out, and the two
# marks the page's style sheet draws itself: the check box's tick (U+2713) and the error box's cross
# (U+2716).
unicodes="$("$python" -c '
chars = bytes(range(0x20, 0x100)).decode("cp1252", errors="ignore")
print(",".join("U+%04X" % ord(c) for c in chars if c.isprintable() or c in "\u00a0\u00ad"))'),U+2713,U+2716"
# Hinting is left out: it changes no advance width, and the browsers on Linux and macOS ignore it.
"$python" -m fontTools.subset "$source_font" --unicodes="$unicodes" --flavor="$flavor" \
  --layout-features='kern' --no-hinting --desubroutinize --drop-tables+=FFTM --name-IDs='*' --name-legacy \
  --output-file="$out/dejavu-sans-cp1252.$flavor"

{
  echo "dejavu-sans-cp1252.$flavor is DejaVu Sans (Debian's fonts-dejavu-core" \
    "$(dpkg-query -W -f '${Version}' fonts-dejavu-core 2>/dev/null || true)), cut down to the characters of"
  echo "code page 1252 by scripts/make-web-font.sh. Its copyright and licence, as Debian ships them:"
  echo
  cat "$licence"
} > "$out/LICENSE"
