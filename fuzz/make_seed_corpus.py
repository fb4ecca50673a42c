#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: a few small screen files and pictures, good
and damaged, the settings and records that the long screen file target grows into a file of
several pieces, and scripts; all made here rather than taken from anywhere.

    python3 fuzz/make_seed_corpus.py
"""

import pathlib
import struct
import zlib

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


def mapped_picture(width, height, x, y, background, pixels):
    """The mapped picture target's input: its size, the point's two bytes, the background
    number, then RGBA pixels."""
    return struct.pack("<HHBBB", width, height, x, y, background) + bytes(c for p in pixels for c in p)


write("map_picture", {
    "greys": mapped_picture(8, 4, 40, 40, 0, [(8 * i, 8 * i, 8 * i, 255) for i in range(32)]),
    "cut_out": mapped_picture(3, 2, 0, 0, 7, [(255, 0, 0, 255), (0, 0, 0, 0), (0, 255, 0, 127),
                                              (0, 0, 255, 128), (9, 9, 9, 9), (250, 250, 5, 255)]),
    "fewer_rows_than_said": mapped_picture(640, 480, 33, 25, 3, [(200, 100, 50, 255)] * 700),
    "across_the_corner": mapped_picture(4, 4, 250, 255, 1, [(x * 60, y * 60, 128, 255) for y in range(4) for x in range(4)]),
})

write("read_picture_header", {
    "png": b"\x89PNG\r\n\x1a\n" + struct.pack(">I4sII", 13, b"IHDR", 4000, 3000) + b"\x08\x06\0\0\0",
    "jpeg": b"\xff\xd8\xff\xe0\0\x06JFIF\xff\xff\xc0\0\x0b\x08" + struct.pack(">HH", 480, 640) + b"\x03",
    "gif": b"GIF89a\x0a\0\x0a\0\x81\0\0" + bytes(12) + b"\x21\xf9\x04\x01\0\0\0\0\x2c\0\0\0\0\x03\0\x01\0\0",
    "bmp": bitmap([[1, 2, 3]], bit_count=24),
})


def tiff(order, entries, directory=8):
    """A TIFF structure in that byte order ("<" or ">") whose first directory, at that offset,
    holds (tag, type, count, value) entries."""
    mark = b"II" if order == "<" else b"MM"
    body = struct.pack(order + "HIH", 42, directory, len(entries))
    for tag, kind, count, value in entries:
        body += struct.pack(order + "HHIHH", tag, kind, count, value, 0)
    return mark + body + bytes(4)


def png_chunk(kind, data):
    """A PNG chunk with its length and checksum."""
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def exif_jpeg(*segments):
    """A JPEG's start with these APP1 bodies, then a frame."""
    app1 = b"".join(b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body for body in segments)
    return b"\xff\xd8" + app1 + b"\xff\xc0\0\x0b\x08" + struct.pack(">HH", 30, 40) + b"\x03"


EXIF_PNG = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">II", 40, 30) + b"\x08\x06\0\0\0")
            + png_chunk(b"eXIf", tiff(">", [(0x0112, 3, 1, 6)])) + png_chunk(b"IDAT", b"\x01")
            + png_chunk(b"eXIf", tiff("<", [(0x0112, 3, 1, 2)])) + png_chunk(b"IEND", b""))

write("read_exif", {
    "little_endian": exif_jpeg(b"Exif\0\0" + tiff("<", [(0x010F, 2, 4, 0), (0x0112, 3, 1, 6)])),
    "big_endian": exif_jpeg(b"Exif\0\0" + tiff(">", [(0x0112, 3, 1, 8)])),
    "beside_xmp": exif_jpeg(b"http://ns.adobe.com/xap/1.0/\0<x/>", b"Exif\0\0" + tiff(">", [(0x0112, 3, 1, 3)])),
    "directory_outside": exif_jpeg(b"Exif\0\0" + tiff("<", [(0x0112, 3, 1, 5)], directory=0xFFFFFFF0)),
    "cut_short": exif_jpeg(b"Exif\0\0" + tiff("<", [(0x0112, 3, 1, 7)]))[:30],
    "png": EXIF_PNG,
    "png_cut_in_its_checksum": EXIF_PNG[:33 + 12 + 26 - 2],
})


def long_screen(background, extra_records, records, cut_at=None):
    """The long screen file target's input: 32704 + extra_records records repeated from
    records, the file ending at cut_at bytes when given."""
    end = 0 if cut_at is None else cut_at << 1 | 1
    return struct.pack("<hHI", background, extra_records, end) + b"".join(struct.pack("<4h", *r) for r in records)


write("load_long_screen", {
    "one_piece": long_screen(7, 0, [(4, 101, 50, 100)]),
    "two_pieces": long_screen(0, 100, [(4, 101, 50, 100), (9, 639, 479, 0), (9, 5, 300, 1)]),
    "four_pieces": long_screen(3, 65535, [(y % 16, 639, y, 0) for y in range(0, 480, 7)]),
    "cut_in_the_second_piece": long_screen(7, 20000, [(1, 200, 100, 10), (2, 300, 101, 20)], cut_at=2 + 8 * 40000),
    "cut_in_a_record": long_screen(7, 100, [(5, 10, 10, 10)], cut_at=2 + 8 * 32800 + 3),
})

write("parse_script", {
    "every_command": "\n".join([
        "# a comment", "mouse 130 470", "press left", "release left", "press right # held",
        "key a Enter #65 F10 Ctrl+Z Up PgDn Insert", "text \u00e9t\u00e9 # kept", "break", "undo", "redo",
        "drop pictures/k\u00e9p.bmp", "passes 3", "wait 100", "screenshot out.png", "state out.json",
        "expect FileName \"\"", "expect TextCursor.X 13", "expect pixel 1 -2 15", "",
    ]).encode(),
    "bad_line": b"mouse 1 2\r\npress top\n",
    "escapes": b"expect \x1b]0;x\x07 1\nkey \xff\ntext \xc3\n",
})
