"""Objects and expected results for the operator, store and built-in tests.

Every operator and store case is one function of OPS.DVO or STORES.DVO that leaves its
results in global variables. The expected values are worked out here, independently of
the engine: 32-bit wrapping ints, C division rules, single-precision floats. The
manifests list per case: name, result variable, type, value (int decimal, float bits in
hex, string bytes in hex, "-" for an absent variable) and whether errors are reported.
"""
import os
import struct
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402

INT_MIN = -2 ** 31


def i32(v):
    v &= 0xFFFFFFFF
    return v - 2 ** 32 if v >= 2 ** 31 else v


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


def cdiv(a, b):
    if b == 0:
        return i32(a * 10000)
    if a == INT_MIN and b == -1:
        return INT_MIN
    q = abs(a) // abs(b)
    return i32(q if (a < 0) == (b < 0) else -q)


def cmod(a, b):
    if b in (0, -1):
        return 0
    return a - cdiv(a, b) * b


def fdiv(a, b):
    return f32(a / (f32(0.00001) if b == 0.0 else b))


def sjis_fold(s):
    return bytes(c + 32 if 65 <= c <= 90 else c for c in s)


def sjis_cmp(a, b):
    """Case-insensitive order folding single-byte A-Z only; double-byte characters as they are."""
    def chars(s):
        out, i = [], 0
        while i < len(s):
            c = s[i]
            if (0x81 <= c <= 0x9F or 0xE0 <= c <= 0xFC) and i + 1 < len(s):
                out.append(s[i:i + 2])
                i += 2
            else:
                out.append(sjis_fold(s[i:i + 1]))
                i += 1
        return out
    x, y = chars(a), chars(b)
    return (x > y) - (x < y)


def push(v):
    kind, value = v
    if kind == 'i':
        return 'push %d' % value
    if kind == 'f':
        return '.u16 0x803\n  .u32 0x%08X' % bits(value)
    return 'pushs "%s"' % value


def text_hex(s):
    return s.encode('cp932').hex().upper()


I, F, S = (lambda v: ('i', v)), (lambda v: ('f', f32(v))), (lambda v: ('s', v))


def expect_int(v):
    return ('0', str(i32(v)))


def expect_float(v):
    return ('1', '%08X' % bits(f32(v)))


def expect_str(s):
    return ('2', text_hex(s))


def order(a, b):
    return (a > b) - (a < b)


# (name, mnemonic, left, right or None, expected (type, value), errors)
OPS = []


def op(name, mnemonic, left, right, expected, errors=0):
    OPS.append((name, mnemonic, left, right, expected, errors))


for a, b in [(6, 7), (0x10000, 0x10000), (-3, 4), (INT_MIN, -1)]:
    op('mul_%d_%d' % (a, b), 'mul.i', I(a), I(b), expect_int(a * b))
for a, b in [(7, 0), (-7, 2), (7, -2), (INT_MIN, -1), (0x7FFFFFFF, 0), (INT_MIN, 1)]:
    op('div_%d_%d' % (a, b), 'div.i', I(a), I(b), expect_int(cdiv(a, b)))
for a, b in [(7, 0), (-7, 2), (7, -2), (INT_MIN, -1), (INT_MIN, 3)]:
    op('mod_%d_%d' % (a, b), 'mod.i', I(a), I(b), expect_int(cmod(a, b)))
op('add_wrap', 'add.i', I(0x7FFFFFFF), I(1), expect_int(INT_MIN))
op('sub_wrap', 'sub.i', I(INT_MIN), I(1), expect_int(0x7FFFFFFF))
for a, s in [(-16, 2), (1, 33), (-1, 31), (0x40000000, 30), (INT_MIN, 63)]:
    op('shr_%d_%d' % (a, s), 'shr.i', I(a), I(s), expect_int(a >> (s & 31)))
for a, s in [(1, 33), (1, 31), (-1, 4)]:
    op('shl_%d_%d' % (a, s), 'shl.i', I(a), I(s), expect_int(a << (s & 31)))
