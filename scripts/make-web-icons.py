#!/usr/bin/env python3
"""Draws the browser edition's icons, web/icons/varnholt-192.png and varnholt-512.png: the
program's target reticle of packaging/icons/org.varnholt.Varnholt.svg, drawn at 192 and 512 pixels in the
16 colours of resources/varnholt.ico (4-bit palette PNGs, the rounded corners transparent), so that an
installed web application shows the same picture as the desktop editions.

Run from anywhere: python3 scripts/make-web-icons.py. The output is byte-for-byte reproducible."""
import importlib.util
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "web", "icons")
SIZES = (192, 512)

found = importlib.util.spec_from_file_location("make_icon", os.path.join(HERE, "make-icon.py"))
icon = importlib.util.module_from_spec(found)
found.loader.exec_module(icon)
BLACK, DARK_RED, DARK_CYAN, GREY, RED, WHITE = icon.BLACK, icon.DARK_RED, icon.DARK_CYAN, icon.GREY, icon.RED, icon.WHITE
TRANSPARENT = None

# The shapes of the scalable icon in its 64-unit square, painted in this order.
CIRCLES = [((33, 33), 29.5, GREY), ((31.5, 31.5), 29.5, BLACK), ((31.5, 31.5), 28, WHITE),
           ((31.5, 31.5), 22, RED), ((31.5, 31.5), 16, WHITE), ((31.5, 31.5), 10, RED),
           ((31.5, 31.5), 4.5, DARK_RED)]
BARS = [(2, 31, 22.5, 2), (38.5, 31, 23.5, 2), (31, 2, 2, 22.5), (31, 38.5, 2, 23.5)]
for ring in (10, 16, 22):
    for along in (31.5 - ring, 31.5 + ring):
        BARS.append((along - 0.5, 29, 1, 6))
        BARS.append((29, along - 0.5, 6, 1))
CORNER = 8.5


def colour_at(u, v):
    """The palette index (or TRANSPARENT) at the point (u, v) of the 64-unit square."""
    cu = min(max(u, CORNER), 64 - CORNER)
    cv = min(max(v, CORNER), 64 - CORNER)
    if math.hypot(u - cu, v - cv) > CORNER:
        return TRANSPARENT
    colour = DARK_CYAN
    for (x, y), r, c in CIRCLES:
        if math.hypot(u - x, v - y) <= r:
            colour = c
    for x, y, w, h in BARS:
        if x <= u < x + w and y <= v < y + h:
            colour = BLACK
    return colour


def png(size):
    """One 4-bit palette PNG of the icon at size x size pixels: the six colours it uses, then one
    transparent entry for the corners."""
    palette = list(icon.PALETTE)
    used = sorted({BLACK, DARK_RED, DARK_CYAN, GREY, RED, WHITE})
    index = {c: i for i, c in enumerate(used)}
    clear = len(used)
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # no filter
        row = []
        for x in range(size):
            c = colour_at((x + 0.5) * 64 / size, (y + 0.5) * 64 / size)
            row.append(clear if c is TRANSPARENT else index[c])
        row.append(0)
        for i in range(0, size, 2):
            raw.append(row[i] << 4 | row[i + 1])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    plte = b"".join(bytes(palette[c]) for c in used) + bytes(3)
    trns = bytes([255] * len(used) + [0])
    header = struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte) + chunk(b"tRNS", trns)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(OUT, "varnholt-%d.png" % size), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
