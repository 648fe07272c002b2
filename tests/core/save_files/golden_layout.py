"""Expected bytes of save and system files, written from the file layout alone (no code of
the engine is used), each with a mask of the bytes that the layout leaves open.

Values: Value(name, type, value, scope); int and float values hold a number, strings a
Text, arrays an Array (dims aligned to the right, elements row-major). Objects held by
several values are the same Python object, and are written once.

Item record, 16 bytes: u32 CRC-32 of the decorated name (0 for a stack temporary), i32
type (0 int, 1 float, 2 string, 3 int array, 4 float array, 5 string array); ints and
floats: i32 scope, the value's 32 bits; strings and arrays: u32 offset of the object in
the value blob, a word of no meaning (written 0).

Value blob: each object once, in the order the records first reach it.
  string:        i32 reference count (no meaning: left open in the mask), i32 own offset,
                 i32 size with the zero, the text and its zero
  int/float []:  i32 reference count (the values holding the saved copy), i32 own offset,
                 3 x i32 dims, n x 4 elements, 4 bytes of no meaning (0)
  string []:     i32 reference count, i32 own offset, 3 x i32 dims, 4 bytes of no meaning
                 (0), n x i32 element offsets; the element strings not written before
                 follow at once

Save file: 41,952-byte header (16 magic "DorvakSavV1.103" with its zero, 128 title,
i32 frame depth d, thumbnail width w and height h, counts g, t, s, blob size b, 1,776
sound record, i32 console flag, 40,000 history log), w x h x 3 thumbnail bytes when w is
not 0, d + 1 frame records of 168 bytes (128 object name, code position, stack base,
stack pointer, discard flag, line, three hook targets for input codes 130, 131, 136,
skip target, return-hook target), g + t + s Item records, the blob.

System file: 16 magic "DorvakSysV1.100" with its zero, i32 count n, i32 blob size b,
10,000 u32 seen entries (CRC-32 of the name cut at its first "." and lower-cased, filled
from the front, 0 free), n Item records, the blob.
"""
import os
import struct
import zlib

INT, FLOAT, STRING, INT_ARRAY, FLOAT_ARRAY, STRING_ARRAY = range(6)
SCOPE_ETERNAL, SCOPE_GLOBAL, SCOPE_THREAD, SCOPE_LOCAL = range(4)


def crc(text):
    return zlib.crc32(text.encode('cp932')) & 0xFFFFFFFF


def u32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def f32(v):
    return struct.pack('<f', v)


class Text:
    def __init__(self, text):
        self.data = text.encode('cp932')


class Array:
    def __init__(self, dims, elems):
        self.dims = dims
        self.elems = elems


class Value:
    def __init__(self, name, kind, value, scope=SCOPE_LOCAL):
        self.hash = crc(name) if name else 0
        self.kind = kind
        self.value = value
        self.scope = scope


class Blob:
    """The value blob of one file, with the offsets its bytes leave open."""

    def __init__(self, sections):
        self.data = bytearray()
        self.open = []  # (offset, length) of bytes of no fixed value
        self.at = {}
        self.holders = {}
        for section in sections:
            for v in section:
                if v.kind >= INT_ARRAY:
                    self.holders[id(v.value)] = self.holders.get(id(v.value), 0) + 1

    def text(self, t):
        if id(t) not in self.at:
            at = self.at[id(t)] = len(self.data)
            self.open.append((at, 4))
            self.data += u32(0) + u32(at) + u32(len(t.data) + 1) + t.data + b'\0'
        return self.at[id(t)]

    def array(self, kind, a):
        if id(a) in self.at:
            return self.at[id(a)]
        at = self.at[id(a)] = len(self.data)
        self.data += u32(self.holders[id(a)]) + u32(at) + b''.join(u32(d) for d in a.dims)
        if kind == INT_ARRAY:
            self.data += b''.join(u32(e) for e in a.elems) + u32(0)
        elif kind == FLOAT_ARRAY:
            self.data += b''.join(f32(e) for e in a.elems) + u32(0)
        else:
            self.data += u32(0)
            table = len(self.data)
            self.data += b'\0' * (4 * len(a.elems))
            for k, e in enumerate(a.elems):
                struct.pack_into('<I', self.data, table + 4 * k, self.text(e))
        return at

    def records(self, section):
        out = bytearray()
        for v in section:
            out += u32(v.hash) + u32(v.kind)
            if v.kind == INT:
                out += u32(v.scope) + u32(v.value)
            elif v.kind == FLOAT:
                out += u32(v.scope) + f32(v.value)
            elif v.kind == STRING:
                out += u32(self.text(v.value)) + u32(0)
            else:
                out += u32(self.array(v.kind, v.value)) + u32(0)
        return bytes(out)


def _with_mask(parts, blob):
    """The file's bytes and its mask (1 compared, 0 open), the blob last in parts."""
    data = b''.join(parts) + bytes(blob.data)
    mask = bytearray(b'\1' * len(data))
    start = len(data) - len(blob.data)
    for at, n in blob.open:
        mask[start + at:start + at + n] = b'\0' * n
    return data, bytes(mask)


def frame(name, pos, base, sp, line, discard=0, hooks=(0, 0, 0), skip=0, rethook=0):
    """One call-frame record; positions count from the start of the object's code."""
    n = name.encode('ascii')
    words = (pos, base, sp, discard, line) + tuple(hooks) + (skip, rethook)
    return n + b'\0' * (128 - len(n)) + b''.join(u32(v) for v in words)


def save_file(title, frames, globals_, thread_vars, stack, sound, console, history, thumb=None):
    """frames: records from frame(), frame 0 first; thumb: (width, height, pixels) or None."""
    blob = Blob([globals_, thread_vars, stack])
    records = blob.records(globals_) + blob.records(thread_vars) + blob.records(stack)
    w, h, pixels = thumb if thumb else (0, 0, b'')
    t = title.encode('cp932')[:127]
    header = (b'DorvakSavV1.103\0' + t + b'\0' * (128 - len(t)) +
              b''.join(u32(v) for v in (len(frames) - 1, w, h, len(globals_), len(thread_vars), len(stack),
                                       len(blob.data))) +
              sound + u32(console) + history)
    assert len(sound) == 1776 and len(history) == 40000 and len(header) == 41952
    assert len(pixels) == w * h * 3
    return _with_mask([header, pixels, b''.join(frames), records], blob)


def seen_key(name):
    return crc(name.split('.', 1)[0].lower())


def system_file(eternals, seen_names):
    blob = Blob([eternals])
    records = blob.records(eternals)
    seen = []
    for name in seen_names:
        if seen_key(name) not in seen:
            seen.append(seen_key(name))
    table = b''.join(u32(k) for k in seen) + b'\0' * (4 * (10000 - len(seen)))
    header = b'DorvakSysV1.100\0' + u32(len(eternals)) + u32(len(blob.data)) + table
    assert len(header) == 40024
    return _with_mask([header, records], blob)


def write(work, name, data_and_mask):
    data, mask = data_and_mask
    with open(os.path.join(work, name + '.expect'), 'wb') as f:
        f.write(data)
    with open(os.path.join(work, name + '.mask'), 'wb') as f:
        f.write(mask)
