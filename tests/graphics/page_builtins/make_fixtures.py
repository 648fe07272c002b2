#!/usr/bin/env python3
"""Fixtures of the page built-in tests: PAGES.DVO, one function per built-in and
argument count ("$<name>_<n>@GLOBAL") that pushes its arguments from the globals the
test sets (@i<k>@GLOBAL ints, @f<k>%@GLOBAL floats, @s<k>$@GLOBAL strings, @a<k>#@GLOBAL
int arrays), calls the built-in through the dispatcher and stores the result in
@result@GLOBAL; and a data folder "game" of pictures in every format with alpha
companions of the right and of the wrong kind."""
import os
import shutil
import subprocess
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "tools"))
import dvasm  # noqa: E402
import picture_files as pf  # noqa: E402

# (built-in, argument shape); every prefix from the required arguments on gets a function.
BUILTINS = [
    ("page_create", "iii", 2), ("page_create_withalfa", "iii", 2), ("page_create_file", "s", 1),
    ("page_create_file_withalfa", "s", 1), ("page_release", "i", 1), ("page_drawmode", "ii", 2),
    ("page_set_antidata", "ii", 2), ("get_alfapage", "i", 1), ("page_len_x", "i", 1), ("page_len_y", "i", 1),
    ("page_is_exist", "i", 1), ("pic_is_exist", "s", 1), ("pic_len_x", "s", 1), ("pic_len_y", "s", 1),
    ("pic_key_set", "s", 1), ("pic_unpack", "isii", 2), ("grp_point_get", "iii", 3), ("grp_point_set", "iiii", 4),
    ("rgb", "iii", 3), ("rgba", "iiii", 4),
    ("grp_modify_copy", "iiiiiiiiiifff", 13), ("grp_modcopy", "iiiiiiiiii", 10), ("make_mosaic", "iiiiiiiii", 9),
    ("fuchidori_copy", "iiiiia", 6), ("make_alfa_table", "iia", 3), ("grp_alfa_tabled_copy", "iiiiiiiiia", 10),
    ("display_offset_set", "ii", 2), ("grp_zoom", "f", 1),
    ("capture_thumbnail", "iii", 2), ("copy_thumbnail", "iiii", 4), ("copy_current_thumbnail", "iii", 3),
    ("make_thumbnail", "iiiiiiiiii", 10),
]
VAR = {"i": "@i{}@GLOBAL", "f": "@f{}%@GLOBAL", "s": "@s{}$@GLOBAL", "a": "@a{}#@GLOBAL"}

lines = []
bodies = []
for name, shape, required in BUILTINS:
    for n in range(required, len(shape) + 1):
        label = "%s_%d" % (name, n)
        lines.append(".func $%s@GLOBAL %s" % (label, label))
        body = [label + ":"]
        for k in reversed(range(n)):  # the first argument is pushed last, on top
            body.append("  load " + VAR[shape[k]].format(k))
        body += ["  builtin %s %d" % (name, n), "  stp.set.i @result@GLOBAL", "  ret"]
        bodies.append("\n".join(body))
with open(os.path.join(work, "PAGES.DVO"), "wb") as f:
    f.write(dvasm.assemble("\n".join(lines) + "\n" + "\n".join(bodies) + "\n"))

game = os.path.join(work, "game")
shutil.rmtree(game, ignore_errors=True)
os.makedirs(game)


def put(name, data):
    with open(os.path.join(game, name), "wb") as f:
        f.write(data)


def bgr_rows(w, h, rule):
    return [b"".join(bytes(rule(x, y)) for x in range(w)) for y in range(h)]


def rgb_rows(w, h, rule):  # PNG stores red first
    return [b"".join(bytes(rule(x, y)[::-1]) for x in range(w)) for y in range(h)]


def colour(x, y):  # blue, green, red of the test pictures
    return (10 + x, 20 + y, 30 + x + y)


# 24-bit pictures in each format, 6 x 4, with an 8-bit companion of their size.
put("p24.png", pf.png_bytes(6, 4, 2, rgb_rows(6, 4, colour)))
put("b24.bmp", pf.bmp_bytes(6, 4, 24, bgr_rows(6, 4, colour)))
put("r24.rct", pf.rct_bytes(6, 4, b"".join(bgr_rows(6, 4, colour))))
subprocess.run(["convert", "-size", "6x4", "xc:rgb(200,100,50)", "-quality", "100",
                os.path.join(game, "j24.jpg")], check=True)
put("p24_.bmp", pf.bmp_bytes(6, 4, 8, [bytes(40 * x for x in range(6))] * 4,
                             palette=[(i, i, i) for i in range(256)]))
# An 8-bit picture (5 x 3, palette entry i = (i, 2i, 255 - i)) with an 8-bit companion.
PAL = [(i, (2 * i) % 256, 255 - i) for i in range(256)]
put("i8.rc8", pf.rc8_bytes(5, 3, bytes(x + 5 * y for y in range(3) for x in range(5)),
                           b"".join(bytes(p) for p in PAL)))
put("i8_.bmp", pf.bmp_bytes(5, 3, 8, [bytes([0, 0, 255, 255, 100])] * 3, palette=[(i, i, i) for i in range(256)]))
# Companions that must not be used: one of another size, one that is 24-bit.
put("small.bmp", pf.bmp_bytes(4, 4, 24, bgr_rows(4, 4, colour)))
put("small_.bmp", pf.bmp_bytes(2, 2, 8, [bytes([255, 255])] * 2, palette=[(i, i, i) for i in range(256)]))
put("deep.bmp", pf.bmp_bytes(4, 4, 24, bgr_rows(4, 4, colour)))
put("deep_.bmp", pf.bmp_bytes(4, 4, 24, bgr_rows(4, 4, lambda x, y: (255, 255, 255))))
# A PNG whose header announces 6 x 4 but whose pixel data does not decode: the load
# gives the 1 x 1 stand-in, which is what pic_unpack must clip against.
good = pf.png_bytes(6, 4, 2, [bytes(18)] * 4)
at = good.index(b"IDAT") + 4
put("broken.png", good[:at] + bytes(len(good) - at - 16) + good[-16:])
