#!/usr/bin/env python3
# Draws the desktop icon (app/desktop/tibbet-run.png): the three-lane track under a coin, 256x256 RGBA.
import math
import struct
import sys
import zlib

W = H = 256


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def pixel(x, y):
    r = 40
    cx, cy = min(max(x, r), W - 1 - r), min(max(y, r), H - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    c = mix((74, 138, 255), (120, 200, 255), y / H)
    t = y / H
    half = 20 + 100 * t
    dx = x - W / 2
    if y > 90 and abs(dx) < half:
        c = (90, 90, 105)
        lane = half * 2 / 3
        for k in (-0.5, 0.5):
            if abs(dx - k * lane) < 2 + 2 * t and (y // 12) % 2 == 0:
                c = (240, 240, 240)
    d = math.hypot(x - W / 2, y - 70)
    if d < 34:
        c = (255, 205, 40) if d < 28 else (220, 160, 20)
    if d < 14 and abs(x - W / 2) < 5:
        c = (220, 160, 20)
    return (*c, 255)


def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


rows = bytearray()
for y in range(H):
    rows.append(0)
    for x in range(W):
        rows += bytes(pixel(x, y))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
with open(sys.argv[1] if len(sys.argv) > 1 else "app/desktop/tibbet-run.png", "wb") as f:
    f.write(png)
