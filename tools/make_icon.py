#!/usr/bin/env python3
"""Makes the engine's window icon "SYSTEM_ICON": one 32 x 32 image of 32-bit colour
with its AND mask, in the .ico container the resource compiler takes: a dark blue
disc with a light ring on a transparent square. Usage: make_icon.py <out.ico>"""
import struct
import sys

SIZE = 32


def pixel(x, y):
    dx, dy = x - 15.5, y - 15.5
    r = (dx * dx + dy * dy) ** 0.5
    if r > 15:
        return None
    if r > 11:
        return (240, 224, 200)  # B, G, R
    return (128, 48, 16)


def image():
    rows, mask = [], []
    for y in reversed(range(SIZE)):  # bottom-up, as in a BMP
        row, bits = b"", 0
        for x in range(SIZE):
            p = pixel(x, y)
            row += bytes(p) + b"\xff" if p else b"\0\0\0\0"
            bits = (bits << 1) | (0 if p else 1)
        rows.append(row)
        mask.append(struct.pack(">I", bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + b"".join(mask)


def main():
    data = image()
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(data), 22)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + data)


if __name__ == "__main__":
    main()
