#!/usr/bin/env python3
"""Assembles dorvak compiled objects (".dvo") from a small text language.

Usage:
  dvasm.py IN.dva [-o OUT.dvo]     assemble (OUT defaults to IN with ".dvo")
  dvasm.py --hash NAME             CRC-32 of a decorated name ("@x@GLOBAL", "$f@GLOBAL")
  dvasm.py --builtin NAME          key of a built-in ("wait" -> CRC-32 of "$wait@DORVAK_INTER")
As a module: assemble(text) -> bytes, var_hash(name), builtin_key(name).

Source: one statement per line; ";" starts a comment; "name:" defines a label (a label
may stand before a statement on the same line). Numbers are decimal or 0x hex. Strings
are in double quotes with \\n \\t \\" \\\\ \\xNN escapes; they are written as Shift_JIS.

Object directives:
  .entry LABEL | -1        entry point (default -1: none)
  .lines N                 line count (default 0)
  .func NAME LABEL         function table entry; NAME decorated ("$init@GLOBAL") or 0x hash
Raw directives for broken files (each replaces what the assembler would write):
  .magic "TEXT"            the 16-byte magic (zero-padded, cut at 16)
  .entry_raw N             entry offset field
  .func_raw HASH OFFSET    a table entry with a raw offset
  .count N                 function count field
  .codesize N              code size field
  .truncate N              the file is cut to N bytes
  .tail HEX                bytes after the code block
Data in the code block:
  .u8/.u16/.i16/.u32/.i32 V...   .f32 V...   .bytes HEX   .str "TEXT" (no zero added)
  .rel32 LABEL             i32 offset of LABEL counted from the end of the field

Instructions (operands after the opcode as the engine reads them):
  push N (0x800)   pushh NAME (0x800 with the hash of a decorated name)   pushf X (0x803)   pushs "TEXT" (0x801: i16 length with the zero)
  load VAR [MODS] (0x802)   loadel VAR [idx=K] [MODS] (0x837)
  call FUNC ARGC [target=N] (0x80F)   calld FUNC ARGC [target=N] (0x810)
  builtin NAME ARGC (0x834)   builtind NAME ARGC (0x835); NAME bare ("wait") or 0x key
  locals TYPE... (0x829)   args TYPE... (0x836)   [count=N overrides the count]
  ret jmp jt jf pop switch case.eq case.gt case.lt case.le case.ge   (0x82B-0x839)
  jtable L1 L2 ... (0x850)   line N (0x83A)   hook.decide/hook.skip/hook.cancel/hook.all L
  hook.clear   skip.set L   skip.go   rethook L   ftoi   itof
  text "T" (0x840)   textdraw (0x841)   textcmd "T" (0x842)   op 0xNNNN (raw opcode)
  operators: mul.i mul.f div.i div.f mod.i add.i add.f add.s sub.i sub.f shr.i shl.i
    le.i/f/s lt.i/f/s ge.i/f/s gt.i/f/s eq.i/f/s/ia/fa/sa ne.i/f/s/ia/fa/sa xor.i land.i
    lor.i and.i or.i lnot.i bnot.i neg.i neg.f nop.191 nop.1a8 nop.1a9
  stores: st.OP.T VAR (keep) and stp.OP.T VAR (pop), element stores ste.OP.T VAR [idx=K]
    and stpe.OP.T VAR [idx=K]; OP set mul div mod add sub shl shr and xor or; T i f s
    (and ia fa sa for set).
VAR: a decorated name: sigil "#" eternal, "@" global, "%" thread, "_" local, then the
  name with its type suffix (none int, "%" float, "$" string, "#" int array, "%#", "$#"),
  then "@" and the group: "@score@GLOBAL", "%names$#@GLOBAL". Its hash is the CRC-32 of
  the whole text. A local slot is L<slot>:<type> ("L0:int", "L-2:str", "L1:int#"), with
  types int float str int# float# str#. Options: hint=N scope=N type=N hash=0xH flags=0xF.
  For element instructions VAR is the array; its element type is used.
MODS: pre++ pre-- post++ post-- neg not bnot.
"""
import binascii
import struct
import sys