for x in [(0x0F0F, 0x00FF)]:
    op('xor', 'xor.i', I(x[0]), I(x[1]), expect_int(x[0] ^ x[1]))
    op('and', 'and.i', I(x[0]), I(x[1]), expect_int(x[0] & x[1]))
    op('or', 'or.i', I(x[0]), I(x[1]), expect_int(x[0] | x[1]))
for a, b in [(2, 3), (2, 0), (0, 0), (0, -5)]:
    op('land_%d_%d' % (a, b), 'land.i', I(a), I(b), expect_int(int(a != 0 and b != 0)))
    op('lor_%d_%d' % (a, b), 'lor.i', I(a), I(b), expect_int(int(a != 0 or b != 0)))
# An int operator keeps the left operand's type word and works on the raw bits.
op('add_int_on_float_bits', 'add.i', F(1.0), I(1), ('1', '%08X' % (bits(1.0) + 1)))
for name, m, l, r, fn in [('mul', 'mul.f', 3, 0.5, lambda a, b: a * b), ('add', 'add.f', 0.1, 0.2, lambda a, b: a + b),
                          ('sub', 'sub.f', 1.5, 4, lambda a, b: a - b), ('div', 'div.f', 1.0, 4.0, lambda a, b: a / b)]:
    lv = I(l) if isinstance(l, int) else F(l)
    rv = I(r) if isinstance(r, int) else F(r)
    op('float_' + name, m, lv, rv, expect_float(f32(fn(f32(l), f32(r)))))
op('float_div_zero', 'div.f', F(7.0), F(0.0), expect_float(fdiv(7.0, 0.0)))
op('float_div_minus_zero', 'div.f', F(7.0), F(-0.0), expect_float(fdiv(7.0, 0.0)))
op('float_div_int_zero', 'div.f', I(7), I(0), expect_float(fdiv(7.0, 0.0)))
op('concat_empty_x', 'add.s', S(''), S('x'), expect_str('x'))
op('concat_sjis', 'add.s', S('あい'), S('ソb'), expect_str('あいソb'))
# Comparisons: ints give 1 or 0 except >= (-1); floats give -1 for < and >=.
CMP = {'le': (lambda o: o <= 0, 1, 1, 1), 'lt': (lambda o: o < 0, 1, -1, 1), 'ge': (lambda o: o >= 0, -1, -1, 1),
       'gt': (lambda o: o > 0, 1, 1, 1), 'eq': (lambda o: o == 0, 1, 1, 1), 'ne': (lambda o: o != 0, 1, 1, 1)}
for name, (holds, ti, tf, ts) in CMP.items():
    for a, b in [(1, 2), (2, 2), (2, 1)]:
        op('%s_i_%d_%d' % (name, a, b), name + '.i', I(a), I(b), expect_int(ti if holds(order(a, b)) else 0))
        op('%s_f_%d_%d' % (name, a, b), name + '.f', F(a), I(b), expect_int(tf if holds(order(a, b)) else 0))
    for a, b in [('abc', 'ABC'), ('b', 'A'), ('a', 'B'), ('ヂ', 'ア'), ('abcソ', 'ABCソ')]:
        o = sjis_cmp(a.encode('cp932'), b.encode('cp932'))
        op('%s_s_%s_%s' % (name, text_hex(a), text_hex(b)), name + '.s', S(a), S(b), expect_int(ts if holds(o) else 0))
nan = struct.unpack('<f', struct.pack('<I', 0x7FC00000))[0]
op('lt_f_nan', 'lt.f', F(nan), F(1.0), expect_int(0))
op('ne_f_nan', 'ne.f', F(nan), F(nan), expect_int(1))
for a, expected in [(0, 1), (5, 0)]:
    op('lnot_%d' % a, 'lnot.i', I(a), None, expect_int(expected))
op('bnot_0', 'bnot.i', I(0), None, expect_int(-1))
op('neg_5', 'neg.i', I(5), None, expect_int(-5))
op('neg_min', 'neg.i', I(INT_MIN), None, expect_int(INT_MIN))
op('neg_f', 'neg.f', F(1.5), None, expect_float(-1.5))
for m in ['nop.191', 'nop.1a8', 'nop.1a9']:
    op(m.replace('.', '_'), m, I(12), None, expect_int(12))
