#!/usr/bin/env python3
"""Draws the About window's logo, a colour wheel under a magnifying glass, as
images/logo.png (124 x 125, on the window's grey). Run it again after changing it."""

import colorsys
import math
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 124, 125
BACKGROUND = (240, 240, 240)
RIM = (24, 81, 132)
HANDLE = (102, 51, 153)
CENTRE = (54.0, 54.0)
INNER, OUTER, RIM_OUTER = 24.0, 46.0, 51.0
SAMPLES = 4  # per axis, for smooth edges


def colour_at(x, y):
    dx, dy = x - CENTRE[0], y - CENTRE[1]
    distance = math.hypot(dx, dy)
    if distance <= INNER:
        return (255, 255, 255)
    if distance <= OUTER:
        hue = (math.atan2(-dy, dx) / (2 * math.pi)) % 1.0
        lightness = 0.35 + 0.3 * (distance - INNER) / (OUTER - INNER)
        r, g, b = colorsys.hls_to_rgb(hue, lightness, 1.0)
        return (round(r * 255), round(g * 255), round(b * 255))
    if distance <= RIM_OUTER:
        return RIM
    # The handle: a thick bar from the rim towards the lower right corner.
    t = ((x - 90) + (y - 90)) / 2
    off_axis = abs((x - 90) - (y - 90)) / math.sqrt(2)
    if 0 <= t <= 27 and off_axis <= 7:
        return HANDLE
    return BACKGROUND


def pixel(x, y):
    total = [0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = colour_at(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
            for i in range(3):
                total[i] += c[i]
    return bytes(round(v / SAMPLES**2) for v in total)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


rows = [b"".join(pixel(x, y) for x in range(WIDTH)) for y in range(HEIGHT)]
out = pathlib.Path(__file__).with_name("images") / "logo.png"
out.write_bytes(png(WIDTH, HEIGHT, rows))
print(f"wrote {out}")