OPERATORS = {
    'mul.i': 0x100, 'mul.f': 0x101, 'div.i': 0x108, 'div.f': 0x109, 'mod.i': 0x110,
    'add.i': 0x118, 'add.f': 0x119, 'add.s': 0x11A, 'sub.i': 0x120, 'sub.f': 0x121,
    'shr.i': 0x128, 'shl.i': 0x130,
    'le.i': 0x138, 'le.f': 0x139, 'le.s': 0x13A, 'lt.i': 0x140, 'lt.f': 0x141, 'lt.s': 0x142,
    'ge.i': 0x148, 'ge.f': 0x149, 'ge.s': 0x14A, 'gt.i': 0x150, 'gt.f': 0x151, 'gt.s': 0x152,
    'eq.i': 0x158, 'eq.f': 0x159, 'eq.s': 0x15A, 'eq.ia': 0x15B, 'eq.fa': 0x15C, 'eq.sa': 0x15D,
    'ne.i': 0x160, 'ne.f': 0x161, 'ne.s': 0x162, 'ne.ia': 0x163, 'ne.fa': 0x164, 'ne.sa': 0x165,
    'xor.i': 0x168, 'land.i': 0x170, 'lor.i': 0x178, 'and.i': 0x180, 'or.i': 0x188,
    'lnot.i': 0x190, 'nop.191': 0x191, 'bnot.i': 0x198, 'neg.i': 0x1A0, 'neg.f': 0x1A1,
    'nop.1a8': 0x1A8, 'nop.1a9': 0x1A9, 'ftoi': 0x83E, 'itof': 0x83F,
    'ret': 0x82B, 'pop': 0x82F, 'hook.clear': 0x844, 'skip.go': 0x846, 'textdraw': 0x841,
}
STORES = {  # (operation, type) -> keep-form opcode of a variable store
    ('set', 'i'): 0x1B0, ('set', 'f'): 0x1B1, ('set', 's'): 0x1B2, ('set', 'ia'): 0x1B3,
    ('set', 'fa'): 0x1B4, ('set', 'sa'): 0x1B5, ('mul', 'i'): 0x1B8, ('mul', 'f'): 0x1B9,
    ('div', 'i'): 0x1C0, ('div', 'f'): 0x1C1, ('mod', 'i'): 0x1C8, ('add', 'i'): 0x1D0,
    ('add', 'f'): 0x1D1, ('add', 's'): 0x1D2, ('sub', 'i'): 0x1D8, ('sub', 'f'): 0x1D9,
    ('shl', 'i'): 0x1E0, ('shr', 'i'): 0x1E8, ('and', 'i'): 0x1F0, ('xor', 'i'): 0x1F8,
    ('or', 'i'): 0x200,
}
ELEMENT_STORES = {
    ('set', 'i'): 0x270, ('set', 'f'): 0x271, ('set', 's'): 0x272, ('mul', 'i'): 0x278,
    ('mul', 'f'): 0x279, ('div', 'i'): 0x280, ('div', 'f'): 0x281, ('mod', 'i'): 0x288,
    ('add', 'i'): 0x290, ('add', 'f'): 0x291, ('add', 's'): 0x292, ('sub', 'i'): 0x298,
    ('sub', 'f'): 0x299, ('shl', 'i'): 0x2A0, ('shr', 'i'): 0x2A8, ('and', 'i'): 0x2B0,
    ('xor', 'i'): 0x2B8, ('or', 'i'): 0x2C0,
}
JUMPS = {
    'jmp': 0x82C, 'jt': 0x82D, 'jf': 0x82E, 'switch': 0x830, 'case.eq': 0x831,
    'case.gt': 0x832, 'case.lt': 0x833, 'case.le': 0x838, 'case.ge': 0x839,
    'hook.decide': 0x83B, 'hook.skip': 0x83C, 'hook.cancel': 0x83D, 'hook.all': 0x843,
    'skip.set': 0x845, 'rethook': 0x847,
}
TYPE_NAMES = {'int': 0, 'float': 1, 'str': 2, 'int#': 3, 'float#': 4, 'str#': 5}
SCOPES = {'#': 0, '@': 1, '%': 2, '_': 3}
MODS = {'pre++': 1, 'pre--': 2, 'post++': 3, 'post--': 4}
UNARY = {'neg': 1, 'not': 2, 'bnot': 3}


