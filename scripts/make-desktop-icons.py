#!/usr/bin/env python3
"""Draws the desktop icons of the program from the same picture as resources/varnholt.ico: the 64x64 PNG
(the icon's own pixels, its transparent background kept) and a scalable SVG of the same target reticle.

Run from anywhere: python3 scripts/make-desktop-icons.py. The output is byte-for-byte reproducible."""
import importlib.util
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "packaging", "icons")
APP_ID = "org.varnholt.Varnholt"

found = importlib.util.spec_from_file_location("make_icon", os.path.join(HERE, "make-icon.py"))
icon = importlib.util.module_from_spec(found)
found.loader.exec_module(icon)


def png(pixels, transparent):
    size = icon.SIZE
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # no filter
        for x in range(size):
            r, g, b = icon.PALETTE[pixels[y][x]]
            raw += bytes((r, g, b, 0 if transparent[y][x] else 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <title>Varnholt</title>
  <circle cx="33" cy="33" r="29.5" fill="#808080"/>
  <circle cx="31.5" cy="31.5" r="29.5" fill="#000000"/>
  <circle cx="31.5" cy="31.5" r="28" fill="#ffffff"/>
  <circle cx="31.5" cy="31.5" r="22" fill="#ff0000"/>
  <circle cx="31.5" cy="31.5" r="16" fill="#ffffff"/>
  <circle cx="31.5" cy="31.5" r="10" fill="#ff0000"/>
  <circle cx="31.5" cy="31.5" r="4.5" fill="#800000"/>
  <g fill="#000000">
    <rect x="2" y="31" width="22.5" height="2"/>
    <rect x="38.5" y="31" width="23.5" height="2"/>
    <rect x="31" y="2" width="2" height="22.5"/>
    <rect x="31" y="38.5" width="2" height="23.5"/>
    <rect x="22" y="29" width="1" height="6"/>
    <rect x="29" y="22" width="6" height="1"/>
    <rect x="42" y="29" width="1" height="6"/>
    <rect x="29" y="42" width="6" height="1"/>
    <rect x="16" y="29" width="1" height="6"/>
    <rect x="29" y="16" width="6" height="1"/>
    <rect x="48" y="29" width="1" height="6"/>
    <rect x="29" y="48" width="6" height="1"/>
    <rect x="10" y="29" width="1" height="6"/>
    <rect x="29" y="10" width="6" height="1"/>
    <rect x="54" y="29" width="1" height="6"/>
    <rect x="29" y="54" width="6" height="1"/>
  </g>
</svg>
"""


def main():
    os.makedirs(OUT, exist_ok=True)
    pixels, transparent = icon.draw()
    with open(os.path.join(OUT, APP_ID + ".png"), "wb") as f:
        f.write(png(pixels, transparent))
    with open(os.path.join(OUT, APP_ID + ".svg"), "w", encoding="utf-8") as f:
        f.write(SVG)


if __name__ == "__main__":
    main()