for v, expected in [(3.9, 3), (-3.9, -3), (1e10, INT_MIN), (-2147483648.0, INT_MIN), (nan, INT_MIN)]:
    op('ftoi_%s' % ('%08X' % bits(f32(v))), 'ftoi', F(v), None, expect_int(expected))
op('ftoi_keeps_int', 'ftoi', I(7), None, expect_int(7))
op('itof_3', 'itof', I(3), None, expect_float(3.0))
op('itof_min', 'itof', I(INT_MIN), None, expect_float(float(INT_MIN)))
# Another kind of operand is reported and taken as 0 or "".
op('int_op_string', 'add.i', S('abc'), I(1), expect_int(1), 1)
op('string_op_int', 'eq.s', I(0), S(''), expect_int(1), 1)
op('concat_int', 'add.s', S('ab'), I(5), expect_str('ab'), 1)
op('neg_string', 'neg.i', S('x'), None, expect_int(0), 1)

src = '.func $arrays@GLOBAL arrays\n'
man = []
for k, (name, m, l, r, exp, errors) in enumerate(OPS):
    fn = '$op%d@GLOBAL' % k
    src += '.func %s op%d\nop%d: %s\n' % (fn, k, k, push(l))
    if r is not None:
        src += '  %s\n' % push(r)
    src += '  %s\n  stp.set.s @r@GLOBAL\n  ret\n' % m
    man.append('%s %s %s %s %s %d\n' % (name, fn, '@r@GLOBAL', exp[0], exp[1], errors))
# Array identity: two references to one array are the same object, equal contents are not.
src += '''arrays: load @a#@GLOBAL
  load @a#@GLOBAL
  eq.ia
  stp.set.s @same@GLOBAL
  load @a#@GLOBAL
  load @b#@GLOBAL
  eq.ia
  stp.set.s @other@GLOBAL
  load @a#@GLOBAL
  load @b#@GLOBAL
  ne.ia
  stp.set.s @differ@GLOBAL
  load @s$#@GLOBAL
  load @s$#@GLOBAL
  ne.sa
  stp.set.s @same_not_differ@GLOBAL
  ret
'''
with open(os.path.join(work, 'OPS.DVO'), 'wb') as f:
    f.write(dvasm.assemble(src))
with open(os.path.join(work, 'ops.txt'), 'w') as f:
    f.writelines(man)

# Stores: (name, initial variable value or None, right operand, store, var expected,
# top expected or None for the pop form, errors). Keep forms also check that the value
# below (a marker 77) is untouched.
STORES = []


def store(name, init, right, mnemonic, var, top, errors=0):
    STORES.append((name, init, right, mnemonic, var, top, errors))