class AsmError(Exception):
    pass


def sjis(text):
    return text.encode('cp932')


def crc32(data):
    return binascii.crc32(data) & 0xFFFFFFFF


def var_hash(name):
    return crc32(sjis(name))


def builtin_key(name):
    return crc32(sjis('$' + name + '@DORVAK_INTER'))


def num(text):
    try:
        return int(text, 0)
    except ValueError:
        raise AsmError('not a number: %r' % text)


def tokenize(line):
    """Splits a statement into words; quoted strings become ('str', bytes)."""
    out, i, n = [], 0, len(line)
    while i < n:
        c = line[i]
        if c in ' \t,':
            i += 1
        elif c == ';':
            break
        elif c == '"':
            i += 1
            buf = bytearray()
            while i < n and line[i] != '"':
                if line[i] == '\\' and i + 1 < n:
                    e = line[i + 1]
                    if e == 'x':
                        buf.append(int(line[i + 2:i + 4], 16))
                        i += 4
                        continue
                    buf += sjis({'n': '\n', 't': '\t', '"': '"', '\\': '\\'}.get(e, e))
                    i += 2
                else:
                    buf += sjis(line[i])
                    i += 1
            if i >= n:
                raise AsmError('unterminated string')
            out.append(('str', bytes(buf)))
            i += 1
        else:
            j = i
            while j < n and line[j] not in ' \t,;"':
                j += 1
            out.append(line[i:j])
            i = j
    return out


def split_decorated(name):
    """Scope and type of a decorated variable name such as "@arr$#@GLOBAL"."""
    if not name or name[0] not in SCOPES:
        raise AsmError('not a variable name: %r' % name)
    scope = SCOPES[name[0]]
    rest = name[1:]
    at = rest.rfind('@')
    base = rest[:at] if at >= 0 else rest
    for suffix, t in (('%#', 4), ('$#', 5), ('#', 3), ('%', 1), ('$', 2)):
        if base.endswith(suffix):
            return scope, t
    return scope, 0


def parse_var(words, element):
    """Flags word, hash and hint of a variable operand with its options."""
    name = words[0]
    opts = {}
    modifier = unary = 0
    count = 1
    for w in words[1:]:
        if w in MODS:
            modifier = MODS[w]
        elif w in UNARY:
            unary = UNARY[w]
        elif '=' in w:
            k, v = w.split('=', 1)
            if k == 'idx':
                count = num(v)
            else:
                opts[k] = num(v)
        else:
            raise AsmError('unknown variable option %r' % w)
    if name.startswith('L') and ':' in name:
        slot, tname = name[1:].split(':', 1)
        if tname not in TYPE_NAMES:
            raise AsmError('unknown type %r' % tname)
        scope, vtype, h, hint = 3, TYPE_NAMES[tname], 0, num(slot)
    else:
        scope, vtype = split_decorated(name)
        h, hint = var_hash(name), 0
    if element:
        vtype -= 3
        if vtype < 0:
            raise AsmError('%r is not an array' % name)
    scope = opts.get('scope', scope)
    vtype = opts.get('type', vtype)
    h = opts.get('hash', h)
    hint = opts.get('hint', hint)
    flags = modifier | (unary << 3) | (scope << 5) | (vtype << 8) | ((count if element else 0) << 11)
    flags = opts.get('flags', flags)
    return struct.pack('<HIh', flags & 0xFFFF, h & 0xFFFFFFFF, hint)


def function_hash(word):
    return num(word) if word[:2].lower() == '0x' else var_hash(word)


def type_bytes(words):
    count = None
    types = []
    for w in words:
        if w.startswith('count='):
            count = num(w[6:])
        elif w in TYPE_NAMES:
            types.append(TYPE_NAMES[w])
        else:
            types.append(num(w))
    return struct.pack('<h', len(types) if count is None else count) + bytes(t & 0xFF for t in types)


