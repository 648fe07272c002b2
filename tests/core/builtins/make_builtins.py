"""Objects and expected results for the number, string and array built-ins, and the
objects of the debug-log and dialog tests.

VALUES.DVO holds one function per group of cases; each case calls one built-in and
stores its result in a global. values.txt lists per group "G function seed errors"
(the generator's seed before the run, the number of script errors it reports) and then
per case "V variable type value": an int in decimal, a float as the hex of its bits, a
string as "x" and the hex of its bytes, an array as "d0,d1,d2:" and its elements.
The expected values are worked out here: zlib for crc32str, the generator's formula
for rand, Shift_JIS characters split by the lead-byte rule.
"""
import math
import os
import struct
import sys
import zlib

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402

INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


def sj(text):
    return text.encode('cp932') if isinstance(text, str) else text


def chars(b):
    out, i = [], 0
    while i < len(b):
        n = 2 if (0x81 <= b[i] <= 0x9F or 0xE0 <= b[i] <= 0xFC) and i + 1 < len(b) else 1
        out.append(b[i:i + n])
        i += n
    return out


def cut(b):
    """The 2048-byte work copy: whole characters up to 2047 bytes."""
    out = b''
    for c in chars(b):
        if len(out) + len(c) > 2047:
            break
        out += c
    return out


def lower(b):
    return b''.join(c.lower() if len(c) == 1 and c.isalpha() and c < b'\x80' else c for c in chars(b))


def upper(b):
    return b''.join(c.upper() if len(c) == 1 and c.isalpha() and c < b'\x80' else c for c in chars(b))


def u32(n):
    return n & 0xFFFFFFFF


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def push(v):
    if isinstance(v, tuple):  # raw assembler text for the value
        return v[1]
    if isinstance(v, int):
        return 'push %d' % v
    if isinstance(v, float):
        return 'pushf %r' % v
    return 'pushs "%s"' % ''.join('\\x%02X' % c for c in sj(v))


def shown(kind, v):
    if kind == 0:
        return str(v)
    if kind == 1:
        return '%08X' % bits(v)
    if kind == 2:
        return 'x' + sj(v).hex().upper()
    dims, elems = v
    word = {3: str, 4: lambda e: '%08X' % bits(e), 5: lambda e: 'x' + sj(e).hex().upper()}[kind]
    return '%d,%d,%d:' % dims + ','.join(word(e) for e in elems)


groups = []  # (name, seed, errors, [(builtin, args, kind, expected)])


def group(name, cases, seed=1, errors=0):
    groups.append((name, seed, errors, cases))


I, F, S = 0, 1, 2

# Numbers.
g = Lcg(12345)
draws = [g.next() % 100, g.next() % 7, g.next() % 7]  # C's remainder: a draw % -7 is draw % 7
rf = []
for _ in range(2):
    r = g.next()
    while r == 32767:
        r = g.next()
    rf.append(f32(r / 32767.0))
group('rand', [('rand', [100], I, draws[0]), ('rand', [7], I, draws[1]), ('rand', [-7], I, draws[2]),
               ('rand', [0], I, 0), ('rand_float', [], F, rf[0]), ('rand_float', [], F, rf[1])], seed=12345, errors=1)
# A state whose next draw is 32767: rand_float draws once more.
inverse = pow(214013, -1, 2 ** 32)
before_max = ((0x7FFF0000 - 2531011) * inverse) & 0xFFFFFFFF
g = Lcg(before_max)
assert g.next() == 32767
group('rand_float_redraws', [('rand_float', [], F, f32(g.next() / 32767.0))], seed=before_max)

TIMER = ('raw', 'builtin timer 0')


def since(ms):  # the clock of the pass minus ms
    return ('raw', 'builtin timer 0\n  push %d\n  sub.i' % ms)


group('timer', [('timer_progress', [since(250), 1000, 400], I, 100),
                ('timer_progress', [since(-300), 1000, 10], I, 3),
                ('timer_progress', [since(2000), 1000, 77], I, 77),
                ('timer_progress', [since(500000), 1000000, 2000000000], I, 1000000000),
                ('timer_progress', [since(5), 0, 9], I, 9),
                ('timer_progress', [since(5), -5, -9], I, -9)])
group('integers', [('max', [3, 9], I, 9), ('max', [-3, -9, -1], I, -1), ('min', [3, 9, -4], I, -4),
                   ('min', [INT_MIN, INT_MAX], I, INT_MIN), ('abs', [-5], I, 5), ('abs', [7], I, 7),
                   ('abs', [INT_MIN], I, INT_MIN)])
trig = []
for name, fn in [('sin%', math.sin), ('cos%', math.cos), ('tan%', math.tan)]:
    for deg in [0.0, 30.0, -45.0, 400.5]:
        trig.append((name, [deg], F, f32(fn(f32(deg) * 0.017453292519444445))))
group('trig', trig)
group('convert', [('itoa$', [-123], S, '-123'), ('itoa$', [INT_MIN], S, str(INT_MIN)), ('atoi', ['  42abc'], I, 42),
                  ('atoi', ['-7'], I, -7), ('atoi', ['x1'], I, 0), ('atoi', [''], I, 0),
                  ('atoi', ['99999999999'], I, INT_MAX), ('atoi', ['-99999999999'], I, INT_MIN)])


