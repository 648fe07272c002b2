// BMP decoding: header kinds, colour table length and row order.
#include "graphics/bmp_decode.h"

#include <string.h>

#include "core/util/byte_cursor.h"

// Decodes a BMP held in memory into a PicPair. BmpDecode reads the header, checks dimensions,
// depth, table and row lengths against the bytes left, and only then allocates and copies. Rows of
// 8 and 24 bits go through CopyRows, while 32-bit rows are split pixel by pixel into colour and
// plane; both paths put the top row first whatever the stored order. CopyRows relies on the
// earlier checks and copies the shorter of the two row lengths, so differing padding overruns
// neither side.
static int CopyRows(const uint8_t *rows, size_t rowBytes, int topDown, PicImage *image) {
  size_t copy = size_t(image->stride) < rowBytes ? size_t(image->stride) : rowBytes;
  for (int32_t y = 0; y < image->height; ++y) {
    int32_t stored = topDown ? y : image->height - 1 - y;
    memcpy(image->pixels + size_t(y) * image->stride, rows + size_t(stored) * rowBytes, copy);
  }
  return 0;
}

int BmpDecode(const uint8_t *data, size_t size, PicPair *out) {
  // Whatever the pair held before is overwritten, not freed, so the caller must not pass one that
  // still owns pictures.
  memset(out, 0, sizeof *out);
  ByteCursor c = MakeCursor(data, size);
  const uint8_t *fileHeader = CursorTake(c, 14);
  if (!fileHeader || fileHeader[0] != 'B' || fileHeader[1] != 'M') return -1;
  // The header's size and inner offsets count from here, the size field itself included.
  size_t headerAt = c.pos;
  uint32_t headerSize = ReadU32(c);
  int core = headerSize == 12;
  // 64 bits let a height of -2147483648 be negated without overflow.
  int64_t width, height;
  uint32_t bits, colourUsed = 0;
  if (core) {
    width = ReadU16(c);
    height = ReadU16(c);
    ReadU16(c);
    bits = ReadU16(c);
  } else {
    if (headerSize < 16) return -1;
    width = ReadI32(c);
    height = ReadI32(c);
    ReadU16(c);
    bits = ReadU16(c);
    // The colour count fills bytes 32 to 35, so a header shorter than 36 bytes has none and the
    // table length follows from the depth.
    if (headerSize >= 36 && CursorSeek(c, headerAt + 32)) colourUsed = ReadU32(c);
  }
  int topDown = height < 0;
  if (topDown) height = -height;
  if (c.failed || !PicSizeAllowed(width, height)) return -1;
  if (bits != 8 && bits != 24 && bits != 32) return -1;

  uint64_t tableBytes;
  int entrySize = core ? 3 : 4;
  if (core) tableBytes = bits == 24 ? 0 : 3ull << bits;
  else if (headerSize >= 36 && colourUsed != 0) tableBytes = 4ull * colourUsed;
  else tableBytes = bits >= 16 ? 0 : 4ull << bits;
  // A row 5 pixels wide takes 8 bytes at 8 bits, (15 + 3) & ~3 = 16 at 24 bits and 20 at 32 bits.
  uint64_t rowBytes = bits == 8 ? (width + 3) & ~3ll : bits == 24 ? (3 * width + 3) & ~3ll : 4 * width;
  uint64_t rowsTotal = rowBytes * uint64_t(height);
  // The table length is compared in 64 bits before the cast to size_t, so a huge colour count
  // fails here instead of being cut short.
  if (!CursorSeek(c, headerAt + uint64_t(headerSize)) || tableBytes > CursorLeft(c)) return -1;
  const uint8_t *table = CursorTake(c, size_t(tableBytes));
  if (rowsTotal > CursorLeft(c)) return -1;
  const uint8_t *rows = CursorTake(c, size_t(rowsTotal));

  int32_t w = int32_t(width), h = int32_t(height);
  if (bits == 8) {
    if (PicImageAlloc(&out->plane, w, h, 1) != 0) return -1;
    memset(out->plane.palette, 0, sizeof out->plane.palette);  // entries the table lacks stay black
    size_t entries = size_t(tableBytes / entrySize);
    for (size_t i = 0; i < entries && i < 256; ++i) memcpy(out->plane.palette + 4 * i, table + i * entrySize, 3);
    return CopyRows(rows, size_t(rowBytes), topDown, &out->plane);
  }
  if (PicImageAlloc(&out->colour, w, h, 0) != 0) return -1;
  if (bits == 24) return CopyRows(rows, size_t(rowBytes), topDown, &out->colour);
  if (PicImageAlloc(&out->plane, w, h, 1) != 0) {
    PicPairFree(out);
    return -1;
  }
  int anyAlpha = 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t *src = rows + size_t(topDown ? y : h - 1 - y) * size_t(rowBytes);
    uint8_t *colour = out->colour.pixels + size_t(y) * out->colour.stride;
    uint8_t *plane = out->plane.pixels + size_t(y) * out->plane.stride;
    for (int32_t x = 0; x < w; ++x, src += 4, colour += 3) {
      colour[0] = src[0];
      colour[1] = src[1];
      colour[2] = src[2];
      plane[x] = uint8_t(255 - src[3]);
      anyAlpha |= src[3];
    }
  }
  if (!anyAlpha) PicImageFree(&out->plane);
  return 0;
}