def string_operand(words):
    if not words or not isinstance(words[0], tuple):
        raise AsmError('a string operand is needed')
    data = words[0][1] + b'\0'
    return struct.pack('<h', len(data)) + data


class Assembler:
    def __init__(self):
        self.code = bytearray()
        self.labels = {}
        self.fixups = []  # (position of the i32 field, label, line number)
        self.functions = []  # (hash, label or None, raw offset)
        self.entry = None
        self.entry_raw = None
        self.lines = 0
        self.magic = b'DorvakObjV1.000\0'
        self.count = None
        self.codesize = None
        self.truncate = None
        self.tail = b''

    def rel(self, label, lineno):
        self.fixups.append((len(self.code), label, lineno))
        self.code += b'\0\0\0\0'

    def emit(self, data):
        self.code += data

    def op(self, opcode):
        self.code += struct.pack('<H', opcode & 0xFFFF)

    def statement(self, words, lineno):
        head = words[0]
        rest = words[1:]
        if head.startswith('.'):
            return self.directive(head, rest, lineno)
        if head in OPERATORS:
            self.op(OPERATORS[head])
        elif head in JUMPS:
            self.op(JUMPS[head])
            self.rel(rest[0], lineno)
        elif head == 'op':
            self.op(num(rest[0]))
        elif head == 'push':
            self.op(0x800)
            self.emit(struct.pack('<I', num(rest[0]) & 0xFFFFFFFF))
        elif head == 'pushh':
            self.op(0x800)
            self.emit(struct.pack('<I', function_hash(rest[0]) & 0xFFFFFFFF))
        elif head == 'pushf':
            self.op(0x803)
            self.emit(struct.pack('<f', float(rest[0])))
        elif head == 'pushs':
            self.op(0x801)
            self.emit(string_operand(rest))
        elif head in ('text', 'textcmd'):
            self.op(0x840 if head == 'text' else 0x842)
            self.emit(string_operand(rest))
        elif head == 'load':
            self.op(0x802)
            self.emit(parse_var(rest, False))
        elif head == 'loadel':
            self.op(0x837)
            self.emit(parse_var(rest, True))
        elif head in ('call', 'calld'):
            self.op(0x80F if head == 'call' else 0x810)
            target = 0
            for w in rest[2:]:
                if w.startswith('target='):
                    target = num(w[7:])
            self.emit(struct.pack('<IIh', function_hash(rest[0]) & 0xFFFFFFFF, target & 0xFFFFFFFF, num(rest[1])))
        elif head in ('builtin', 'builtind'):
            self.op(0x834 if head == 'builtin' else 0x835)
            key = num(rest[0]) if rest[0][:2].lower() == '0x' else builtin_key(rest[0])
            self.emit(struct.pack('<Ih', key & 0xFFFFFFFF, num(rest[1])))
        elif head in ('locals', 'args'):
            self.op(0x829 if head == 'locals' else 0x836)
            self.emit(type_bytes(rest))
        elif head == 'line':
            self.op(0x83A)
            self.emit(struct.pack('<h', num(rest[0])))
        elif head == 'jtable':
            self.op(0x850)
            self.emit(struct.pack('<h', len(rest)))
            for label in rest:
                self.rel(label, lineno)
        elif '.' in head and head.split('.')[0] in ('st', 'stp', 'ste', 'stpe'):
            kind, operation, t = head.split('.')
            element = kind in ('ste', 'stpe')
            table = ELEMENT_STORES if element else STORES
            if (operation, t) not in table:
                raise AsmError('unknown store %r' % head)
            self.op(table[(operation, t)] + (0x60 if kind in ('stp', 'stpe') else 0))
            self.emit(parse_var(rest, element))
        else:
            raise AsmError('unknown instruction %r' % head)

    def directive(self, head, rest, lineno):
        if head == '.entry':
            if rest[0].lstrip('-').isdigit():
                self.entry_raw = num(rest[0])
            else:
                self.entry = rest[0]
        elif head == '.entry_raw':
            self.entry_raw = num(rest[0])
        elif head == '.lines':
            self.lines = num(rest[0])
        elif head == '.func':
            self.functions.append((function_hash(rest[0]), rest[1], None))
        elif head == '.func_raw':
            self.functions.append((num(rest[0]), None, num(rest[1])))
        elif head == '.magic':
            self.magic = (rest[0][1] + b'\0' * 16)[:16]
        elif head == '.count':
            self.count = num(rest[0])
        elif head == '.codesize':
            self.codesize = num(rest[0])
        elif head == '.truncate':
            self.truncate = num(rest[0])
        elif head == '.tail':
            self.tail = bytes.fromhex(''.join(rest))
        elif head in ('.u8', '.u16', '.i16', '.u32', '.i32', '.f32'):
            fmt = {'.u8': '<B', '.u16': '<H', '.i16': '<h', '.u32': '<I', '.i32': '<i', '.f32': '<f'}[head]
            for v in rest:
                value = float(v) if head == '.f32' else num(v)
                if head in ('.u8', '.u16', '.u32'):
                    value &= {'.u8': 0xFF, '.u16': 0xFFFF, '.u32': 0xFFFFFFFF}[head]
                self.emit(struct.pack(fmt, value))
        elif head == '.bytes':
            self.emit(bytes.fromhex(''.join(rest)))
        elif head == '.str':
            self.emit(rest[0][1])
        elif head == '.rel32':
            self.rel(rest[0], lineno)
        else:
            raise AsmError('unknown directive %r' % head)

    def resolve(self, label, lineno):
        if label not in self.labels:
            raise AsmError('line %d: unknown label %r' % (lineno, label))
        return self.labels[label]

    def finish(self):
        for pos, label, lineno in self.fixups:
            struct.pack_into('<i', self.code, pos, self.resolve(label, lineno) - (pos + 4))
        entry = self.entry_raw if self.entry_raw is not None else (
            self.resolve(self.entry, 0) if self.entry else -1)
        out = bytearray(self.magic)
        count = len(self.functions) if self.count is None else self.count
        out += struct.pack('<iII', entry, self.lines & 0xFFFFFFFF, count & 0xFFFFFFFF)
        for h, label, raw in self.functions:
            offset = raw if label is None else self.resolve(label, 0)
            out += struct.pack('<II', h & 0xFFFFFFFF, offset & 0xFFFFFFFF)
        size = len(self.code) if self.codesize is None else self.codesize
        out += struct.pack('<I', size & 0xFFFFFFFF)
        out += self.code + self.tail
        if self.truncate is not None:
            out = out[:self.truncate]
        return bytes(out)


