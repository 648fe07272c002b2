#!/usr/bin/env python3
"""Fixture of the sprite built-in tests: SPRITES.DVO with one function per built-in and
argument count ("$<name>_<n>@GLOBAL") that pushes its arguments from the globals the
test sets (@i<k>@GLOBAL ints, @f<k>%@GLOBAL floats, @s<k>$@GLOBAL strings), calls the
built-in through the dispatcher and stores the result in @result@GLOBAL (floats in
@fresult%@GLOBAL); and the waits between two marks ("$<name>_marked_1@GLOBAL")."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, "tools"))
import dvasm  # noqa: E402

VAR = {"i": "@i{}@GLOBAL", "f": "@f{}%@GLOBAL", "s": "@s{}$@GLOBAL"}


def table(first, value, count):
    """Shape of a key-table call of count arguments: the sprite, then (value, duration)
    pairs, a held value last."""
    return first + "".join(value if k % 2 == 0 else "i" for k in range(count - 1))


FIXED = {
    "sprite_create": "iiiiii", "sprite_create_ext": "iiiiii", "sprite_release": "i",
    "sprite_page_auto_release": "i", "sprite_clip": "iiiii", "sprite_set_smooth_animation": "i",
    "sprite_move": "iiii", "sprite_move_wait": "i", "sprite_get_pos_x": "i", "sprite_get_pos_y": "i",
    "sprite_is_move": "i", "sprite_paste": "iiii", "sprite_animate_wait": "i", "sprite_alfa_set": "iii",
    "sprite_tl_set": "ii", "sprite_alfa_wait": "i", "sprite_priority_high": "ii", "sprite_priority_low": "ii",
    "sprite_priority_high_single": "ii", "sprite_priority_low_single": "ii", "sprite_push": "i",
    "sprite_pop": "i", "sprite_rotate": "ifii", "sprite_xmodify_set": "ifi", "sprite_ymodify_set": "ifi",
    "sprite_xmodify_get%": "i", "sprite_ymodify_get%": "i", "sprite_is_exist": "i", "sprite_get_page": "i",
    "sprite_len_x": "i", "sprite_len_y": "i", "invalidate_rect": "iiiii", "invalidate_disable": "",
    "invalidate_enable": "", "sprite_create_file": "siiiii", "sprite_create_file_ext": "siiiii",
}
# Key-table built-ins and the kind of their values.
TABLES = {"sprite_animate_define": "i", "sprite_animate_define_abs": "i", "sprite_animate_add": "i",
          "sprite_alfa_define": "i", "sprite_alfa_define_abs": "i",
          "sprite_xmodify_define": "f", "sprite_ymodify_define": "f"}
TABLE_COUNTS = list(range(0, 10)) + [61, 62, 63, 127, 128, 129]
FLOAT_RESULT = {"sprite_xmodify_get%", "sprite_ymodify_get%"}

calls = []  # (function label, built-in, shape)
for name, shape in FIXED.items():
    for n in range(0, len(shape) + 2):  # every count, one too many included
        calls.append((name, shape + "i" * max(0, n - len(shape)) if n > len(shape) else shape[:n]))
for name, value in TABLES.items():
    for n in TABLE_COUNTS:
        calls.append((name, table("i", value, n) if n else ""))

lines = []
body = []
for k, (name, shape) in enumerate(calls):
    label = "c%d" % k
    lines.append(".func $%s_%d@GLOBAL %s" % (name, len(shape), label))
    body.append(label + ":")
    for i in reversed(range(len(shape))):
        body.append("  load " + VAR[shape[i]].format(i))
    body.append("  builtin %s %d" % (name, len(shape)))
    body.append("  stp.set.%s %s" % (("f", "@fresult%@GLOBAL") if name in FLOAT_RESULT else ("i", "@result@GLOBAL")))
    body.append("  ret")

for name in ("sprite_move_wait", "sprite_animate_wait", "sprite_alfa_wait"):
    label = "w_" + name
    lines.append(".func $%s_marked_1@GLOBAL %s" % (name, label))
    body += [label + ":", '  textcmd "mark"', "  load @i0@GLOBAL", "  builtin %s 1" % name,
             "  stp.set.i @result@GLOBAL", '  textcmd "mark"', "  ret"]

with open(os.path.join(work, "SPRITES.DVO"), "wb") as f:
    f.write(dvasm.assemble("\n".join(lines + body) + "\n"))

# Pictures of sprite_create_file: a data folder "game" with 24-bit pictures and
# companions of the right and of the wrong kind.
import shutil  # noqa: E402
import picture_files as pf  # noqa: E402

game = os.path.join(work, "game")
shutil.rmtree(game, ignore_errors=True)
os.makedirs(game)


def put(name, data):
    with open(os.path.join(game, name), "wb") as f:
        f.write(data)


def bgr_rows(w, h):
    return [b"".join(bytes((10 + x, 20 + y, 30)) for x in range(w)) for y in range(h)]


GREY = [(i, i, i) for i in range(256)]
put("pic.bmp", pf.bmp_bytes(6, 4, 24, bgr_rows(6, 4)))
put("pic_.bmp", pf.bmp_bytes(6, 4, 8, [bytes(40 * x for x in range(6))] * 4, palette=GREY))
put("plain.bmp", pf.bmp_bytes(6, 4, 24, bgr_rows(6, 4)))
put("small.bmp", pf.bmp_bytes(4, 4, 24, bgr_rows(4, 4)))
put("small_.bmp", pf.bmp_bytes(2, 2, 8, [bytes([255, 255])] * 2, palette=GREY))
put("deep.bmp", pf.bmp_bytes(4, 4, 24, bgr_rows(4, 4)))
put("deep_.bmp", pf.bmp_bytes(4, 4, 24, bgr_rows(4, 4)))
