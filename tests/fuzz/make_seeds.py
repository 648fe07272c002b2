#!/usr/bin/env python3
"""Makes the seed corpus of the fuzz harnesses: OUT/<harness>/<seed> for every harness,
from the project's own tools (archive packer, object assembler, picture writer, the
interpreter tests' object scripts) and from sox, oggenc and ImageMagick where they are
installed. Seeds are small, so that the fuzzer's mutations stay fast.

usage: make_seeds.py OUT SOURCE_ROOT [HARNESS...]
"""
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

out_root, source = sys.argv[1], sys.argv[2]
wanted = set(sys.argv[3:])
sys.path.insert(0, os.path.join(source, 'tools'))
import arcpack  # noqa: E402
import dvasm  # noqa: E402
import picture_files as pf  # noqa: E402

rng = random.Random(20261219)
scratch = tempfile.mkdtemp(prefix='dorvak-seeds-')


def have(tool):
    return shutil.which(tool) is not None


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=scratch)


def put(harness, name, data):
    if wanted and harness not in wanted:
        return
    folder = os.path.join(out_root, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def noise(n):
    return bytes(rng.randrange(256) for _ in range(n))


# Archives: every version, one and several members, and the damaged forms the packer
# writes on request.
members = [(b'bg01.png', noise(40)), (b'start.dvo', noise(7)), (b'voice\x82\xa0.ogg', b''), (b'a.txt', b'text\n')]
for v in (1, 2, 3):
    put('archive', 'v%d_one.arc' % v, arcpack.build(v, members[:1]))
    put('archive', 'v%d_four.arc' % v, arcpack.build(v, members))
    for damage in arcpack.BREAKS:
        try:
            put('archive', 'v%d_%s.arc' % (v, damage), arcpack.build(v, members[:2], damage))
        except (SystemExit, ValueError, IndexError):
            pass  # a damage that does not apply to this version

# Configuration text: the key forms the reader tells apart.
put('config', 'keys.env', '''// a comment
TITLEBAR My|Game
CLIENT_WIDTH 800
CLIENT_HEIGHT\t600
 CLIENT_WIDTH 1
/CLIENT_WIDTH 2
client_width 3
CLIENT_WIDTH 4
REG_GLOBAL ＤＯＲＶＡＫ
GYOUTOUKINSOKU ー、。，．」』）？！
[EOF]
AFTER 1
'''.encode('cp932'))
put('config', 'long.env', b'KEY' + b' ' * 120 + b'far\n' + b'A' * 600 + b' value\n' + b'\r\n'.join(b'K%d %d' % (k, k) for k in range(40)))
put('fastread', 'folders.inf', b'; fast-read folder\r\n  E:\\fast\\game  // comment\r\n\r\nskipped\r\nnotepad "%fn%" %line%\r\n')
put('fastread', 'long.inf', b'\x83\x5c' * 300 + b'\n;\n' + b'A' * 250 + b'\\\n')
put('install_path', 'drive.txt', b'D:games/app')
put('install_path', 'network.txt', b'\\\\server\\share')
put('install_path', 'trail.txt', b'D:\\\x83\x5c\\x\\')
put('install_path', 'long.txt', b'C:\\' + b'a\\' * 140)

# Objects: the interpreter tests' programs, and a few made here for the loops, calls,
# waits and errors a run meets.
for script in ('tests/core/interp_run/make_objects.py', 'tests/core/interp_ops/make_ops.py'):
    folder = tempfile.mkdtemp(dir=scratch)
    subprocess.run([sys.executable, os.path.join(source, script), folder, source], check=True,
                   stdout=subprocess.DEVNULL, cwd=folder)
    for name in sorted(os.listdir(folder)):
        if name.upper().endswith('.DVO'):
            put('object', os.path.basename(os.path.dirname(script)) + '_' + name, read(os.path.join(folder, name)))

programs = {
    'endless': '''.entry main
main: line 1
loop: load @n@GLOBAL post++
  pop
  jmp loop
''',
    'calls': '''.entry main
.func $f@GLOBAL f
main: push 2
  push 1
  call $f@GLOBAL 2
  pop
  calld $missing@GLOBAL 0
  ret
f: args int int
  locals int str float#
  load L-2:int
  load L-3:int
  add.i
  ret
''',
    'waits': '''.entry main
main: push 5
  builtind wait 1
  pushs "こんにちは"
  pushs "abc"
  add.s
  pop
  push 3
  jtable a b c
a: hook.all b
b: skip.set c
c: rethook a
  textcmd "y"
  ret
''',
    'arrays': '''.entry main
main: push 9
  loadel @arr#@GLOBAL idx=1
  pop
  push -1
  push 2
  stpe.set.i @arr#@GLOBAL idx=1
  load @s$@GLOBAL
  switch d
d: pushs "ABC"
  case.eq e
e: pop
  op 0x7777
  ret
''',
}
for name, text in programs.items():
    put('object', name + '.dvo', dvasm.assemble(text))

# One object per built-in that the object harness registers, calling it with arguments
# of its table shape three times: ordinary values, edge values and extreme ones (a
# string ending in a lone lead byte among them).
ARGS = {
    'i': ('push 3', 'push -1', 'push 0x7FFFFFFF'),
    'f': ('pushf 1.5', 'pushf -0.0', 'pushf 1e30'),
    's': ('pushs "abc"', 'pushs ""', 'pushs "日本語のテキスト*?\\x81"'),
    'a': ('load @ia#@GLOBAL', 'load @sa$#@GLOBAL', 'load @fa%#@GLOBAL'),
    'v': ('push 7', 'pushs "x"', 'pushf 2.5'),
    'h': ('pushh $init@GLOBAL', 'push 0', 'push 1'),
}
def safe_name(name):
    return ''.join({'#': 'A', '%': 'F', '$': 'S'}.get(ch, ch if ch.isalnum() or ch == '_' else '_') for ch in name)


table_files = ['core/interp/builtins_inline.cpp'] + [os.path.join('core/builtins', n) for n in
                                                     sorted(os.listdir(os.path.join(source, 'core/builtins')))
                                                     if n.endswith('.cpp')]
for path in table_files:
    with open(os.path.join(source, path), encoding='utf-8') as f:
        text = f.read()
    for m in re.finditer(r'BUILTIN(?:_SELF_CLEANING)?\("([^"]+)",\s*"([^"]*)"', text):
        name, shape = m.group(1), m.group(2)
        letters = [ch for ch in shape.replace('...', 'ii') if ch in ARGS]
        body = ['.entry main', '.func $init@GLOBAL main', 'main: line 1']
        for k in range(3):
            body += ['  ' + ARGS[ch][k] for ch in reversed(letters)]
            body += ['  builtin %s %d' % (name, len(letters)), '  pop']
        body.append('  ret')
        put('object', 'builtin_%s.dvo' % safe_name(name), dvasm.assemble('\n'.join(body) + '\n'))

# The page harness: each page, copy and sprite built-in after two pages (a 24-bit and
# an 8-bit one) and a sprite were made, with handles, ordinary, edge and huge values.
SETUP = ['  push 8', '  push 24', '  push 32', '  builtin page_create 3', '  stp.set.i @p@GLOBAL',
         '  push 8', '  push 16', '  push 16', '  builtin page_create 3', '  stp.set.i @q@GLOBAL',
         '  push 16', '  push 16', '  push 0', '  push 0', '  load @p@GLOBAL', '  builtin sprite_create 5',
         '  stp.set.i @s@GLOBAL']
INTS = (('push 8', 'push 2', 'push 100'), ('push -1', 'push 0', 'push -100'), ('push 0x7FFFFFFF', 'push 65536', 'push -0x7FFFFFFF'))
for path in ('graphics/page_builtins.cpp', 'graphics/transform_builtins.cpp', 'graphics/thumbnail_builtins.cpp',
             'graphics/page_fill_builtins.cpp',
             'graphics/sprite_builtins.cpp', 'graphics/sprite_builtins_anim.cpp', 'graphics/sprite_builtins_order.cpp'):
    if not os.path.exists(os.path.join(source, path)):
        continue
    with open(os.path.join(source, path), encoding='utf-8') as f:
        text = f.read()
    handle = 'load @s@GLOBAL' if 'sprite' in path else 'load @p@GLOBAL'
    for m in re.finditer(r'BUILTIN(?:_SELF_CLEANING)?\("([^"]+)",\s*"([^"]*)"', text):
        name, shape = m.group(1), m.group(2)
        letters = [ch for ch in shape.replace('...', 'iiii').replace('[', '').replace(']', '') if ch in ARGS]
        body = ['.entry main', 'main: line 1'] + SETUP
        for k in range(3):
            args = []
            for pos, ch in enumerate(letters):
                if ch == 'i' and pos == 0:
                    args.append(handle if k != 1 else 'load @q@GLOBAL')
                elif ch == 'i' and pos == 5:
                    args.append('load @q@GLOBAL')
                elif ch == 'i':
                    args.append(INTS[k][pos % 3])
                else:
                    args.append(ARGS[ch][k])
            body += ['  ' + a for a in reversed(args)]
            body += ['  builtin %s %d' % (name, len(args)), '  pop']
        body.append('  ret')
        put('pages', 'builtin_%s.dvo' % safe_name(name), dvasm.assemble('\n'.join(body) + '\n'))


# Engine pictures: small ones of both formats, the differential and scrambled forms.
def picture(w, h, colours):
    pal = [bytes(rng.randrange(256) for _ in range(3)) for _ in range(colours)]
    return b''.join(pal[0] if (x // 3 + y // 2) % 3 == 0 else pal[rng.randrange(colours)]
                    for y in range(h) for x in range(w))


for w, h in ((1, 1), (3, 2), (7, 5), (16, 4), (33, 3)):
    bgr = picture(w, h, 3)
    put('rct', 'p%dx%d.rct' % (w, h), pf.rct_bytes(w, h, bgr))
    put('rct', 'd%dx%d.rct' % (w, h), pf.rct_bytes(w, h, bgr, base='base.rct'))
    indices = bytes(rng.randrange(4) if x % 5 else 1 for x in range(w * h))
    put('rct', 'p%dx%d.rc8' % (w, h), pf.rc8_bytes(w, h, indices, noise(768)))
scrambled = bytearray(pf.rct_bytes(4, 4, picture(4, 4, 2)))
scrambled[5] = ord('S')  # "六丁TC00" becomes "六丁TS00"
put('rct', 'scrambled.rct', bytes(scrambled))
put('rct', 'long_runs.rct', pf.rct_bytes(300, 2, picture(1, 1, 1) * 300 + noise(900)))


# BMP and PNG of every kind the readers take.
def rows(w, h, channels):
    return [noise(w * channels) for _ in range(h)]


for w, h in ((1, 1), (5, 3), (4, 2)):
    pal = [tuple(rng.randrange(256) for _ in range(3)) for _ in range(16)]
    put('bmp', 'b8_%dx%d.bmp' % (w, h), pf.bmp_bytes(w, h, 8, [bytes(rng.randrange(16) for _ in range(w)) for _ in range(h)], palette=pal))
    put('bmp', 'b24_%dx%d.bmp' % (w, h), pf.bmp_bytes(w, h, 24, rows(w, h, 3)))
    put('bmp', 'b24td_%dx%d.bmp' % (w, h), pf.bmp_bytes(w, h, 24, rows(w, h, 3), top_down=True))
    put('bmp', 'b24core_%dx%d.bmp' % (w, h), pf.bmp_bytes(w, h, 24, rows(w, h, 3), core=True))
    put('bmp', 'b32_%dx%d.bmp' % (w, h), pf.bmp_bytes(w, h, 32, rows(w, h, 4)))
    put('png', 'grey_%dx%d.png' % (w, h), pf.png_bytes(w, h, 0, rows(w, h, 1), trns=7))
    put('png', 'rgb_%dx%d.png' % (w, h), pf.png_bytes(w, h, 2, rows(w, h, 3)))
    put('png', 'pal_%dx%d.png' % (w, h), pf.png_bytes(w, h, 3, [bytes(rng.randrange(16) for _ in range(w)) for _ in range(h)],
                                                     palette=bytes(c for e in pal for c in e), trns=bytes(range(0, 255, 60))))
    put('png', 'ga_%dx%d.png' % (w, h), pf.png_bytes(w, h, 4, rows(w, h, 2)))
    put('png', 'rgba_%dx%d.png' % (w, h), pf.png_bytes(w, h, 6, rows(w, h, 4), interlace=True))
put('png', 'deep.png', pf.png_bytes(2, 2, 2, rows(2, 2, 6), depth=16))
if have('convert'):
    for name, args in (('q.jpg', ['-quality', '50']), ('grey.jpg', ['-colorspace', 'Gray']),
                       ('progressive.jpg', ['-interlace', 'JPEG']), ('sub.jpg', ['-sampling-factor', '2x2'])):
        run('convert', '-size', '9x7', 'plasma:', *args, name)
        put('jpeg', name, read(os.path.join(scratch, name)))
    run('convert', '-size', '6x5', 'plasma:', '-alpha', 'set', 'im.png')
    put('png', 'im_rgba.png', read(os.path.join(scratch, 'im.png')))
    run('convert', '-size', '6x5', 'plasma:', 'BMP3:im.bmp')
    put('bmp', 'im.bmp', read(os.path.join(scratch, 'im.bmp')))
put('jpeg', 'header_only.jpg', b'\xff\xd8\xff\xdb\x00\x43\x00' + bytes(64) + b'\xff\xd9')


# Sounds: PCM and ADPCM WAV from the writer below and from sox, Ogg Vorbis from oggenc.
def chunk(tag, body):
    return tag + struct.pack('<I', len(body)) + body


def wav(fmt, data, extra=b''):
    body = b'WAVE' + extra + chunk(b'fmt ', fmt) + chunk(b'data', data)
    return b'RIFF' + struct.pack('<I', len(body)) + body


def pcm_fmt(channels, rate, bits):
    align = channels * bits // 8
    return struct.pack('<HHIIHH', 1, channels, rate, rate * align, align, bits)


wavs = {
    'pcm16s.wav': wav(pcm_fmt(2, 22050, 16), noise(400)),
    'pcm8m.wav': wav(pcm_fmt(1, 11025, 8), noise(101)),
    'odd_chunk.wav': wav(pcm_fmt(1, 8000, 16), noise(64), extra=chunk(b'LIST', b'abc')),
    'two_fmt.wav': wav(pcm_fmt(1, 8000, 16), noise(32), extra=chunk(b'fmt ', pcm_fmt(2, 44100, 16))),
}
if have('sox'):
    for name, args in (('adpcm_m.wav', ['-r', '8000', '-c', '1']), ('adpcm_s.wav', ['-r', '11025', '-c', '2'])):
        run('sox', '-R', '-n', *args, '-b', '16', 'src.wav', 'synth', '0.05', 'sine', '440')
        run('sox', 'src.wav', '-e', 'ms-adpcm', name)
        wavs[name] = read(os.path.join(scratch, name))
for name, data in wavs.items():
    put('wav', name, data)
    put('stream', 'ops_' + name, bytes([3, 0, 1, 3, 4, 9, 2, 2, 0, 200]) + data)
    if b'\x02\x00' == data[20:22]:
        fmt_size = struct.unpack('<I', data[16:20])[0]
        put('adpcm', name, bytes([fmt_size - 18]) + data[20:20 + fmt_size] + data[28 + fmt_size:])
if have('oggenc') and have('sox'):
    for name, args in (('m.ogg', ['-r', '8000', '-c', '1']), ('s.ogg', ['-r', '22050', '-c', '2'])):
        run('sox', '-R', '-n', *args, '-b', '16', 'src.wav', 'synth', '0.1', 'sine', '330')
        run('oggenc', '-Q', '-q', '0', '-o', name, 'src.wav')
        data = read(os.path.join(scratch, name))
        put('ogg', name, data)
        put('stream', 'ops_' + name, bytes([4, 0, 5, 2, 1, 1, 3, 3, 0, 100, 7, 0, 6]) + data)

# Mahjong state: the lookups take a form byte, a value and, for arrays, a shape and
# elements (int16 each, 0x7FFF escapes to 32 bits); a hand of real tiles in every array.
hand = [10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51]


def int_var(v):
    return bytes([0]) + struct.pack('<h', v)


def array_var(values, d1=1, d2=14):
    out = bytes([3]) + struct.pack('<h', 0) + bytes([(d1 - 1) << 1, d2 - 1])
    vals = (values * (d1 * d2))[:d1 * d2]
    return out + b''.join(struct.pack('<h', x) for x in vals)


put('mahjong', 'hands.bin', (int_var(100) + array_var(hand) + array_var([0] * 14) + array_var([0] * 14)
                             + array_var([-1], d2=40)) * 3 + b''.join(array_var(hand, 3, 14) for _ in range(12)))
put('mahjong', 'missing.bin', bytes([7]) * 20 + int_var(0x7FFF) + struct.pack('<i', -2 ** 31))

# A four-player game for the play steps: every state variable in load order (ints as 0
# but the player count; hands, targets and lists of real values), the rule inputs, the
# generator's seed, then steps of (operation, seat, value, value).
target = [1, 2, 3, 14, 15, 16, 27, 28, 29, 31, 31, 31, 35, 35]
STATE = (['i', ('a', 1, 14, hand), ('a', 1, 14, [0]), ('a', 1, 14, [0]), ('a', 1, 40, [-1])] + ['i'] * 11
         + [('a', 1, 12, [-1]), ('a', 1, 12, [-1]), ('i', 4), 'i', ('a', 1, 14, [0]),
            ('a', 3, 14, target), ('a', 3, 14, [600]), ('a', 3, 14, [0, 0, 0, 1, 2, 3, 4, 4, 4]),
            ('a', 3, 14, [0]), ('a', 1, 3, [0]), ('a', 1, 3, [2]), ('a', 1, 3, [0]), ('a', 1, 3, [0, 1, 0]), 'i',
            ('a', 3, 40, [-1]), ('a', 1, 3, [0]), ('a', 1, 3, [0, 1, 2])]
         + [('a', 3, 14, [600]), ('a', 3, 14, [0]), ('a', 3, 14, [0]), ('a', 1, 3, [0]), ('a', 1, 3, [0]),
            ('a', 1, 4, [0]), ('a', 1, 4, [24, 62, 6, 0]), ('a', 1, 4, [0]), ('a', 1, 4, [100]),
            ('a', 1, 4, [0]), ('a', 1, 4, [0]), ('a', 1, 4, [0])] + ['i'] * 8 + [('i', 312), ('i', 3)])
play = b''
for v in STATE:
    play += int_var(0) if v == 'i' else int_var(v[1]) if v[0] == 'i' else array_var(v[3], v[1], v[2])
play += b''.join(int_var(0) for _ in range(11)) + struct.pack('<I', 12345)
for op, seat, a, b in [(9, 3, 0, 0), (8, 3, 0, 0), (6, 3, 0, 0), (5, 3, 0, 0), (17, 0, 0, 0), (18, 0, 0, 0),
                       (22, 1, 0, 0), (23, 1, 0, 0), (19, 2, 350, 0), (20, 0, 0, 0), (21, 1, 0, 0), (10, 3, 0, 0),
                       (11, 3, 1, 0), (13, 3, 112, 0), (14, 3, 30, 2), (12, 3, 500, 0), (15, 3, 0, 0),
                       (1, 3, 10, 0), (2, 3, 27, 0), (3, 3, 27, 0), (4, 3, 5, 0), (7, 3, 0, 0), (25, 3, 3, 0)]:
    play += bytes([op, seat & 0xFF]) + struct.pack('<hh', a, b)
put('mahjong', 'play.bin', play)

# Glyph cache files: the header block, then 4 reserved bytes and each glyph as
# (cell height / 4) rows of (advance) bytes; a sound file and damaged ones.
def fcd(face, cell_w, cell_h, glyphs, used=None, extra=b''):
    advance, offset, data = bytearray(65536), [0] * 65536, bytearray(4)
    for code, adv in glyphs:
        advance[code], offset[code] = adv, len(data)
        data += bytes(rng.randrange(256) for _ in range(adv * (cell_h // 4)))
    head = face.encode('cp932').ljust(260, b'\0') + struct.pack('<ii', cell_w, cell_h) + bytes(advance)
    head += struct.pack('<65536i', *offset) + struct.pack('<iii', 0x80000, len(data) if used is None else used, 0)
    return head + bytes(data) + extra


put('fcd', 'one.fcd', fcd('ＭＳ ゴシック', 40, 80, [(0xA082, 20)]))
put('fcd', 'three.fcd', fcd('f', 8, 12, [(0x41, 1), (0xA082, 2), (0x9F88, 3)], extra=b'tail'))
put('fcd', 'used_past_end.fcd', fcd('f', 8, 12, [(0x41, 2)], used=99))
put('fcd', 'short.fcd', fcd('f', 8, 12, [])[:1000])

# Transforming copies: page sizes, depths and alpha pages, then operations with the
# rectangles, angle, zooms and block size a script passes.
def transform_op(op, s, d, angle, zx, zy, block):
    return bytes([op]) + struct.pack('<8i3fi', *s, *d, angle, zx, zy, block)


for flags in (0, 1, 3, 12, 13):
    pages = bytes([flags, 20, 15, 3, 31, 17, 9])
    ops = b''.join(transform_op(op, (1, 2, 16, 12), (-3, 1, 30, 20), angle, zx, zy, 3)
                   for op, angle, zx, zy in ((0, 30.0, 1.5, 1.5), (0, 0.0, -1.0, 1.0), (0, 0.0, 1.0, 1.0),
                                             (1, 0, 0, 0), (2, 0.0, 2.0, 0.7), (3, 0, 0, 0), (4, 0, 0, 0)))
    put('transforms', 'ops%d.bin' % flags, pages + ops)
put('transforms', 'huge.bin', bytes([3, 40, 40, 1, 40, 40, 2]) +
    transform_op(2, (-2 ** 31, -2 ** 31, 2 ** 31 - 1, 2 ** 31 - 1), (2 ** 31 - 9, 0, 2 ** 31 - 1, 50), 0.0, 1e-9, 1e9, 0) +
    transform_op(0, (0, 0, 40, 40), (-2 ** 31, -2 ** 31, 2 ** 31 - 1, 2 ** 31 - 1), 1e30, 1e-3, -3e38, -5))


# Read-mark files: records of a 128-byte name, bitmap size, line count, 12 ignored bytes
# and the bitmap; one of the size written, one a byte smaller, one cut short.
def mark_record(name, lines, size, fill=0x55):
    return name.ljust(128, b'\0') + struct.pack('<II', size, lines) + bytes(12) + bytes([fill]) * size


put('readmarks', 'two.dss', mark_record(b'SCENE01.DVO', 10, 18) + mark_record(b'LIB.DVO', 100, 28, 0xFF))
put('readmarks', 'edge.dss', mark_record(b'EDGE.DVO', 10, 17) + mark_record(b'CUT.DVO', 40, 21)[:160])

# Message history: a sound log of pages, clicks, voices and texts, the same cut at
# its front and with a damaged length, each followed by navigation operations.
def hist_record(body, command):
    body = (b'\\' if command else b'') + body + b'\0'
    return body + struct.pack('<H', len(body) + 2)


def hist_seed(log, ops):
    return struct.pack('<H', len(log)) + log + ops


page = b''.join([hist_record(b'w', 1), hist_record('「こんにちは」'.encode('cp932'), 0), hist_record(b'p', 1),
                 hist_record(b'n', 1), hist_record(b'v0voice\\a01.ogg', 1), hist_record(b'text', 0),
                 hist_record(b'p', 1)])
hist_ops = bytes([0, 0xFF, 0xFF, 0x11, 0x20, 0x4E, 2, 0x10, 0x4E, 3, 5, 0, 6, 0, 0, 0x12, 0x00, 0x00, 4, 0, 0])
put('history', 'pages.bin', hist_seed(page * 3, hist_ops))
put('history', 'cut.bin', hist_seed((page * 3)[7:], hist_ops))
put('history', 'bad_length.bin', hist_seed(page[:-2] + b'\xff\x7f', hist_ops))


# System files: an int, a string and a string array sharing its element with the string.
def system_file(records, blob, seen=(0x1234,)):
    table = list(seen) + [0] * (10000 - len(seen))
    head = b'DorvakSysV1.100\0' + struct.pack('<ii', len(records), len(blob)) + struct.pack('<10000I', *table)
    return head + b''.join(struct.pack('<IiII', *r) for r in records) + blob


sys_blob = struct.pack('<iii', 1, 0, 3) + b'hi\0' + struct.pack('<iiiiiiii', 1, 15, 1, 1, 2, 0, 0, -1)
put('system', 'three.dss', system_file([(1, 0, 0, 5), (2, 2, 0, 0), (3, 5, 15, 0)], sys_blob))
put('system', 'cut.dss', system_file([(1, 0, 0, 5), (2, 2, 0, 0), (3, 5, 15, 0)], sys_blob)[:-3])

# Save files: a bare header (depth 0, no counts) whose one frame names A.DVO, and its cut.
save_head = bytearray(41952)
save_head[0:16] = b'DorvakSavV1.103\0'
save_frame = bytearray(168)
save_frame[0:5] = b'A.DVO'
put('save', 'bare.sav', bytes(save_head) + bytes(save_frame))
put('save', 'cut.sav', bytes(save_head)[:200])

shutil.rmtree(scratch)