for form in ('st', 'stp'):
    keep = form == 'st'
    K = (lambda e: e) if keep else (lambda e: None)
    store(form + '_set_i_float', None, F(2.7), form + '.set.i', expect_int(2), K(expect_int(2)))
    store(form + '_set_i_neg_float', None, F(-2.7), form + '.set.i', expect_int(-2), K(expect_int(-2)))
    store(form + '_set_f_int', None, I(3), form + '.set.f', expect_float(3.0), K(expect_float(3.0)))
    store(form + '_set_s', S('old'), S('new'), form + '.set.s', expect_str('new'), K(expect_str('new')))
    for opname, fn, a, b in [('mul', lambda a, b: i32(a * b), 6, 7), ('div', cdiv, 5, 0), ('div', cdiv, INT_MIN, -1),
                             ('mod', cmod, -7, 2), ('mod', cmod, 7, 0), ('add', lambda a, b: i32(a + b), 0x7FFFFFFF, 1),
                             ('sub', lambda a, b: i32(a - b), 5, 7), ('shl', lambda a, b: i32(a << (b & 31)), 1, 4),
                             ('shr', lambda a, b: a >> (b & 31), -16, 2), ('and', lambda a, b: a & b, 12, 10),
                             ('xor', lambda a, b: a ^ b, 12, 10), ('or', lambda a, b: a | b, 12, 10)]:
        r = fn(a, b)
        store('%s_%s_i_%d_%d' % (form, opname, a, b), I(a), I(b), '%s.%s.i' % (form, opname), expect_int(r), K(expect_int(r)))
    for opname, fn, a, b in [('mul', lambda a, b: a * b, 1.5, 2), ('div', fdiv, 7.0, 0.0), ('div', fdiv, 1.0, 4.0),
                             ('add', lambda a, b: a + b, 0.5, 0.25), ('sub', lambda a, b: a - b, 0.5, 2)]:
        r = f32(fn(f32(a), f32(b)))
        rv = I(b) if isinstance(b, int) else F(b)
        # The result goes into the top's value word; an int top keeps its type word.
        top = ('0', str(i32(bits(r)))) if isinstance(b, int) else expect_float(r)
        store('%s_%s_f_%s' % (form, opname, '%08X' % bits(f32(a))), F(a), rv, '%s.%s.f' % (form, opname), expect_float(r), K(top))
    store(form + '_add_missing_int', None, I(9), form + '.add.i', expect_int(9), K(expect_int(9)))
    store(form + '_append', S('ab'), S('cソ'), form + '.add.s', expect_str('abcソ'), K(expect_str('abcソ')))
    store(form + '_append_missing', None, S('x'), form + '.add.s', expect_str('x'), K(expect_str('x')))
    # Wrong kinds are reported and replaced with a fresh value of the instruction's type.
    store(form + '_add_i_onto_string', S('a'), I(3), form + '.add.i', expect_int(3), K(expect_int(3)), 1)
    store(form + '_add_i_string_top', I(5), S('x'), form + '.add.i', expect_int(5), K(expect_int(5)), 1)
    store(form + '_append_onto_int', I(5), S('ab'), form + '.add.s', expect_str('ab'), K(expect_str('ab')), 1)
    store(form + '_append_int_top', S('ab'), I(1), form + '.add.s', expect_str('ab'), K(expect_str('ab')), 1)

# Element stores into arrays made by the tests' own built-in test_array (d0, d1, d2):
# (name, array suffix, dims, initial element or None, right, store, indexes, element
# expected, top expected or None for the pop form, errors).
ELEMENTS = []


def element(name, suffix, dims, init, right, mnemonic, indexes, elem, top, errors=0):
    ELEMENTS.append((name, suffix, dims, init, right, mnemonic, indexes, elem, top, errors))


for form in ('ste', 'stpe'):
    keep = form == 'ste'
    K = (lambda e: e) if keep else (lambda e: None)
    element(form + '_set_i', '#', (1, 1, 3), None, I(5), form + '.set.i', [-1], expect_int(5), K(expect_int(5)))
    element(form + '_set_i_float_bits', '#', (1, 1, 3), None, F(1.5), form + '.set.i', [2], expect_int(bits(1.5)),
            K(expect_float(1.5)))
    element(form + '_set_f_int_bits', '%#', (1, 1, 3), None, I(3), form + '.set.f', [2], ('1', '00000003'), K(expect_int(3)))
    element(form + '_set_s', '$#', (1, 1, 3), S('old'), S('x'), form + '.set.s', [-1], expect_str('x'), K(expect_str('x')))
    element(form + '_add_i', '#', (1, 1, 3), I(5), I(3), form + '.add.i', [2], expect_int(8), K(expect_int(3)))
    element(form + '_div_i_zero', '#', (1, 1, 3), I(6), I(0), form + '.div.i', [2], expect_int(60000), K(expect_int(0)))
    element(form + '_mod_i', '#', (1, 1, 3), I(-7), I(2), form + '.mod.i', [2], expect_int(-1), K(expect_int(2)))
    element(form + '_shr_i', '#', (1, 1, 3), I(-16), I(2), form + '.shr.i', [2], expect_int(-4), K(expect_int(2)))
    element(form + '_div_f_zero', '%#', (1, 1, 3), F(7.0), F(0.0), form + '.div.f', [2], expect_float(f32(7.0) * f32(10000.0)),
            K(expect_float(0.0)))
    element(form + '_mul_f_int', '%#', (1, 1, 3), F(1.5), I(2), form + '.mul.f', [2], expect_float(3.0), K(expect_int(2)))
    element(form + '_append', '$#', (1, 1, 3), S('ab'), S('cソ'), form + '.add.s', [2], expect_str('abcソ'), K(expect_str('abcソ')))
    element(form + '_append_absent', '$#', (1, 1, 3), None, S('x'), form + '.add.s', [2], expect_str('x'), K(expect_str('x')))
    # a[y][x] with y = 1, x = -1 in a 2 x 3 array: element 2 + 1 * 3.
    element(form + '_two_indexes', '#', (1, 2, 3), None, I(9), form + '.set.i', [1, -1], expect_int(9), K(expect_int(9)))
    element(form + '_three_indexes', '#', (2, 2, 3), None, I(4), form + '.set.i', [-1, 3, 4], expect_int(4), K(expect_int(4)))
    element(form + '_string_into_int', '#', (1, 1, 3), I(8), S('x'), form + '.set.i', [2], expect_int(0), K(expect_int(0)), 1)
    element(form + '_int_into_string', '$#', (1, 1, 3), S('old'), I(1), form + '.set.s', [2], expect_str(''), K(expect_str('')), 1)


