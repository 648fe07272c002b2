#!/usr/bin/env python3
"""Fixtures of the picture decoder tests: engine pictures from the project's encoder,
PNG and BMP files of every kind the readers take (written here and by ImageMagick),
JPEG files from ImageMagick, and ImageMagick's own raw decodes of each as the
reference. Writes manifest.txt: file width height mode colour-ref alpha-ref tolerance."""
import os
import random
import subprocess
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "tools"))
import picture_files as pf  # noqa: E402

os.chdir(work)
rng = random.Random(1234)
manifest = []


def put(name, data):
    with open(name, "wb") as f:
        f.write(data)


def im(*args):
    subprocess.run(["convert", *args], check=True)


def im_reference(name, alpha):
    im(name, "-depth", "8", "bgr:" + name + ".bgr")
    if alpha:
        im(name, "-alpha", "extract", "-depth", "8", "gray:" + name + ".a")
    return name + ".bgr", (name + ".a") if alpha else "-"


def check_same(name, ref, expected):
    with open(ref, "rb") as f:
        if f.read() != expected:
            sys.exit("ImageMagick reads %s differently from what was written" % name)


def picture(w, h, colours):
    """Packed blue-green-red bytes with flat areas and noise from a few colours."""
    pal = [bytes(rng.randrange(256) for _ in range(3)) for _ in range(colours)]
    out = bytearray()
    for y in range(h):
        for x in range(w):
            if (x // 3 + y // 2) % 3 == 0:
                out += pal[0]
            else:
                out += pal[rng.randrange(colours)]
    return bytes(out)


# Engine pictures: every width 1 to 9 over a few heights, a long flat run (u16 counts)
# and a long noisy run (u16 literal counts).
for w in range(1, 10):
    for h in (1, 2, 5):
        bgr = picture(w, h, 3 if h > 1 else 2)
        put("w%d_h%d.rct" % (w, h), pf.rct_bytes(w, h, bgr))
        put("w%d_h%d.rct.bgr" % (w, h), bgr)
        manifest.append("w%d_h%d.rct %d %d colour w%d_h%d.rct.bgr - 0" % (w, h, w, h, w, h))
        idx = bytes(rng.choice((0, 0, 1, 2)) for _ in range(w * h))
        pal = bytes(rng.randrange(256) for _ in range(768))
        put("w%d_h%d.rc8" % (w, h), pf.rc8_bytes(w, h, idx, pal))
        put("w%d_h%d.rc8.idx" % (w, h), idx)
        put("w%d_h%d.rc8.pal" % (w, h), pal)
        manifest.append("w%d_h%d.rc8 %d %d pal8 w%d_h%d.rc8.idx w%d_h%d.rc8.pal 0" % ((w, h) * 4))
long_bgr = bytes([10, 20, 30]) * (300 * 300 - 400) + bytes(rng.randrange(256) for _ in range(1200))
put("long.rct", pf.rct_bytes(300, 300, long_bgr))
put("long.rct.bgr", long_bgr)
manifest.append("long.rct 300 300 colour long.rct.bgr - 0")
long_idx = bytes([7]) * (200 * 200 - 300) + bytes(rng.randrange(256) for _ in range(300))
long_pal = bytes(range(256)) * 3
put("long.rc8", pf.rc8_bytes(200, 200, long_idx, long_pal))
put("long.rc8.idx", long_idx)
put("long.rc8.pal", long_pal)
manifest.append("long.rc8 200 200 pal8 long.rc8.idx long.rc8.pal 0")
diff_bgr = picture(7, 4, 3)
put("diff.rct", pf.rct_bytes(7, 4, diff_bgr, base="..\\cg\\base.png"))
put("diff.rct.bgr", diff_bgr)
manifest.append("diff.rct 7 4 colour diff.rct.bgr - 0")


# PNG: every colour type, with and without tRNS, sequential and interlaced, at a
# middle size and at the small sizes where Adam7 passes are empty.
def png_case(name, w, h, ctype, with_trns, interlace):
    # The same pixels for the sequential and the interlaced file of a kind.
    rng = random.Random(name.replace("i.png", ".png"))
    rows, palette, trns, alpha = [], None, None, ctype in (4, 6) or with_trns
    if ctype == 3:
        palette = bytes(rng.randrange(256) for _ in range(3 * 20))
        trns = bytes([0, 128, 255, 64]) if with_trns else None
        rows = [bytes(rng.randrange(20) for _ in range(w)) for _ in range(h)]
    elif ctype in (0, 4):
        greys = [rng.randrange(256) for _ in range(6)]
        key = greys[2]
        trns = bytes([0, key]) if with_trns else None
        rows = [b"".join(bytes([rng.choice(greys)] + ([rng.randrange(256)] if ctype == 4 else []))
                         for _ in range(w)) for _ in range(h)]
    else:
        cols = [bytes(rng.randrange(256) for _ in range(3)) for _ in range(8)]
        key = cols[3]
        trns = bytes([0, key[0], 0, key[1], 0, key[2]]) if with_trns else None
        rows = [b"".join(rng.choice(cols) + (bytes([rng.randrange(256)]) if ctype == 6 else b"")
                         for _ in range(w)) for _ in range(h)]
    put(name, pf.png_bytes(w, h, ctype, rows, palette, trns, interlace))
    ref, aref = im_reference(name, alpha)
    manifest.append("%s %d %d %s %s %s 0" % (name, w, h, "colour+plane" if alpha else "colour", ref, aref))


for ctype in (0, 2, 3, 4, 6):
    for with_trns in ((False, True) if ctype in (0, 2, 3) else (False,)):
        for interlace in (False, True):
            png_case("t%d%s%s.png" % (ctype, "k" if with_trns else "", "i" if interlace else ""), 37, 23,
                     ctype, with_trns, interlace)
for w, h in ((1, 1), (1, 9), (2, 2), (3, 5), (5, 3), (9, 1), (8, 8), (9, 9)):
    png_case("adam_%dx%d.png" % (w, h), w, h, 6, False, True)
    png_case("adam_rgb_%dx%d.png" % (w, h), w, h, 2, False, True)

# Pictures written by ImageMagick itself.
im("-size", "41x27", "-seed", "7", "plasma:fractal", "-depth", "8", "src.png")
im("src.png", "-alpha", "set", "-channel", "A", "-fx", "(i+j)/(w+h)", "+channel", "src_a.png")
for name, args, alpha in (("im_rgb.png", ["src.png"], False),
                          ("im_rgba_i.png", ["src_a.png", "-interlace", "PNG"], True),
                          ("im_rgb_i.png", ["src.png", "-interlace", "PNG"], False)):
    im(*args, name)
    ref, aref = im_reference(name, alpha)
    manifest.append("%s 41 27 %s %s %s 0" % (name, "colour+plane" if alpha else "colour", ref, aref))
im("src.png", "-depth", "16", "PNG48:deep16.png")
manifest.append("deep16.png 41 27 fail - - 0")

# BMP from ImageMagick: 24-bit, 8-bit (info and core headers), 32-bit with alpha
# (info header and V5 header with bit fields).
for name, args, mode, alpha in (
        ("im24.bmp", ["src.png", "-type", "TrueColor", "BMP3:im24.bmp"], "colour", False),
        ("im8.bmp", ["src.png", "-colors", "40", "-type", "Palette", "-compress", "None", "BMP3:im8.bmp"],
         "plane8", False),
        ("im8core.bmp", ["src.png", "-colors", "40", "-type", "Palette", "BMP2:im8core.bmp"], "plane8", False),
        ("im32.bmp", ["src_a.png", "-define", "bmp3:alpha=true", "BMP3:im32.bmp"], "colour+plane", True),
        ("im32v5.bmp", ["src_a.png", "BMP:im32v5.bmp"], "colour+plane", True)):
    im(*args)
    ref, aref = im_reference(name, alpha)
    manifest.append("%s 41 27 %s %s %s 0" % (name, mode, ref, aref))

# BMP written here: top-down and bottom-up of the same picture, a 32-bit file whose
# fourth bytes are all 0 (no plane) and an 8-bit file with a five-entry table.
w, h = 11, 6
bgr = picture(w, h, 5)
rows = [bgr[y * w * 3:(y + 1) * w * 3] for y in range(h)]
for name, top in (("up24.bmp", False), ("down24.bmp", True)):
    put(name, pf.bmp_bytes(w, h, 24, rows, top_down=top))
    ref, _ = im_reference(name, False)
    check_same(name, ref, bgr)
    manifest.append("%s %d %d colour %s - 0" % (name, w, h, ref))
put("zero32.bmp", pf.bmp_bytes(w, h, 32, [b"".join(r[x:x + 3] + b"\0" for x in range(0, len(r), 3)) for r in rows]))
put("zero32.bmp.bgr", bgr)
manifest.append("zero32.bmp %d %d colour zero32.bmp.bgr - 0" % (w, h))
short_pal = [(10, 20, 30), (40, 50, 60), (70, 80, 90), (100, 110, 120), (130, 140, 150)]
idx_rows = [bytes(rng.randrange(7) for _ in range(w)) for _ in range(h)]  # 5 and 6 lie past the table
put("short8.bmp", pf.bmp_bytes(w, h, 8, idx_rows, palette=short_pal, top_down=True))
put("short8.bmp.bgr", b"".join(bytes(short_pal[i]) if i < 5 else b"\0\0\0" for r in idx_rows for i in r))
manifest.append("short8.bmp %d %d plane8 short8.bmp.bgr - 0" % (w, h))
put("rgb16.bmp", pf.bmp_bytes(w, h, 16, [b"\0\0" * w] * h))
manifest.append("rgb16.bmp %d %d fail - - 0" % (w, h))

# JPEG from ImageMagick: colour, greyscale and progressive decode within a tolerance;
# CMYK fails.
for name, args in (("colour.jpg", ["src.png", "-quality", "92"]),
                   ("grey.jpg", ["src.png", "-colorspace", "Gray", "-quality", "92"]),
                   ("progressive.jpg", ["src.png", "-interlace", "JPEG", "-quality", "85"])):
    im(*args, name)
    ref, _ = im_reference(name, False)
    manifest.append("%s 41 27 colour %s - 2" % (name, ref))
im("src.png", "-colorspace", "CMYK", "cmyk.jpg")
manifest.append("cmyk.jpg 41 27 fail - - 0")

with open("manifest.txt", "w") as f:
    f.write("\n".join(manifest) + "\n")
