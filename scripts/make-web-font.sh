#!/usr/bin/env bash
# The browser edition's own font: DejaVu Sans from Debian's fonts-dejavu-core, cut down to the characters
# of code page 1252 (the only ones the program's texts can hold) with fontTools' subsetter, so that every
# browser lays the dialogs out with the same glyphs and advances. Writes into OUT/fonts/:
#   DejaVuSans-cp1252.woff2  (WOFF when fontTools has no Brotli, i.e. python3-brotli is missing)
#   font.css                 the @font-face rule of the family "Varnholt Sans", naming the file made
#   LICENSE-DejaVu.txt       the font's licence, which must travel with it
#   scripts/make-web-font.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
out="$1/fonts"
source_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
licence=/usr/share/doc/fonts-dejavu-core/copyright
# Debian's Python, where python3-fonttools lives (another python3 may come first on PATH).
python=/usr/bin/python3
for file in "$source_font" "$licence"; do
  [ -f "$file" ] || { echo "$0: $file is missing (apt-get install fonts-dejavu-core)" >&2; exit 2; }
done
"$python" -c 'import fontTools' 2>/dev/null ||
  { echo "$0: fontTools is missing (apt-get install python3-fonttools)" >&2; exit 2; }

mkdir -p "$out"
rm -f "$out"/DejaVuSans-cp1252.*
if "$python" -c 'import brotli' 2>/dev/null; then
  flavor=woff2
else
  flavor=woff
fi
# Every character that a code page 1252 byte stands for, printable ones only.
unicodes="$("$python" -c '
chars = bytes(range(0x20, 0x100)).decode("cp1252", errors="ignore")
print(",".join("U+%04X" % ord(c) for c in chars if c.isprintable() or c in "\u00a0\u00ad"))')"
"$python" -m fontTools.subset "$source_font" --unicodes="$unicodes" --flavor="$flavor" \
  --layout-features='kern' --no-hinting --desubroutinize --drop-tables+=FFTM --name-IDs='*' --name-legacy \
  --output-file="$out/DejaVuSans-cp1252.$flavor"

cat > "$out/font.css" <<CSS
/* DejaVu Sans cut down to code page 1252 (scripts/make-web-font.sh); its licence: LICENSE-DejaVu.txt. */
@font-face {
  font-family: "Varnholt Sans";
  src: url("DejaVuSans-cp1252.$flavor") format("$flavor");
  font-weight: normal;
  font-style: normal;
  font-display: block;
}
CSS
{
  echo "DejaVuSans-cp1252.$flavor is DejaVu Sans $(dpkg-query -W -f '${Version}' fonts-dejavu-core 2>/dev/null \
    || true) from Debian's fonts-dejavu-core, cut down to the characters of code page 1252."
  echo "Its copyright and licence, as Debian ships them:"
  echo
  cat "$licence"
} > "$out/LICENSE-DejaVu.txt"
