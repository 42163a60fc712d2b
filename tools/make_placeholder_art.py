#!/usr/bin/env python3
"""Writes the placeholder pictures under assets/pictures (plain PNGs, no libraries needed)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "pictures")


def png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def gradient(top, bottom):
    def pixel(x, y):
        t = y / 127.0
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "splash.png"), 128, 128, gradient((200, 60, 20), (40, 10, 5)))
    png(os.path.join(OUT, "loading_desert.png"), 128, 128, gradient((230, 190, 120), (120, 80, 40)))
    png(os.path.join(OUT, "loading_city.png"), 128, 128, gradient((90, 110, 140), (30, 35, 50)))
    png(os.path.join(OUT, "panel.png"), 16, 16, lambda x, y: (20, 24, 30))
    png(os.path.join(OUT, "button.png"), 16, 16, lambda x, y: (210, 120, 30))


if __name__ == "__main__":
    main()
