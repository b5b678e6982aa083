#!/usr/bin/python3
"""make_photo.py FILE: writes a 640 x 480 PNG of a harbour at dusk (sky, sun,
sea, a pier), the "photo" the user's guide brings into its first application.
Only the standard library, so the guide's script needs nothing more."""
import math
import struct
import sys
import zlib


def pixel(x, y):
    if 300 <= y < 330 and 60 <= x < 420:  # the pier
        return (70, 50, 40)
    if y < 280:  # sky, warm at the horizon
        t = y / 280
        sky = (int(40 + 200 * t), int(60 + 90 * t), int(150 - 60 * t))
        if math.hypot(x - 470, y - 210) < 45:
            return (250, 220, 90)
        return sky
    t = (y - 280) / 200  # sea, with waves
    wave = 20 * math.sin(x / 17 + y / 5)
    return (int(30 + 40 * (1 - t)), int(70 + 30 * (1 - t) + wave), int(120 + 60 * t))


def main():
    width, height = 640, 480
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(sys.argv[1], "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