def crc(text):
    v = zlib.crc32(lower(cut(sj(text))))
    return v - 2 ** 32 if v >= 2 ** 31 else v


group('crc', [('crc32str', [t], I, crc(t)) for t in ['abc', 'ABC', 'Start.DVO', '', 'アイウ', 'ソA', 'x' * 2100]])

# Strings: reference versions of the character rules, and the cases of the rule text.
LONG = 'a' * 2046 + 'ア'  # the work copy keeps 2046 bytes: the last character does not fit


def strmid(t, s, n):
    c = chars(cut(sj(t)))
    return b''.join(c[u32(s):u32(s) + u32(n)])


def strleft(t, n):
    return b''.join(chars(cut(sj(t)))[:u32(n)])


def strright(t, n):
    c = chars(cut(sj(t)))
    return b''.join(c[max(0, len(c) - u32(n)):])


TEXTS = ['アイウ', 'abc', 'ソbソ', '', LONG]
cases = []
for t in TEXTS:
    for s, n in [(0, 1), (1, 10), (3, 1), (-1, 2), (1, -1), (2046, 5)]:
        cases.append(('strmid$', [t, s, n], S, strmid(t, s, n)))
    for n in [0, 2, -1, 5000]:
        cases.append(('strleft$', [t, n], S, strleft(t, n)))
        cases.append(('strright$', [t, n], S, strright(t, n)))
    cases.append(('strlen', [t], I, len(chars(sj(t)))))
    cases.append(('strlwr$', ['Ab' + t], S, lower(cut(sj('Ab' + t)))))
    cases.append(('strupr$', ['Ab' + t], S, upper(cut(sj('Ab' + t)))))
cases.append(('strlen', ['x' * 3000], I, 3000))
cases.append(('strlwr$', ['アZソ'], S, 'アzソ'))  # trail bytes 0x41 and 0x5C stay
group('cutting', cases)

group('compare', [('strcmp', ['a', 'b'], I, 1), ('strcmp', ['b', 'a'], I, -1), ('strcmp', ['abc', 'abc'], I, 0),
                  ('strcmp', ['ab', 'abc'], I, 1), ('strcmp', ['A', 'a'], I, 1),
                  ('strcmp', ['ｱ', 'あ'], I, 1), ('strcmp', ['あ', 'ｱ'], I, -1),  # one byte sorts before two
                  ('strcmp', ['ア', 'ヂ'], I, 1),
                  ('stricmp', ['ABC', 'abc'], I, 0), ('stricmp', ['a', 'B'], I, 1), ('stricmp', ['ア', 'ヂ'], I, 1),
                  ('stricmp', ['ソA', 'ソa'], I, 0)])


def strstr(t, p):
    c, p = chars(upper(cut(sj(t)))), upper(cut(sj(p)))
    for k in range(len(c) + 1):
        if b''.join(c[k:]).startswith(p):
            return k
    return -1


group('search', [('strstr', [t, p], I, strstr(t, p)) for t, p in
                 [('ABCdef', 'cD'), ('abc', 'x'), ('abc', ''), ('アイウ', 'ウ'), ('アイウ', 'イウ'),
                  ('ソ\\', '\\'), ('ヂ', 'ア'), ('xヂ', 'A'), ('aアb', 'B')]])
# The wildcard rule: -1 for a match.
MATCH = [('*.dvs', 'start.dvs', -1), ('st?rt', 'START', -1), ('ab*', 'abbd', -1), ('abd', 'ab', 0),
         ('start.dvs', '*.DVS', -1), ('*abc', 'abc', -1), ('a*c', 'ac', -1), ('ab', 'ab*', 0),
         ('*', 'x', -1), ('*', '', 0), ('', '', -1), ('**', 'a', -1), ('*xyz', 'yz', 0), ('?', 'ア', 0),
         ('??', 'ア', -1), ('ア*', 'アイウ', -1), ('ア', 'ヂ', 0), ('abc', 'abd', 0)]
group('match', [('strmatch', [a, b], I, r) for a, b, r in MATCH])
group('split', [('num_strsplit', [''], I, 1), ('num_strsplit', ['a,b,,c'], I, 4), ('num_strsplit', ['ソ,ソ'], I, 2),
                ('strsplit$', ['a, "b" ,c', 1], S, 'b'), ('strsplit$', ['a, "b" ,c', 3], S, ''),
                ('strsplit$', ['a, "b" ,c', -1], S, ''), ('strsplit$', ['a, "b" ,c', 0], S, 'a'),
                ('strsplit$', ['a,"",c', 1], S, ''), ('strsplit$', ['a, " ,c', 1], S, '"'),
                ('strsplit$', ['x,\t\"q r\"\t', 1], S, 'q r'), ('strsplit$', ['ソ,アイ ,ウ', 1], S, 'アイ'),
                ('strsplit$', ['a,b', 2147483647], S, '')])

