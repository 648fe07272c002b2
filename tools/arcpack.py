#!/usr/bin/env python3
"""Packs files into a dorvak archive (".arc", versions 1, 2 and 3).

Usage:
  arcpack.py [-v 1|2|3] [--names auto|utf8|sjis] [--break KIND] OUT.arc ITEM...

  ITEM is FILE (member name: the file's own name) or NAME=FILE. A folder ITEM packs
  every file directly inside it under its own name.
  -v           archive version (default 3): V1 CRC-32 keys with offsets only, V2 CRC-32
               keys with sizes, V3 CRC-64 keys with sizes.
  --names      how member names become Shift_JIS: utf8 converts them, sjis takes their
               bytes as they are, auto (default) converts valid UTF-8 and keeps the rest.
  --break      writes a damaged archive for tests:
                 magic          a magic that is none of the three
                 short-header   the file ends inside the 28-byte header
                 short-index    the file ends inside the index
                 empty          no entries (the members are left out)
                 unsorted       the index is in descending key order (needs two members)
                 extra-byte     one byte after the end of the data
                 missing-byte   the last data byte is missing
                 huge-count     the entry count is 0x7FFFFFFF
                 decreasing     (V1) an offset smaller than the one before it

Keys are the CRC-32 (V1/V2) or the engine's CRC-64 (V3) of the member name lower-cased
the way the engine does it: A-Z of single-byte characters only, never the trail byte of
a double-byte Shift_JIS character. The index is sorted by key; member data follows the
index in index order.
"""
import argparse
import os
import struct
import sys
import zlib

MAGICS = {1: b"DorvakArcV1.000\0", 2: b"DorvakArcV2.000\0", 3: b"DorvakArcV3.000\0"}
BREAKS = ("magic", "short-header", "short-index", "empty", "unsorted", "extra-byte",
          "missing-byte", "huge-count", "decreasing")


def _crc64_table():
    table = []
    for i in range(256):
        c = i
        for _ in range(8):
            if c & 1:
                c ^= 0x85E1C3D753D46D27
            c >>= 1
        table.append(c)
    return table


_CRC64 = _crc64_table()


def crc64(data):
    value = 0xFFFFFFFFFFFFFFFF
    for b in data:
        value = _CRC64[(value ^ b) & 0xFF] ^ (value >> 8)
    return value ^ 0xFFFFFFFFFFFFFFFF


def crc32(data):
    return zlib.crc32(data) & 0xFFFFFFFF


def is_sjis_lead(b):
    return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC


def sjis_lower(data):
    """Lower-cases A-Z of single-byte characters, stepping over double-byte ones."""
    out = bytearray(data)
    i = 0
    while i < len(out):
        if is_sjis_lead(out[i]) and i + 1 < len(out):
            i += 2
            continue
        if 0x41 <= out[i] <= 0x5A:
            out[i] += 0x20
        i += 1
    return bytes(out)


def sjis_name(text, how):
    """A member name as Shift_JIS bytes from a command-line text."""
    raw = os.fsencode(text)
    if how == "sjis":
        return raw
    try:
        return raw.decode("utf-8").encode("cp932")
    except UnicodeDecodeError:
        if how == "utf8":
            raise SystemExit("arcpack: name is not UTF-8: %r" % raw)
        return raw
    except UnicodeEncodeError:
        raise SystemExit("arcpack: name has no Shift_JIS form: %s" % text)


def key_of(name, version):
    lowered = sjis_lower(name)
    return crc64(lowered) if version == 3 else crc32(lowered)


def build(version, members, damage=None):
    """members: list of (Shift_JIS name bytes, data bytes). Returns the archive bytes."""
    if damage == "empty":
        members = []
    entries = sorted(((key_of(n, version), d) for n, d in members), key=lambda e: e[0])
    if damage == "unsorted":
        if len(entries) < 2:
            raise SystemExit("arcpack: unsorted needs two members with different keys")
        entries.reverse()
    count = len(entries)
    entry_size = {1: 8, 2: 12, 3: 16}[version]
    index_size = (count + 1 if version == 1 else count) * entry_size
    offset = 28 + index_size
    index = bytearray()
    offsets = []
    for key, data in entries:
        offsets.append(offset)
        offset += len(data)
    if damage == "decreasing":
        if version != 1 or count < 2:
            raise SystemExit("arcpack: decreasing needs -v 1 and two members")
        offsets[1] = offsets[0] - 1
    for (key, data), off in zip(entries, offsets):
        if version == 1:
            index += struct.pack("<II", key, off)
        elif version == 2:
            index += struct.pack("<III", key, off, len(data))
        else:
            index += struct.pack("<QII", key, off, len(data))
    if version == 1:
        index += struct.pack("<II", 0, offset)  # closing entry: the end of the data
    magic = b"DorvakArcV9.000\0" if damage == "magic" else MAGICS[version]
    stored_count = 0x7FFFFFFF if damage == "huge-count" else count
    out = bytearray(magic + struct.pack("<III", stored_count, 0, 0) + index)
    for _, data in entries:
        out += data
    if damage == "short-header":
        out = out[:20]
    elif damage == "short-index":
        out = out[:28 + max(index_size // 2, 1)]
    elif damage == "extra-byte":
        out += b"\0"
    elif damage == "missing-byte":
        out = out[:-1]
    return bytes(out)


def collect(items, how):
    members = []
    for item in items:
        name, sep, path = item.partition("=")
        if not sep:
            path = item
            name = None
        if os.path.isdir(path) and name is None:
            for entry in sorted(os.listdir(path)):
                full = os.path.join(path, entry)
                if os.path.isfile(full):
                    members.append((sjis_name(entry, how), open(full, "rb").read()))
            continue
        with open(path, "rb") as f:
            data = f.read()
        members.append((sjis_name(name if name is not None else os.path.basename(path), how), data))
    return members


def main(argv):
    p = argparse.ArgumentParser(description="Packs files into a dorvak archive.")
    p.add_argument("-v", type=int, choices=(1, 2, 3), default=3)
    p.add_argument("--names", choices=("auto", "utf8", "sjis"), default="auto")
    p.add_argument("--break", dest="damage", choices=BREAKS)
    p.add_argument("out")
    p.add_argument("items", nargs="*")
    a = p.parse_args(argv)
    data = build(a.v, collect(a.items, a.names), a.damage)
    with open(a.out, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
