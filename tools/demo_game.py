#!/usr/bin/env python3
"""Builds the demo game folder from the sources in demo/.

Usage: demo_game.py OUT-FOLDER

OUT-FOLDER receives:
  fastdata.arc   dorvak.env: demo/dorvak.env in Shift_JIS (the configuration is looked
                 up before the data folder is set, so it lies in a group mounted before
                 it; a version-3 archive there also selects product mode)
  scenario.arc   start.dvo, assembled from demo/start.dva
  data.arc       the pictures, drawn here: "bg" (PNG, two halves of different colours),
                 "chara" (the engine's 24-bit format) and its mask "chara_" (the
                 engine's 8-bit format; 255 = transparent, 0 = opaque)
The folder is ready for dorvak.exe started in it. As a module, build(out, ...) does the
same and lets a test replace the script, change or add configuration keys, and leave
parts out.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import arcpack  # noqa: E402
import dvasm  # noqa: E402
import picture_files as pf  # noqa: E402

DEMO = os.path.join(HERE, '..', 'demo')

WIDTH, HEIGHT = 640, 480
LEFT_BGR, RIGHT_BGR = (200, 130, 70), (90, 170, 230)  # blue, green, red
CHARA_W, CHARA_H = 96, 128
HEAD_BGR, BODY_BGR = (190, 220, 250), (120, 60, 200)
HEAD_CENTRE, HEAD_RADIUS = (48, 30), 24


def _in_head(x, y):
    dx, dy = x - HEAD_CENTRE[0], y - HEAD_CENTRE[1]
    return dx * dx + dy * dy <= HEAD_RADIUS * HEAD_RADIUS


def _in_body(x, y):
    # an ellipse under the head, as wide as the picture less 8 pixels each side
    if y < 50:
        return False
    dx, dy = (x - 48) / 40.0, (y - 89) / 39.0
    return dx * dx + dy * dy <= 1.0


def background_png():
    half = WIDTH // 2
    left = bytes(LEFT_BGR[::-1]) * half
    right = bytes(RIGHT_BGR[::-1]) * (WIDTH - half)
    return pf.png_bytes(WIDTH, HEIGHT, 2, [left + right] * HEIGHT)


def chara_rct():
    out = bytearray()
    for y in range(CHARA_H):
        for x in range(CHARA_W):
            out += bytes(HEAD_BGR if _in_head(x, y) else BODY_BGR)
    return pf.rct_bytes(CHARA_W, CHARA_H, bytes(out))


def chara_mask_rc8():
    grey = b''.join(bytes((i, i, i)) for i in range(256))
    mask = bytes(0 if _in_head(x, y) or _in_body(x, y) else 255
                 for y in range(CHARA_H) for x in range(CHARA_W))
    return pf.rc8_bytes(CHARA_W, CHARA_H, mask, grey)


def config_text(keys=None):
    """demo/dorvak.env with the keys of `keys` replaced (value None drops the key) and
    new ones added before [EOF]."""
    keys = dict(keys or {})
    lines = []
    with open(os.path.join(DEMO, 'dorvak.env'), encoding='utf-8') as f:
        for line in f.read().splitlines():
            word = line.split(None, 1)[0] if line.strip() else ''
            if word == '[EOF]':
                break
            if word in keys:
                if keys[word] is not None:
                    lines.append('%s %s' % (word, keys[word]))
                del keys[word]
                continue
            lines.append(line)
    lines += ['%s %s' % kv for kv in keys.items() if kv[1] is not None]
    lines.append('[EOF]')
    return '\r\n'.join(lines) + '\r\n'


def build(out, script=None, keys=None, config=True, pictures=True):
    """script: assembler text of the start object (default demo/start.dva);
    keys: configuration keys to change (see config_text); config False leaves out
    the configuration (fastdata.arc), pictures False leaves out data.arc."""
    os.makedirs(out, exist_ok=True)
    if script is None:
        with open(os.path.join(DEMO, 'start.dva'), encoding='utf-8') as f:
            script = f.read()
    members = [(b'start.dvo', dvasm.assemble(script))]
    with open(os.path.join(out, 'scenario.arc'), 'wb') as f:
        f.write(arcpack.build(3, members))
    if pictures:
        members = [(b'bg.png', background_png()), (b'chara.rct', chara_rct()), (b'chara_.rc8', chara_mask_rc8())]
        with open(os.path.join(out, 'data.arc'), 'wb') as f:
            f.write(arcpack.build(3, members))
    fastdata = os.path.join(out, 'fastdata.arc')
    if config:
        with open(fastdata, 'wb') as f:
            f.write(arcpack.build(3, [(b'dorvak.env', config_text(keys).encode('cp932'))]))
    elif os.path.exists(fastdata):
        os.remove(fastdata)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build(sys.argv[1])
