#!/usr/bin/env python3
"""Draws the game's emblem as the page's home-screen icons (PNG), with nothing but the standard library.

    python3 tools/web/make_icons.py OUT_FOLDER

Writes icon-192.png, icon-512.png (the emblem on a rounded tile) and icon-maskable-512.png (the
emblem inside the safe circle on a full-bleed background, for launchers that cut their own
shape). The emblem: an evening sky with the sun, two hills, and a knobbly tyre rolling over the
front one, in the colours of the menus.
"""
import math
import pathlib
import struct
import sys
import zlib

SKY_TOP = (242, 181, 58)
SKY_LOW = (214, 98, 42)
SUN = (255, 232, 160)
HILL_FAR = (90, 72, 52)
HILL_NEAR = (52, 66, 40)
TYRE = (28, 28, 30)
TREAD = (60, 60, 64)
RIM = (200, 196, 186)
HUB = (120, 116, 108)
BACKGROUND = (29, 42, 27)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def emblem(u, v):
    """The emblem's colour at (u, v) in 0..1 (y down), or None outside its tile shape."""
    y = v
    colour = mix(SKY_TOP, SKY_LOW, min(1.0, max(0.0, (y - 0.1) / 0.6)))
    if (u - 0.70) ** 2 + (y - 0.34) ** 2 < 0.11 ** 2:
        colour = SUN
    if y > 0.58 - 0.12 * math.exp(-((u - 0.28) / 0.22) ** 2) + 0.02 * math.sin(u * 9):
        colour = HILL_FAR
    if y > 0.74 - 0.06 * math.cos((u - 0.5) * 3.0):
        colour = HILL_NEAR
    # The tyre: a thick ring with tread blocks around it, a rim and a hub.
    cx, cy, r = 0.5, 0.60, 0.25
    dx, dy = u - cx, y - cy
    d = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    if d < r:
        colour = TYRE
        if d > r * 0.86 and math.cos(angle * 14) > 0.2:
            colour = TREAD
        if d < r * 0.55:
            colour = RIM
            if math.cos(angle * 5) > 0.55 and d > r * 0.2:
                colour = HUB
        if d < r * 0.16:
            colour = HUB
    elif d < r * 1.07 and math.cos(angle * 14) > 0.2:
        colour = TYRE  # the tread blocks stand out of the tyre's outline
    return colour


def rounded_tile(u, v, radius=0.2):
    """Whether (u, v) lies inside a square tile with rounded corners."""
    qx = max(abs(u - 0.5) - (0.5 - radius), 0.0)
    qy = max(abs(v - 0.5) - (0.5 - radius), 0.0)
    return qx * qx + qy * qy <= radius * radius


def draw(size, maskable):
    samples = 3
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    u = (px + (sx + 0.5) / samples) / size
                    v = (py + (sy + 0.5) / samples) / size
                    if maskable:
                        # The launcher may cut to a circle of 80 % of the side: the emblem sits inside it.
                        eu, ev = (u - 0.5) / 0.62 + 0.5, (v - 0.5) / 0.62 + 0.5
                        inside = 0 <= eu <= 1 and 0 <= ev <= 1 and rounded_tile(eu, ev, 0.24)
                        c = emblem(eu, ev) if inside else BACKGROUND
                        alpha = 1.0
                    elif rounded_tile(u, v):
                        c, alpha = emblem(u, v), 1.0
                    else:
                        c, alpha = (0, 0, 0), 0.0
                    acc[0] += c[0] * alpha
                    acc[1] += c[1] * alpha
                    acc[2] += c[2] * alpha
                    acc[3] += alpha
            n = samples * samples
            a = acc[3] / n
            if a > 0:
                row += bytes(int(round(acc[i] / acc[3])) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(int(round(a * 255)))
        rows.append(bytes(row))
    return rows


def png(rows, size):
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        print("usage: make_icons.py OUT_FOLDER", file=sys.stderr)
        return 2
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        (out / name).write_bytes(png(draw(size, maskable), size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
