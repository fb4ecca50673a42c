#!/usr/bin/env python3
"""Writes docs/screenshots/picture.bmp, the 4-bit picture the README's stamping screenshot
stamps: a sun over hills, in a colour table of its own, entry 0 all zero (transparent)."""
import math
import struct
import sys

WIDTH, HEIGHT = 160, 100
PALETTE = [(0, 0, 0)] + [  # (red, green, blue); entry 0 is the transparent one
    (255, 250, 200), (255, 220, 60), (255, 170, 20), (230, 110, 10), (120, 190, 255),
    (90, 160, 240), (60, 130, 220), (40, 160, 60), (30, 130, 50), (20, 100, 40),
    (250, 250, 250), (200, 60, 60), (120, 80, 40), (60, 40, 20), (10, 10, 40)]


def colour_at(x, y):
    sun = math.hypot(x - 110, y - 30)
    hill = 70 + 12 * math.sin(x / 17.0) + 6 * math.sin(x / 7.0 + 1)
    if y > hill:
        return 8 + min(2, int((y - hill) / 10))
    if sun < 18:
        return 1 + min(3, int(sun / 5))
    if (x - 30) ** 2 / 400 + (y - 25) ** 2 / 60 < 1:
        return 11  # a cloud
    if y < 12 or x < 4 or x > WIDTH - 5:
        return 0  # left transparent: the page shows through
    return 5 + min(2, y // 25)


def main(path):
    stride = (WIDTH * 4 + 31) // 32 * 4
    rows = []
    for y in reversed(range(HEIGHT)):
        nibbles = [colour_at(x, y) for x in range(WIDTH)] + [0] * (2 * stride - WIDTH)
        rows.append(bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, 2 * stride, 2)))
    pixels = b"".join(rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<2sIHHI", b"BM", 118 + len(pixels), 0, 0, 118)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    with open(path, "wb") as out:
        out.write(header + info + palette + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "docs/screenshots/picture.bmp")
