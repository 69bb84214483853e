#!/usr/bin/env python3
"""Draws the program's pictures and writes them next to this script:

- vantel.bmp   the 46 x 45 logo, 24 bits per pixel, uncompressed;
- window.ico   the 16 x 16 window icon, 16 colours;
- mainicon.ico the 32 x 32 application icon "MAINICON", 16 colours;
- icon-16.png, icon-32.png and icon-256.png, the same icon for the desktop's
  icon theme: the first two pixel for pixel, the last a smooth rendering.

The logo is a small telescope on its tripod under a crescent moon. Its last
(46th) column is magenta: the logo control is 45 pixels wide, so that column
must never be seen, and a stray magenta pixel shows at once that it was.
The icons are a crescent moon on a night sky.

Run it again after a change and commit the pictures with it.
"""

import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The 16 colours of the standard Windows palette, (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GRAY, YELLOW, WHITE = 0, 4, 7, 8, 11, 15


def crescent(size, x, y):
    """Whether pixel (x, y) of a size x size square lies on the crescent."""
    r = size * 0.40
    cx = cy = size / 2 - 0.5
    inside = math.hypot(x - cx, y - cy) <= r
    bite = math.hypot(x - (cx + r * 0.55), y - (cy - r * 0.30)) <= r * 0.85
    return inside and not bite


def icon_pixels(size):
    """Palette indices, top row first: a yellow crescent and a few stars on navy."""
    stars = {(int(size * 0.75), int(size * 0.65)), (int(size * 0.85), int(size * 0.20)),
             (int(size * 0.60), int(size * 0.85))}
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if crescent(size, x, y):
                row.append(YELLOW)
            elif (x, y) in stars:
                row.append(WHITE)
            else:
                row.append(NAVY)
        rows.append(row)
    return rows


def ico_bytes(size):
    """A one-image .ico of 4 bits per pixel, fully opaque."""
    pixels = icon_pixels(size)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray()
        for x in range(0, size, 2):
            line.append((row[x] << 4) | row[x + 1])
        xor += line.ljust(xor_stride, b"\0")
    mask = bytes(and_stride * size)  # every pixel opaque
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    image = header + palette + bytes(xor) + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def logo_pixels(width, height):
    """(red, green, blue) rows, top row first."""
    sky = (16, 24, 72)
    rows = [[sky] * width for _ in range(height)]

    def put(x, y, colour):
        if 0 <= x < width - 1 and 0 <= y < height:
            rows[y][x] = colour

    # Crescent moon, top left.
    for y in range(20):
        for x in range(20):
            if crescent(20, x, y):
                put(x + 2, y + 1, (250, 230, 120))
    # Stars.
    for (x, y) in [(30, 4), (40, 10), (24, 16), (38, 22)]:
        put(x, y, (255, 255, 255))
    # Telescope tube, pointing up to the right, from (14, 30) to (38, 14).
    for t in range(0, 101):
        cx = 14 + (38 - 14) * t / 100
        cy = 30 + (14 - 30) * t / 100
        for dx in range(-2, 3):
            for dy in range(-2, 3):
                if dx * dx + dy * dy <= 5:
                    put(round(cx + dx), round(cy + dy), (200, 200, 210))
    # Lens at the upper end.
    for dy in range(-3, 4):
        put(39, 13 + dy, (120, 200, 255))
    # Tripod from the mount at (24, 25).
    for (ex, ey) in [(16, 44), (24, 44), (32, 44)]:
        for t in range(0, 101):
            put(round(24 + (ex - 24) * t / 100), round(25 + (ey - 25) * t / 100),
                (150, 110, 60))
    # The column that must stay out of view.
    for y in range(height):
        rows[y][width - 1] = (255, 0, 255)
    return rows


def bmp_bytes(width, height):
    """A 24-bit, uncompressed, bottom-up Windows bitmap."""
    pixels = logo_pixels(width, height)
    stride = ((width * 3 + 3) // 4) * 4
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((b, g, r))
        data += line.ljust(stride, b"\0")
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data),
                       3780, 3780, 0, 0)
    offset = 14 + len(info)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return file_header + info + bytes(data)


def smooth_icon_pixels(size, samples=4):
    """(red, green, blue) rows of the icon drawn smoothly at a large size."""
    night, moon, star = PALETTE[NAVY], PALETTE[YELLOW], PALETTE[WHITE]
    stars = [(0.75, 0.65), (0.85, 0.20), (0.60, 0.85)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            lit = 0
            for sy in range(samples):
                for sx in range(samples):
                    # The crescent's test works in the coordinates of a 32-pixel icon.
                    u = (x + (sx + 0.5) / samples) * 32 / size - 0.5
                    v = (y + (sy + 0.5) / samples) * 32 / size - 0.5
                    lit += crescent(32, u, v)
            cover = lit / (samples * samples)
            colour = [round(n + (m - n) * cover) for n, m in zip(night, moon)]
            for (fx, fy) in stars:
                glow = max(0.0, 1 - math.hypot(x / size - fx - 1 / 64, y / size - fy - 1 / 64) * 40)
                colour = [round(c + (s - c) * glow) for c, s in zip(colour, star)]
            row.append(tuple(colour))
        rows.append(row)
    return rows


def png_bytes(rows):
    """An 8-bit RGB PNG of the given rows."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    (HERE / "vantel.bmp").write_bytes(bmp_bytes(46, 45))
    (HERE / "window.ico").write_bytes(ico_bytes(16))
    (HERE / "mainicon.ico").write_bytes(ico_bytes(32))
    for size in (16, 32):
        rows = [[PALETTE[index] for index in row] for row in icon_pixels(size)]
        (HERE / f"icon-{size}.png").write_bytes(png_bytes(rows))
    (HERE / "icon-256.png").write_bytes(png_bytes(smooth_icon_pixels(256)))


if __name__ == "__main__":
    main()
