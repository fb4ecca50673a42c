#!/usr/bin/env python3
"""Writes assets/wk2.bmp, the picture the editor's mouse pointer is taken from.

A 4-bit uncompressed bitmap with the standard 16 VGA colours. Entry 0 is all zero, so the
bitmap reader leaves index 0 undrawn and only the arrow reaches the sprite.

    python3 tools/make_pointer_picture.py [output path]
"""

import pathlib
import struct
import sys

WIDTH, HEIGHT = 17, 16

# Red, green, blue of colours 0..15; the file stores them blue first with a reserved byte 0.
PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]

# Top row first, tip at the top-left corner. '#' outline (dark grey 8), 'o' body (white 15).
ARROW = [
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooo#####",
    "#oo#oo#",
    "#o##oo#",
    "##  #oo#",
    "#   #oo#",
    "     ##",
]
COLOUR_OF = {"#": 8, "o": 15, " ": 0}


def pixel_rows():
    for line in ARROW:
        yield [COLOUR_OF[mark] for mark in line.ljust(WIDTH)]


def bitmap_bytes():
    row_length = (WIDTH * 4 + 31) // 32 * 4
    rows = []
    for pixels in pixel_rows():
        pixels = pixels + [0] * (2 * row_length - len(pixels))
        rows.append(bytes(pixels[i] << 4 | pixels[i + 1] for i in range(0, len(pixels), 2)))
    image = b"".join(reversed(rows))  # bottom row first
    colours = b"".join(struct.pack("<4B", blue, green, red, 0) for red, green, blue in PALETTE)
    offset = 14 + 40 + len(colours)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(image), 0, 0, 16, 0)
    return file_header + info_header + colours + image


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "assets" / "wk2.bmp"
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    target.write_bytes(bitmap_bytes())


if __name__ == "__main__":
    main()