def assemble(text):
    a = Assembler()
    for lineno, raw in enumerate(text.splitlines(), 1):
        try:
            words = tokenize(raw)
            while words and isinstance(words[0], str) and words[0].endswith(':') and len(words[0]) > 1:
                label = words.pop(0)[:-1]
                if label in a.labels:
                    raise AsmError('label %r defined twice' % label)
                a.labels[label] = len(a.code)
            if words:
                a.statement(words, lineno)
        except (AsmError, IndexError, ValueError, struct.error) as e:
            raise AsmError('line %d: %s: %s' % (lineno, raw.strip(), e))
    return a.finish()


def main(argv):
    if len(argv) == 2 and argv[0] == '--hash':
        print('%08X' % var_hash(argv[1]))
        return 0
    if len(argv) == 2 and argv[0] == '--builtin':
        print('%08X' % builtin_key(argv[1]))
        return 0
    if not argv:
        print(__doc__)
        return 2
    source = argv[0]
    out = argv[2] if len(argv) >= 3 and argv[1] == '-o' else source.rsplit('.', 1)[0] + '.dvo'
    with open(source, encoding='utf-8') as f:
        data = assemble(f.read())
    with open(out, 'wb') as f:
        f.write(data)
    return 0


if __name__ == '__main__':
    try:
        sys.exit(main(sys.argv[1:]))
    except AsmError as e:
        sys.stderr.write('dvasm: %s\n' % e)
        sys.exit(1)
