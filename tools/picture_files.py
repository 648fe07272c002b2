#!/usr/bin/env python3
"""Writers of the picture files the engine reads, for test fixtures: the engine's own
".rct" (24-bit, plain or differential) and ".rc8" (8-bit with palette) with a greedy
encoder that uses every neighbour reference, and PNG and BMP files with exactly the
chunks and header kinds a test asks for. Standard library only; import it from a
fixture script (sys.path gets <source>/tools)."""
import struct
import zlib

RCT_MAGIC = {False: "六丁TC00".encode("cp932"), True: "六丁TC01".encode("cp932")}
RC8_MAGIC = "六丁8_00".encode("cp932")

# Neighbour tables: (dx, dy) of the source pixel relative to the one being written.
RCT_TABLE = ([(-d, 0) for d in range(1, 7)] + [(dx, -1) for dx in range(3, -4, -1)] +
             [(dx, -2) for dx in range(3, -4, -1)] + [(dx, -3) for dx in range(3, -4, -1)] +
             [(dx, -4) for dx in range(2, -3, -1)])
RC8_TABLE = ([(-d, 0) for d in range(1, 5)] + [(dx, -1) for dx in range(3, -4, -1)] +
             [(dx, -2) for dx in range(2, -3, -1)])


def _lz_encode(pixels, width, table, count_mask, short_base, long_base, index_shift, put_pixel):
    """pixels: list of hashable pixel values in packed order. Returns the code bytes."""
    out = bytearray()
    n = len(pixels)
    out += put_pixel(pixels[0])
    pending = []
    limit_ref = 0xFFFF + long_base
    limit_lit = 0xFFFF + 128

    def flush():
        while pending:
            run = pending[:limit_lit]
            del pending[:len(run)]
            if len(run) < 0x80:
                out.append(len(run) - 1)
            else:
                out.append(0x7F)
                out.extend(struct.pack("<H", len(run) - 128))
            for p in run:
                out.extend(put_pixel(p))

    i = 1
    while i < n:
        best, best_index = 0, -1
        for index, (dx, dy) in enumerate(table):
            back = -dy * width - dx
            if back <= 0 or back > i:
                continue
            length = 0
            while i + length < n and length < limit_ref and pixels[i + length] == pixels[i + length - back]:
                length += 1
            if length > best:
                best, best_index = length, index
        if best >= short_base:
            flush()
            if best - short_base < count_mask:
                out.append(0x80 | (best_index << index_shift) | (best - short_base))
            else:
                out.append(0x80 | (best_index << index_shift) | count_mask)
                out += struct.pack("<H", best - long_base)
            i += best
        else:
            pending.append(pixels[i])
            i += 1
    flush()
    return bytes(out)


def rct_bytes(width, height, bgr, base=None):
    """bgr: bytes of width*height*3 (blue, green, red, packed rows). base: a base
    picture file name (str) for the differential form."""
    pixels = [bgr[k:k + 3] for k in range(0, len(bgr), 3)]
    data = _lz_encode(pixels, width, RCT_TABLE, 3, 1, 4, 2, lambda p: p)
    head = RCT_MAGIC[base is not None] + struct.pack("<III", width, height, len(data))
    if base is not None:
        name = base.encode("cp932") + b"\0"
        head += struct.pack("<H", len(name)) + name
    return head + data


def rc8_bytes(width, height, indices, palette_bgr):
    """indices: bytes of width*height; palette_bgr: 768 bytes."""
    data = _lz_encode(list(indices), width, RC8_TABLE, 7, 3, 10, 3, lambda p: bytes([p]))
    assert len(palette_bgr) == 768
    return RC8_MAGIC + struct.pack("<III", width, height, len(data)) + bytes(palette_bgr) + data


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png_bytes(width, height, colour_type, rows, palette=None, trns=None, interlace=False, depth=8):
    """rows: list of height byte strings of raw pixels (channels by colour type, RGB
    order as PNG stores them). palette: bytes r,g,b...; trns: raw tRNS body."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    size = channels * depth // 8
    raw = bytearray()
    if not interlace:
        for r in rows:
            raw += b"\0" + r
    else:
        for x0, y0, dx, dy in ADAM7:
            cols = range(x0, width, dx)
            if not cols:
                continue
            for y in range(y0, height, dy):
                raw += b"\0" + b"".join(rows[y][x * size:(x + 1) * size] for x in cols)
    out = b"\x89PNG\r\n\x1a\n"
    out += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlace else 0))
    if palette is not None:
        out += _chunk(b"PLTE", bytes(palette))
    if trns is not None:
        out += _chunk(b"tRNS", bytes(trns))
    out += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += _chunk(b"IEND", b"")
    return out


def bmp_bytes(width, height, bits, rows, palette=None, top_down=False, core=False):
    """rows: height byte strings, top row first, unpadded (blue, green, red[, fourth]
    or indices). palette: list of (b, g, r) for 8 bits."""
    row_bytes = (width * bits // 8 + 3) & ~3
    body = b"".join(r.ljust(row_bytes, b"\0") for r in (rows if top_down else rows[::-1]))
    if core:
        header = struct.pack("<IHHHH", 12, width, height, 1, bits)
        table = b"".join(bytes(e) for e in palette) if palette else b""
    else:
        used = len(palette) if palette else 0
        header = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0,
                             len(body), 2835, 2835, used, 0)
        table = b"".join(bytes(e) + b"\0" for e in palette) if palette else b""
    offset = 14 + len(header) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(body), 0, 0, offset) + header + table + body