def flat(dims, indexes):
    """The element that indexes address, wrapping each into its dimension."""
    d0, d1, d2 = dims
    x = indexes[-1] % d2
    if len(indexes) == 1:
        return x
    y = indexes[-2] % d1
    if len(indexes) == 2:
        return x + y * d2
    return x + (y + (indexes[-3] % d0) * d1) * d2


src = ''
man = []
for k, (name, init, right, mnemonic, var, top, errors) in enumerate(STORES):
    fn = '$st%d@GLOBAL' % k
    target = {'i': '@v@GLOBAL', 'f': '@v%@GLOBAL', 's': '@v$@GLOBAL'}[mnemonic.split('.')[-1]]
    src += '.func %s st%d\nst%d:\n' % (fn, k, k)
    if init is not None:
        src += '  %s\n  stp.set.s %s\n' % (push(init), target)
    src += '  push 77\n  %s\n  %s %s\n  stp.set.s @top@GLOBAL\n' % (push(right), mnemonic, target)
    man.append('%s %s %s %s %s %d\n' % (name, fn, target, var[0], var[1], errors))
    if top is not None:
        src += '  stp.set.s @below@GLOBAL\n'
        man.append('%s %s @top@GLOBAL %s %s %d\n' % (name, fn, top[0], top[1], errors))
        man.append('%s %s @below@GLOBAL 0 77 %d\n' % (name, fn, errors))
    else:
        man.append('%s %s @top@GLOBAL 0 77 %d\n' % (name, fn, errors))
    src += '  ret\n'
for k, (name, suffix, dims, init, right, mnemonic, indexes, elem, top, errors) in enumerate(ELEMENTS):
    fn = '$el%d@GLOBAL' % k
    arr = '@arr%s@GLOBAL' % suffix
    idx = ' idx=%d' % len(indexes)
    src += '.func %s el%d\nel%d:\n  push %d\n  push %d\n  push %d\n  builtin test_array%s 3\n  stp.set.s %s\n' % (
        fn, k, k, dims[2], dims[1], dims[0], suffix, arr)
    pushes = ''.join('  push %d\n' % i for i in indexes)
    if init is not None:
        src += '  %s\n%s  %s %s%s\n' % (push(init), pushes, 'stpe.set.' + ('s' if suffix == '$#' else 'i'), arr, idx)
    src += '  push 77\n  %s\n%s  %s %s%s\n  stp.set.s @top@GLOBAL\n' % (push(right), pushes, mnemonic, arr, idx)
    if top is not None:
        src += '  stp.set.s @below@GLOBAL\n'
    src += '%s  loadel %s%s\n  stp.set.s @elem@GLOBAL\n  ret\n' % (pushes, arr, idx)
    man.append('%s %s @elem@GLOBAL %s %s %d\n' % (name, fn, elem[0], elem[1], errors))
    man.append('%s %s @flat@GLOBAL 0 %d %d\n' % (name, fn, flat(dims, indexes), errors))
    if top is not None:
        man.append('%s %s @top@GLOBAL %s %s %d\n' % (name, fn, top[0], top[1], errors))
        man.append('%s %s @below@GLOBAL 0 77 %d\n' % (name, fn, errors))
    else:
        man.append('%s %s @top@GLOBAL 0 77 %d\n' % (name, fn, errors))
