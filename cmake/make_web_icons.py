#!/usr/bin/env python3
"""Draws the home-screen icons of the web app (two little runners on a blue tile) as
PNG files, so no picture needs committing: make_web_icons.py OUTPUT_DIR SIZE..."""
import struct
import sys
import zlib

# The same picture as web/icon.svg, on its 64-unit grid.
BACKGROUND = (0x1D, 0x8C, 0xF8)
RUNNERS = [((22, 30, 16), (255, 255, 255)), ((42, 30, 36), (0xFF, 0xD2, 0x3F))]
HEAD_RADIUS = 6
BODY = (12, 18, 5)  # width, height, corner radius; below the head
GRID = 64


def rounded_box_distance(px, py, x0, y0, width, height, radius):
    """Signed distance from a point to a rounded rectangle, negative inside."""
    cx, cy = x0 + width / 2, y0 + height / 2
    qx = abs(px - cx) - (width / 2 - radius)
    qy = abs(py - cy) - (height / 2 - radius)
    outside = (max(qx, 0) ** 2 + max(qy, 0) ** 2) ** 0.5
    return outside + min(max(qx, qy), 0) - radius


def shade(px, py, pixel):
    """The icon's colour at a point in grid units, with coverage from the distance."""
    def cover(distance):
        return min(max(0.5 - distance / pixel, 0.0), 1.0)

    alpha = cover(rounded_box_distance(px, py, 0, 0, GRID, GRID, 14))
    colour = BACKGROUND
    for (head_x, head_y, body_x), paint in RUNNERS:
        head = ((px - head_x) ** 2 + (py - (head_y - 8)) ** 2) ** 0.5 - HEAD_RADIUS
        body = rounded_box_distance(px, py, body_x, head_y, BODY[0], BODY[1], BODY[2])
        amount = max(cover(head), cover(body))
        colour = tuple(c + (p - c) * amount for c, p in zip(colour, paint))
    return tuple(int(round(c)) for c in colour) + (int(round(alpha * 255)),)


def png(size):
    pixel = GRID / size
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(shade((x + 0.5) * pixel, (y + 0.5) * pixel, pixel))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_web_icons.py OUTPUT_DIR SIZE...")
    for size in map(int, sys.argv[2:]):
        with open(f"{sys.argv[1]}/icon-{size}.png", "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main()
