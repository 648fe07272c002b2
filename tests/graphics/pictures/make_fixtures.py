#!/usr/bin/env python3
"""Data files of the picture lookup and cache tests: a data folder "game" with the same
bare names in several formats, alpha companions, differential pictures (with missing,
8-bit, chained and mutual bases), damaged files and pictures of known cost, plus an
archive group and a loose folder group. The pixel rules here are repeated in the test."""
import os
import shutil
import subprocess
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "tools"))
import arcpack  # noqa: E402
import picture_files as pf  # noqa: E402

game = os.path.join(work, "game")
shutil.rmtree(game, ignore_errors=True)
os.makedirs(os.path.join(game, "loose", "[bg]"))


def put(name, data):
    with open(os.path.join(game, name), "wb") as f:
        f.write(data)


def bgr(w, h, rule):
    return b"".join(bytes(rule(x, y)) for y in range(h) for x in range(w))


def rows_of(data, w, h, size=3):
    return [data[y * w * size:(y + 1) * w * size] for y in range(h)]


def rgb_rows(data, w, h):  # PNG stores red first
    return [b"".join(r[x + 2:x + 3] + r[x + 1:x + 2] + r[x:x + 1] for x in range(0, len(r), 3))
            for r in rows_of(data, w, h)]


def png24(name, w, h, rule):
    put(name, pf.png_bytes(w, h, 2, rgb_rows(bgr(w, h, rule), w, h)))


def rct(name, w, h, rule, base=None):
    put(name, pf.rct_bytes(w, h, bgr(w, h, rule), base))


def rc8(name, w, h, index_rule, palette_rule=lambda i: (i, 255 - i, 7)):
    put(name, pf.rc8_bytes(w, h, bytes(index_rule(x, y) for y in range(h) for x in range(w)),
                           b"".join(bytes(palette_rule(i)) for i in range(256))))


def tag(k):  # a picture whose every pixel names its format: blue = k
    return lambda x, y: (k, x, y)


# Search order: bare names held in several formats.
png24("order.png", 3, 2, tag(1))
for stem, formats in (("order", "bmp jpg rct rc8"), ("o2", "bmp jpg rct rc8"), ("o3", "jpg rct rc8"),
                      ("o4", "rct rc8"), ("o5", "rc8")):
    for ext in formats.split():
        name = stem + "." + ext
        if ext == "bmp":
            put(name, pf.bmp_bytes(3, 2, 24, rows_of(bgr(3, 2, tag(2)), 3, 2)))
        elif ext == "jpg":
            subprocess.run(["convert", "-size", "3x2", "xc:rgb(0,0,3)", "-quality", "100",
                            os.path.join(game, name)], check=True)
        elif ext == "rct":
            rct(name, 3, 2, tag(4))
        else:
            rc8(name, 3, 2, lambda x, y: 5)

# Alpha companions: a 32-bit BMP with alpha and one whose fourth bytes are 0, an 8-bit
# BMP, PNGs with an alpha channel, with a tRNS key and with neither, a JPEG, and a
# companion that is a file of its own.
put("a32.bmp", pf.bmp_bytes(4, 2, 32, [b"".join(bytes([9, 8, 7, 255 - 40 * x]) for x in range(4))] * 2))
put("z32.bmp", pf.bmp_bytes(4, 2, 32, [b"".join(bytes([9, 8, 7, 0]) for x in range(4))] * 2))
put("p8.bmp", pf.bmp_bytes(5, 3, 8, [bytes([1, 2, 3, 4, 5])] * 3, palette=[(i, i, 200) for i in range(8)]))
put("rgba.png", pf.png_bytes(4, 2, 6, [b"".join(bytes([7, 8, 9, 60 * x]) for x in range(4))] * 2))
put("key.png", pf.png_bytes(4, 2, 2, [bytes([1, 2, 3, 4, 5, 6, 1, 2, 3, 9, 9, 9])] * 2,
                            trns=bytes([0, 1, 0, 2, 0, 3])))
png24("rgb.png", 4, 2, tag(6))
png24("own.png", 4, 2, tag(7))
png24("own_.png", 4, 2, tag(8))
subprocess.run(["convert", "-size", "4x2", "xc:rgb(0,0,3)", os.path.join(game, "j.jpg")], check=True)

# Differential pictures. base.png is 6x4 with pixel (x*10, y*10, 100); diff.rct is 8x5,
# pure red where x + y is even, else (1, 2, 3), and names its base with folder parts.
RED = (0, 0, 255)
png24("base.png", 6, 4, lambda x, y: (x * 10, y * 10, 100))
checker = lambda x, y: RED if (x + y) % 2 == 0 else (1, 2, 3)  # noqa: E731
rct("diff.rct", 8, 5, checker, base="..\\cg\\base.png")
rct("diff8.rct", 8, 5, checker, base="pal.rc8")
rc8("pal.rc8", 8, 5, lambda x, y: 3)
rct("diffmiss.rct", 8, 5, checker, base="missing.png")
rct("cyca.rct", 8, 5, checker, base="cycb.rct")
rct("cycb.rct", 8, 5, lambda x, y: (50, 60, 70) if x == 0 else RED, base="cyca.rct")
rct("chain1.rct", 8, 5, checker, base="chain2.rct")
rct("chain2.rct", 8, 5, lambda x, y: RED if x < 3 else (40, 40, 40), base="base.png")
rct("self.rct", 8, 5, checker, base="self.rct")

# Damaged files.
good = pf.rct_bytes(8, 5, bgr(8, 5, checker))
put("cut.rct", good[:-3])
put("bad_.rct", good[:-3])
put("deep.png", pf.png_bytes(2, 2, 2, [bytes(12)] * 2, depth=16))
put("bad.jpg", b"\xff\xd8\xff\xdb" + bytes(range(256)) * 3)
subprocess.run(["convert", "-size", "4x2", "xc:rgb(0,0,3)", "-colorspace", "CMYK",
                os.path.join(game, "cmyk.jpg")], check=True)
put("wrong.rct", b"not a picture at all, just text" * 3)

# Pictures of known cost: 10x10 24-bit is 320 + 628 bytes, 10x10 8-bit 120 + 628 + 1024.
for k in range(4):
    rct("c%d.rct" % k, 10, 10, tag(20 + k))
rc8("c8.rc8", 10, 10, lambda x, y: x)
rct("big.rct", 40, 40, tag(30))

# An archive group: a picture, and a BMP member whose rows are cut, followed by other
# members whose bytes would complete it if the reader ran past its member.
trunc = pf.bmp_bytes(8, 8, 24, rows_of(bgr(8, 8, tag(40)), 8, 8))[:-100]
members = [(b"arcpic.png", pf.png_bytes(2, 1, 2, [bytes([1, 2, 3, 4, 5, 6])])), (b"trunc.bmp", trunc)]
k = 0
while True:
    order = sorted(members, key=lambda m: arcpack.key_of(m[0], 2))
    if order[-1][0] != b"trunc.bmp":
        break
    members.append((b"fill%d.dat" % k, bytes(range(256)) * 2))
    k += 1
with open(os.path.join(game, "gfx.arc"), "wb") as f:
    f.write(arcpack.build(2, members))

# A loose folder group: forest.rct in the folder [bg] is found as bgforest.
with open(os.path.join(game, "loose", "[bg]", "forest.rct"), "wb") as f:
    f.write(pf.rct_bytes(2, 2, bgr(2, 2, tag(50))))
