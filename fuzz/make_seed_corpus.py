#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: a few small screen files and pictures, good
and damaged, made here rather than taken from anywhere.

    python3 fuzz/make_seed_corpus.py
"""

import pathlib
import struct

HERE = pathlib.Path(__file__).parent


def screen_file(background, records):
    return struct.pack("<h", background) + b"".join(struct.pack("<4h", *record) for record in records)


def bitmap(rows, bit_count=4, compression=0, height=None):
    width = len(rows[0])
    row_length = (width * bit_count + 31) // 32 * 4
    palette = b"".join(bytes((4 * i, 8 * i, 16 * i, 0)) for i in range(16))
    pixels = b""
    for row in reversed(rows):
        nibbles = row + [0] * (2 * row_length - width)
        pixels += bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2))
    info = struct.pack("<IiiHHIIiiII", 40, width, len(rows) if height is None else height, 1,
                       bit_count, compression, len(pixels), 0, 0, 16, 0)
    header = struct.pack("<HIHHI", 19778, 14 + len(info) + len(palette) + len(pixels), 0, 0, 118)
    return header + info + palette + pixels


def write(folder, files):
    target = HERE / "corpus" / folder
    target.mkdir(parents=True, exist_ok=True)
    for name, content in files.items():
        (target / name).write_bytes(content)


write("load_screen", {
    "background_only": screen_file(7, []),
    "runs_in_a_row": screen_file(0, [(4, 101, 50, 100), (9, 102, 50, 102)]),
    "full_rows": screen_file(7, [(0, 639, y, 0) for y in range(4)]),
    "odd_coordinates": screen_file(3, [(5, 32767, -1, -32768), (6, 2, 479, 600), (99, 0, 480, 0)]),
    "truncated": screen_file(2, [(1, 2, 3, 4)])[:7],
})

picture = [[(x + y) % 16 for x in range(17)] for y in range(3)]
write("draw_bmp_file", {
    "small": bitmap([[1, 2], [3, 0]]),
    "padded_rows": bitmap(picture),
    "top_down": bitmap(picture, height=-3),
    "compressed": bitmap(picture, compression=2),
    "true_colour": bitmap([[1, 2, 3, 4, 5, 6]], bit_count=24),
    "truncated": bitmap(picture)[:130],
})