# Arrays.
group('arrays', [('dim_create#', [2, 3, 4], 3, ((2, 3, 4), [0] * 24)), ('dim_create#', [5], 3, ((1, 1, 5), [0] * 5)),
                 ('dim_create#', [2, 3], 3, ((1, 2, 3), [0] * 6)), ('dim_create%#', [2], 4, ((1, 1, 2), [0.0] * 2)),
                 ('dim_create$#', [1, 2], 5, ((1, 1, 2), [''] * 2)), ('dim_release#', [], 3, ((1, 1, 1), [0])),
                 ('dim_release%#', [], 4, ((1, 1, 1), [0.0])), ('dim_release$#', [], 5, ((1, 1, 1), ['']))])
refused = []
for name, kind, empty in [('dim_create#', 3, 0), ('dim_create%#', 4, 0.0), ('dim_create$#', 5, '')]:
    for dims in [[0], [-1], [3, 0], [2, -5, 2], [65536, 65536], [2, 1 << 30, 2], [1 << 15, 1 << 15, 1 << 15], []]:
        refused.append((name, dims, kind, ((1, 1, 1), [empty])))
group('refused_sizes', refused, errors=len(refused))
group('copy_of_other_kind', [('dim_copy#', [2.5], 3, ((1, 1, 1), [0])), ('dim_copy$#', [('raw', 'builtin dim_release# 0')], 5, ((1, 1, 1), ['']))],
      errors=2)

src = ''
manifest = []
for name, seed, errors, cases in groups:
    fn = '$%s@GLOBAL' % name
    src += '.func %s %s\n%s:\n' % (fn, name, name)
    manifest.append('G %s %d %d\n' % (fn, seed, errors))
    for k, (builtin, args, kind, expected) in enumerate(cases):
        var = '@%s_%d@GLOBAL' % (name, k)
        for a in reversed(args):
            src += '  %s\n' % push(a)
        src += '  builtin %s %d\n  stp.set.s %s\n' % (builtin, len(args), var)
        manifest.append('V %s %d %s\n' % (var, kind, shown(kind, expected)))
    src += '  ret\n'

# Arrays shared by assignment and copied by dim_copy: @a# and @b# one object, @c# a copy.
src += '''.func $sharing@GLOBAL sharing
sharing:
  push 3
  builtin dim_create# 1
  stp.set.s @a#@GLOBAL
  push 41
  push 1
  stpe.set.i @a#@GLOBAL idx=1
  load @a#@GLOBAL
  stp.set.s @b#@GLOBAL
  load @a#@GLOBAL
  builtin dim_copy# 1
  stp.set.s @c#@GLOBAL
  push 99
  push 1
  stpe.set.i @c#@GLOBAL idx=1
  push 2
  builtin dim_create%# 1
  stp.set.s @f%#@GLOBAL
  pushf 1.5
  push 0
  stpe.set.f @f%#@GLOBAL idx=1
  load @f%#@GLOBAL
  builtin dim_copy%# 1
  stp.set.s @g%#@GLOBAL
  push 2
  push 2
  builtin dim_create$# 2
  stp.set.s @s$#@GLOBAL
  pushs "\\x83\\x5C"
  push 1
  push 1
  stpe.set.s @s$#@GLOBAL idx=2
  load @s$#@GLOBAL
  builtin dim_copy$# 1
  stp.set.s @t$#@GLOBAL
  builtin dim_release# 0
  stp.set.s @b#@GLOBAL
  builtin strdate$ 0
  stp.set.s @date@GLOBAL
  builtin strtime$ 0
  stp.set.s @time@GLOBAL
  ret
'''
with open(os.path.join(work, 'VALUES.DVO'), 'wb') as f:
    f.write(dvasm.assemble(src))
with open(os.path.join(work, 'values.txt'), 'w') as f:
    f.writelines(manifest)

# The debug log: a trace two frames deep (entry code at line 3, the function at 12),
# script text that looks like a format, a text longer than an entry, and 250 frames.
with open(os.path.join(work, 'START.DVO'), 'wb') as f:
    f.write(dvasm.assemble('''
.entry main
.func $traced@GLOBAL traced
.func $percent@GLOBAL percent
.func $long@GLOBAL long
.func $deep@GLOBAL deep
main: line 3
  call $traced@GLOBAL 0
  pop
  ret
traced: line 12
  pushs "abc"
  pushf 2.5
  push 1
  builtind debugout 3
  push 0
  ret
percent: line 7
  push 3
  builtin dim_create%# 1
  builtin dim_release$# 0
  builtin dim_release# 0
  pushs "%s%d .DVO a.dvo"
  builtind debugout 4
  ret
long: pushs "LONG"
  builtind debugout 1
  ret
deep: line 20
  push 249
  call $down@GLOBAL 1
  pop
  ret
.func $down@GLOBAL down
down: args int
  line 30
  load L-2:int
  jf down_end
  load L-2:int pre--
  call $down@GLOBAL 1
  ret
down_end: pushs "d"
  builtind debugout 1
  push 0
  ret
'''.replace('LONG', 'x' * 3000)))
