#!/usr/bin/env python3
"""Draws the launcher's pictures (icons and banners) and writes them as .ico and .bmp files.

Usage: pictures.py OUTPUT_FOLDER

Everything is drawn from code with no outside library, so the files can be regenerated at
every build.
"""
import os
import struct
import sys


class Canvas:
    """A width x height picture of (r, g, b, a) pixels, top row first."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.pixels[y][x] = colour


def ico_bytes(canvas):
    """A one-image .ico file holding the canvas as a 32-bit image with its AND mask."""
    w, h = canvas.width, canvas.height
    xor = b"".join(
        bytes((b, g, r, a)) for row in reversed(canvas.pixels) for (r, g, b, a) in row
    )
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(canvas.pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16
    )
    return directory + image


def draw_setup_icon():
    """Icon 128: a blue page with lines of text, the launcher of a writing suite."""
    icon = Canvas(32, 32)
    icon.fill(6, 2, 26, 30, (30, 90, 170, 255))
    icon.fill(8, 4, 24, 28, (240, 245, 255, 255))
    for y in (8, 12, 16, 20, 24):
        icon.fill(10, y, 22 if y != 24 else 17, y + 2, (30, 90, 170, 255))
    return icon


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "setup.ico"), "wb") as f:
        f.write(ico_bytes(draw_setup_icon()))


if __name__ == "__main__":
    main()
