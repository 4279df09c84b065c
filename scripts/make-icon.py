#!/usr/bin/env python3
"""Draws the program icon, resources/varnholt.ico: one 64x64 image in 16 colours (4 bits per pixel,
BMP in ICO with an AND mask), a target reticle over a plain background, from simple shapes.

Run from anywhere: python3 scripts/make-icon.py [output]. The output is byte-for-byte reproducible."""
import math
import os
import struct
import sys

SIZE = 64

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, DARK_CYAN, GREY, RED, WHITE = 0, 1, 6, 8, 9, 15


def draw():
    """Returns the image as rows of palette indices (top row first) and the transparency mask."""
    pixels = [[DARK_CYAN] * SIZE for _ in range(SIZE)]
    transparent = [[False] * SIZE for _ in range(SIZE)]
    centre = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - centre, y - centre)
            if r <= 29.5:
                # Rings from the outside in: dark edge, white, red, white, red bull's eye.
                if r > 28.0:
                    colour = BLACK
                elif r > 22.0:
                    colour = WHITE
                elif r > 16.0:
                    colour = RED
                elif r > 10.0:
                    colour = WHITE
                elif r > 4.5:
                    colour = RED
                else:
                    colour = DARK_RED
                pixels[y][x] = colour
    # Cross hairs: two black bars with a gap around the bull's eye, and short ticks on the rings.
    for t in range(2, SIZE - 2):
        if abs(t - centre) < 7:
            continue
        for w in (31, 32):
            pixels[w][t] = BLACK
            pixels[t][w] = BLACK
    for ring in (10, 16, 22):
        for w in range(29, 35):
            for along in (int(centre - ring + 0.5), int(centre + ring + 0.5)):
                pixels[w][along] = BLACK
                pixels[along][w] = BLACK
    # A grey shadow below and right of the disc lifts it off the background.
    for y in range(SIZE):
        for x in range(SIZE):
            if pixels[y][x] == DARK_CYAN and math.hypot(x - centre - 1.5, y - centre - 1.5) <= 29.5:
                pixels[y][x] = GREY
    # The four corners outside a rounded square are transparent.
    radius = 8
    for y in range(SIZE):
        for x in range(SIZE):
            cx = min(max(x, radius), SIZE - 1 - radius)
            cy = min(max(y, radius), SIZE - 1 - radius)
            if math.hypot(x - cx, y - cy) > radius + 0.5:
                transparent[y][x] = True
                pixels[y][x] = BLACK
    return pixels, transparent


def encode(pixels, transparent):
    """Packs the image as an ICO file with one 4-bit BMP entry."""
    xor_rows = []
    and_rows = []
    for y in reversed(range(SIZE)):  # bitmaps store the bottom row first
        row = bytearray()
        for x in range(0, SIZE, 2):
            row.append((pixels[y][x] << 4) | pixels[y][x + 1])
        xor_rows.append(bytes(row))  # 32 bytes: already a multiple of four
        mask = bytearray(SIZE // 8)
        for x in range(SIZE):
            if transparent[y][x]:
                mask[x // 8] |= 0x80 >> (x % 8)
        and_rows.append(bytes(mask))  # 8 bytes: already a multiple of four
    xor_data = b"".join(xor_rows)
    and_data = b"".join(and_rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(xor_data) + len(and_data), 0, 0, 16, 0)
    image = header + palette + xor_data + and_data
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "varnholt.ico")
    pixels, transparent = draw()
    with open(output, "wb") as f:
        f.write(encode(pixels, transparent))


if __name__ == "__main__":
    main()
