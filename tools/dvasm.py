#!/usr/bin/env python3
"""Assembles dorvak compiled objects (".dvo") from a small text language.

Usage:
  dvasm.py IN.dva [-o OUT.dvo]     assemble (OUT defaults to IN with ".dvo")
  dvasm.py --hash NAME             CRC-32 of a decorated name ("@x@GLOBAL", "$f@GLOBAL")
  dvasm.py --builtin NAME          key of a built-in ("wait" -> CRC-32 of "$wait@DORVAK_INTER")
As a module: assemble(text[, labels]) -> bytes (labels, a dict, receives each label's
code offset), var_hash(name), builtin_key(name).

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

Instructions: every mnemonic of core/interp/opcodes.h (read from there), with operands
after it as the engine reads them, by the row's operand layout:
  NONE      mul.i ret pop ftoi textdraw hook.clear skip.go ...
  I32 N     push N (and pushh NAME: push with the hash of a decorated name)
  F32 X     pushf X             I16 N     line N
  STR "T"   pushs text textcmd (i16 length with the zero)
  REL L     jmp jt jf switch case.eq ... hook.decide hook.all skip.set rethook
  VAR       load VAR [MODS], st.OP.T VAR (keep) and stp.OP.T VAR (pop); OP set mul div
            mod add sub shl shr and xor or; T i f s (and ia fa sa for set)
  ELEM      loadel VAR [idx=K] [MODS], ste.OP.T VAR [idx=K] and stpe.OP.T VAR [idx=K]
  CALL      call FUNC ARGC [target=N], calld FUNC ARGC [target=N]
  BUILTIN   builtin NAME ARGC, builtind NAME ARGC; NAME bare ("wait") or 0x key
  TYPES     locals TYPE..., args TYPE... [count=N overrides the count]
  JTABLE    jtable L1 L2 ...
  op 0xNNNN writes a raw opcode.
VAR: a decorated name: sigil "#" eternal, "@" global, "%" thread, "_" local, then the
  name with its type suffix (none int, "%" float, "$" string, "#" int array, "%#", "$#"),
  then "@" and the group: "@score@GLOBAL", "%names$#@GLOBAL". Its hash is the CRC-32 of
  the whole text. A local slot is L<slot>:<type> ("L0:int", "L-2:str", "L1:int#"), with
  types int float str int# float# str#. Options: hint=N scope=N type=N hash=0xH flags=0xF.
  For element instructions VAR is the array; its element type is used.
MODS: pre++ pre-- post++ post-- neg not bnot.
"""
import binascii
import os
import re
import struct
import sys


class AsmError(Exception):
    pass


HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'core', 'interp', 'opcodes.h')


def read_opcodes(path=HEADER):
    """The interpreter's opcode list: mnemonic -> (value, operand layout), read from the
    OP(name, value, operands, handler) rows of core/interp/opcodes.h."""
    with open(path, encoding='utf-8') as f:
        rows = re.findall(r'OP\((\w+),\s*(0x[0-9A-Fa-f]+),\s*(\w+),\s*\w+\)', f.read())
    if not rows:
        raise AsmError('no opcodes in %s' % path)
    return {name.replace('_', '.'): (int(value, 16), layout) for name, value, layout in rows}


OPCODES = read_opcodes()
TYPE_NAMES = {'int': 0, 'float': 1, 'str': 2, 'int#': 3, 'float#': 4, 'str#': 5}
SCOPES = {'#': 0, '@': 1, '%': 2, '_': 3}
MODS = {'pre++': 1, 'pre--': 2, 'post++': 3, 'post--': 4}
UNARY = {'neg': 1, 'not': 2, 'bnot': 3}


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
        if head == 'op':
            self.op(num(rest[0]))
        elif head == 'pushh':
            self.op(OPCODES['push'][0])
            self.emit(struct.pack('<I', function_hash(rest[0]) & 0xFFFFFFFF))
        elif head in OPCODES:
            value, layout = OPCODES[head]
            self.op(value)
            self.operands(layout, rest, lineno)
        else:
            raise AsmError('unknown instruction %r' % head)

    def operands(self, layout, rest, lineno):
        if layout == 'NONE':
            pass
        elif layout == 'REL':
            self.rel(rest[0], lineno)
        elif layout == 'I32':
            self.emit(struct.pack('<I', num(rest[0]) & 0xFFFFFFFF))
        elif layout == 'F32':
            self.emit(struct.pack('<f', float(rest[0])))
        elif layout == 'I16':
            self.emit(struct.pack('<h', num(rest[0])))
        elif layout == 'STR':
            self.emit(string_operand(rest))
        elif layout in ('VAR', 'ELEM'):
            self.emit(parse_var(rest, layout == 'ELEM'))
        elif layout == 'CALL':
            target = 0
            for w in rest[2:]:
                if w.startswith('target='):
                    target = num(w[7:])
            self.emit(struct.pack('<IIh', function_hash(rest[0]) & 0xFFFFFFFF, target & 0xFFFFFFFF, num(rest[1])))
        elif layout == 'BUILTIN':
            key = num(rest[0]) if rest[0][:2].lower() == '0x' else builtin_key(rest[0])
            self.emit(struct.pack('<Ih', key & 0xFFFFFFFF, num(rest[1])))
        elif layout == 'TYPES':
            self.emit(type_bytes(rest))
        elif layout == 'JTABLE':
            self.emit(struct.pack('<h', len(rest)))
            for label in rest:
                self.rel(label, lineno)
        else:
            raise AsmError('unknown operand layout %r' % layout)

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


def assemble(text, labels=None):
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
    data = a.finish()
    if labels is not None:
        labels.update(a.labels)
    return data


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
