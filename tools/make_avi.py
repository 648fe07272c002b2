#!/usr/bin/env python3
"""Makes the installer's copy animation "AVI_FILECOPY": an uncompressed 8-bit AVI
(the kind the animation control plays without a codec) of a sheet flying from a
folder on the left to a folder on the right. Usage: make_avi.py <out.avi>"""
import struct
import sys

WIDTH, HEIGHT, FRAMES, FPS = 96, 40, 16, 10
PALETTE = [(255, 255, 255), (0, 0, 0), (255, 200, 64), (64, 96, 224)] + [(0, 0, 0)] * 252


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def riff_list(kind, fourcc, data):
    return chunk(kind, fourcc + data)


def frame(n):
    rows = [[0] * WIDTH for _ in range(HEIGHT)]

    def box(x0, y0, w, h, colour):
        for y in range(max(y0, 0), min(y0 + h, HEIGHT)):
            for x in range(max(x0, 0), min(x0 + w, WIDTH)):
                rows[y][x] = colour

    box(2, 14, 22, 20, 2)
    box(WIDTH - 24, 14, 22, 20, 2)
    x = 14 + (WIDTH - 40) * n // (FRAMES - 1)
    y = 16 - (8 * (n * (FRAMES - 1 - n))) // ((FRAMES // 2) ** 2)
    box(x, y, 12, 14, 3)
    box(x, y, 12, 1, 1)
    # Bottom-up rows, each padded to 4 bytes (96 already is).
    return b"".join(bytes(r) for r in reversed(rows))


def main():
    frames = [frame(n) for n in range(FRAMES)]
    size = len(frames[0])
    avih = struct.pack("<14I", 1000000 // FPS, size * FPS, 0, 0x10, FRAMES, 0, 1, size, WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIiI4h", 0, 0, 0, 0, 1, FPS, 0, FRAMES, size, -1, 0, 0, 0,
                                             WIDTH, HEIGHT)
    bih = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, size, 0, 0, 256, 256)
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    strl = riff_list(b"LIST", b"strl", chunk(b"strh", strh) + chunk(b"strf", bih + pal))
    hdrl = riff_list(b"LIST", b"hdrl", chunk(b"avih", avih) + strl)
    movi_data = b""
    index = b""
    for f in frames:
        index += b"00db" + struct.pack("<III", 0x10, 4 + len(movi_data), size)
        movi_data += chunk(b"00db", f)
    movi = riff_list(b"LIST", b"movi", movi_data)
    body = b"AVI " + hdrl + movi + chunk(b"idx1", index)
    with open(sys.argv[1], "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


main()