with open(os.path.join(work, 'STORES.DVO'), 'wb') as f:
    f.write(dvasm.assemble(src))
with open(os.path.join(work, 'stores.txt'), 'w') as f:
    f.writelines(man)

# Built-in programs, one function each; "hit NAME" increments @hit_NAME@GLOBAL.
def hits(text):
    out = []
    for line in text.splitlines():
        words = line.split()
        label = ''
        if words and words[0].endswith(':'):
            label, words = words[0] + ' ', words[1:]
        if words and words[0] == 'hit':
            out += ['%s  load @hit_%s@GLOBAL post++' % (label, words[1]), '  pop']
        else:
            out.append(line)
    return '\n'.join(out) + '\n'


ARGS = ['push 1', 'pushs "s"', 'push 10']  # the third argument first: sums 11, 1 + 10, 10
src = ''
for n in range(4):
    args = '\n'.join('  ' + a for a in ARGS[3 - n:])
    src += '''.func $keep%d@GLOBAL keep%d
keep%d: push 99
%s
  builtin test_sum %d
  stp.set.s @r@GLOBAL
  stp.set.s @m@GLOBAL
  ret
.func $drop%d@GLOBAL drop%d
drop%d: push 99
%s
  builtind test_sum %d
  stp.set.s @m@GLOBAL
  ret
''' % (n, n, n, args, n, n, n, n, args, n)
src += '''
.func $retry@GLOBAL retry
retry: push 4
  push 3
  builtin test_retry 2
  stp.set.s @r@GLOBAL
  ret
.func $unknown@GLOBAL unknown
unknown: push 99
  pushs "argument"
  builtin no_such_builtin 1
  stp.set.s @r@GLOBAL
  stp.set.s @m@GLOBAL
  ret
.func $shapes@GLOBAL shapes
shapes: pushs "x"
  builtind test_shape 1
  push 3
  push 2
  push 1
  builtind test_shape 3
  pushf 1.5
  push 2
  builtind test_shape 2
  ret
.func $wait0@GLOBAL wait0
wait0: textcmd "mark"
  push 0
  builtind wait 1
  textcmd "mark"
  ret
.func $wait50@GLOBAL wait50
wait50: textcmd "mark"
  push 50
  builtind wait 1
  textcmd "mark"
  ret
.func $waitfast@GLOBAL waitfast
waitfast: textcmd "mark"
  push -2
  builtind wait 1
  textcmd "mark"
  push -2
  builtind wait 1
  textcmd "mark"
  ret
.func $forever@GLOBAL forever
forever: push -1
  builtind wait 1
  hit forever_ended
  ret
.func $wait300@GLOBAL wait300
wait300: push 300
  builtind wait 1
  textcmd "mark"
  ret
.func $skipmain@GLOBAL skipmain
skipmain: push 300
  builtind wait 1
  textcmd "mark"
untilgone: textcmd "y"
  push 5
  builtin thread_is_exist 1
  jt untilgone
  ret
.func $wait1000@GLOBAL wait1000
wait1000: push 1000
  builtind wait 1
  textcmd "mark"
  ret
.func $clockback@GLOBAL clockback
clockback: textcmd "y"
  textcmd "back13h"
  ret
.func $sync@GLOBAL sync
sync: push 0
  stp.set.i @mark@GLOBAL
sync_loop: push 10
  load @mark@GLOBAL
  builtin timer_sync 2
  stp.set.i @mark@GLOBAL
  textcmd "mark"
  load @n@GLOBAL pre++
  push 2
  eq.i
  jf sync_on
  textcmd "late25"
sync_on: load @n@GLOBAL
  push 5
  lt.i
  jt sync_loop
  ret
.func $speed@GLOBAL speed
speed: textcmd "mark"
  pushf 2.0
  builtind timer_speed 1
  push 10
  builtind wait 1
  textcmd "mark"
  pushf 3.0
  builtind timer_speed 1
  textcmd "mark"
  push 30
  builtind wait 1
  textcmd "mark"
  pushf 1.0
  builtind timer_speed 1
  textcmd "mark"
  push 10
  builtind wait 1
  textcmd "mark"
  ret
.func $adjust@GLOBAL adjust
adjust: textcmd "mark"
  textcmd "late300"
  builtind timer_adjust 0
  textcmd "y"
  textcmd "mark"
  textcmd "late2000"
  builtind timer_adjust 0
  textcmd "y"
  textcmd "mark"
  ret
.func $threads@GLOBAL threads
threads: push 0
  builtin thread_end 1
  stp.set.s @end0@GLOBAL
  push 5
  builtin thread_is_exist 1
  stp.set.s @before@GLOBAL
  push 5
  builtind thread_end 1
  push 0
  builtind wait 1
  push 0
  builtind wait 1
  push 5
  builtin thread_is_exist 1
  stp.set.s @after@GLOBAL
  push 0
  builtind wait 1
  ret
.func $looper@GLOBAL looper
looper: rethook looper_hook
looper_loop: textcmd "y"
  hit looper_loop
  jmp looper_loop
looper_hook: hit looper_hook
  push 0
  ret
.func $selfend@GLOBAL selfend
selfend: hit selfend_before
  builtind thread_end 0
  hit selfend_after
  ret
.func $restart@GLOBAL restart
restart: pushh $again@GLOBAL
  builtind thread_set_restart 1
  hit restart_first
  ret
.func $again@GLOBAL again
again: hit restart_again
  ret
.func $sysend@GLOBAL sysend
sysend: builtin system_end 0
  hit after_system_end
  ret
.func $reset@GLOBAL reset
reset: pushs "next"
  builtind reset_exec 1
  hit after_reset
  ret
.func $exits@GLOBAL exits
exits: push -1
  builtind exit 1
  hit after_exit_m1
  builtind exit 0
  hit after_exit
  ret
.func $exitkeep@GLOBAL exitkeep
exitkeep: push 1
  builtind exit 1
  hit after_exit_1
  ret
.func $keys@GLOBAL keys
keys: builtin key_wait 0
  stp.set.s @key@GLOBAL
  textcmd "mark"
  builtin key_stat 0
  stp.set.s @stat@GLOBAL
  builtind key_release_wait 0
  textcmd "mark"
  ret
.func $draw@GLOBAL draw
draw: textcmd "mark"
  builtind draw_wait 0
  textcmd "mark"
  push 1
  builtind draw_wait 1
  textcmd "mark"
  ret
.func $screen@GLOBAL screen
screen: push 1
  builtin screen_mode 1
  stp.set.s @full@GLOBAL
  builtin screen_mode 0
  stp.set.s @full_query@GLOBAL
  builtin mouse_disable 0
  stp.set.s @disable1@GLOBAL
  builtin mouse_disable 0
  stp.set.s @disable2@GLOBAL
  builtind mouse_enable 0
  builtin mouse_is_valid 0
  stp.set.s @valid@GLOBAL
  push 0
  builtin show_mouse_cursor 1
  stp.set.s @shown@GLOBAL
  push 20
  push 10
  builtind mouse_set_pos 2
  push 4
  push 3
  builtind mouse_move 2
  ret
'''
with open(os.path.join(work, 'BUILTINS.DVO'), 'wb') as f:
    f.write(dvasm.assemble(hits(src)))
with open(os.path.join(work, 'NEXT.DVO'), 'wb') as f:
    f.write(dvasm.assemble('.entry main\nmain: ret\n'))

# The assembler's view of the opcode list, which the interpreter's own names must equal.
with open(os.path.join(work, 'opcodes.txt'), 'w') as f:
    f.writelines('%04X %s %s\n' % (v, name, layout) for name, (v, layout) in sorted(dvasm.OPCODES.items(), key=lambda r: r[1][0]))
