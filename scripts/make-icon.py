#!/usr/bin/env python3
"""Draws the program icon, resources/varnholt.ico: a target reticle from simple shapes on a transparent
background, as one 64x64 image in 16 colours (4 bits per pixel, BMP with an AND mask) and, in the same
icon group, the same picture smoothed at 16, 32 and 48 pixels (32-bit BMP with alpha) and 256 (PNG).

Run from anywhere: python3 scripts/make-icon.py [output]. The output is byte-for-byte reproducible."""
import math
import os
import struct
import sys
import zlib

SIZE = 64

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, GREY, RED, WHITE = 0, 1, 8, 9, 15


CENTRE = (SIZE - 1) / 2.0
# The sizes of the icon group besides the 64 x 64 image; the system picks the one it needs.
SMOOTH_SIZES = (16, 32, 48, 256)


def colour_at(x, y):
    """The picture at a point of the 64 x 64 grid (pixel centres at whole numbers): a palette index, or
    None where the background shows through."""
    r = math.hypot(x - CENTRE, y - CENTRE)
    colour = None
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
    # Cross hairs: two black bars (pixels 31 and 32) from pixel 2 to 61 with a gap around the bull's
    # eye, and short ticks across them on the rings.
    if (30.5 <= x <= 32.5 and 1.5 <= y <= 61.5 and not 24.5 <= y <= 38.5) or \
            (30.5 <= y <= 32.5 and 1.5 <= x <= 61.5 and not 24.5 <= x <= 38.5):
        colour = BLACK
    for ring in (10, 16, 22):
        for along in (int(CENTRE - ring + 0.5), int(CENTRE + ring + 0.5)):
            if (abs(x - along) <= 0.5 and 28.5 <= y <= 34.5) or (abs(y - along) <= 0.5 and 28.5 <= x <= 34.5):
                colour = BLACK
    # A grey shadow below and right of the disc lifts it off the background.
    if colour is None and math.hypot(x - CENTRE - 1.5, y - CENTRE - 1.5) <= 29.5:
        colour = GREY
    return colour


def draw():
    """Returns the 64 x 64 image as rows of palette indices (top row first) and the transparency mask:
    the disc with its shadow, on a transparent background (black under the mask, as the system wants)."""
    pixels = [[BLACK] * SIZE for _ in range(SIZE)]
    transparent = [[True] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            colour = colour_at(x, y)
            if colour is not None:
                pixels[y][x] = colour
                transparent[y][x] = False
    return pixels, transparent


def render(size, samples=4):
    """The same picture at another size, smoothed: rows of (red, green, blue, alpha), each pixel the mean
    of samples x samples points of the 64 x 64 picture."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            red = green = blue = covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) * SIZE / size - 0.5
                    v = (y + (sy + 0.5) / samples) * SIZE / size - 0.5
                    colour = colour_at(u, v)
                    if colour is not None:
                        r, g, b = PALETTE[colour]
                        red, green, blue, covered = red + r, green + g, blue + b, covered + 1
            if covered:
                alpha = (255 * covered + samples * samples // 2) // (samples * samples)
                row.append((red // covered, green // covered, blue // covered, alpha))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def encode_16_colours(pixels, transparent):
    """The 64 x 64 image as a 4-bit BMP with its AND mask, as an icon group holds it."""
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
    return header + palette + xor_data + and_data


def encode_true_colour(rows):
    """A smoothed image as a 32-bit BMP with alpha and an AND mask (transparent where alpha is 0)."""
    size = len(rows)
    colour = bytearray()
    mask = bytearray()
    stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        bits = bytearray(stride)
        for x, (r, g, b, a) in enumerate(rows[y]):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def encode_png(rows):
    """A smoothed image as a PNG (red, green, blue, alpha), as the large sizes of an icon group hold it."""
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def encode(pixels, transparent):
    """The icon group: the 64 x 64 image in 16 colours first, then the smoothed sizes (256 as PNG)."""
    images = [(SIZE, 16, 4, encode_16_colours(pixels, transparent))]
    for size in SMOOTH_SIZES:
        rows = render(size)
        images.append((size, 0, 32, encode_png(rows) if size >= 256 else encode_true_colour(rows)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    entries = b""
    data = b""
    offset = 6 + 16 * len(images)
    for size, colours, bits, image in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(image), offset)
        offset += len(image)
        data += image
    return directory + entries + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "varnholt.ico")
    pixels, transparent = draw()
    with open(output, "wb") as f:
        f.write(encode(pixels, transparent))


if __name__ == "__main__":
    main()
