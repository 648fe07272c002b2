// ".rct" and ".rc8" decoding: header checks, the LZ code with its neighbour tables,
// and the spread of the packed rows to the padded stride.
#include "graphics/rct_decode.h"

#include <string.h>

#include "core/util/byte_cursor.h"
#include "core/util/sjis.h"

static const char kMagicPlain[] = "六丁TC00";
static const char kMagicDiff[] = "六丁TC01";
static const char kMagicScrambled[] = "六丁TS00";
static const char kMagicScrambledDiff[] = "六丁TS01";
static const char kMagicRc8[] = "六丁8_00";
static_assert(sizeof kMagicPlain == 9 && sizeof kMagicRc8 == 9, "magics are 8 bytes in code page 932");

int RctFormOf(const uint8_t *header, size_t size) {
  if (size < 8) return RCT_FORM_NONE;
  struct { const char *magic; int form; } const kForms[] = {
      {kMagicPlain, RCT_FORM_PLAIN}, {kMagicDiff, RCT_FORM_DIFF}, {kMagicScrambled, RCT_FORM_SCRAMBLED},
      {kMagicScrambledDiff, RCT_FORM_SCRAMBLED_DIFF}, {kMagicRc8, RCT_FORM_RC8}};
  for (const auto &f : kForms)
    if (memcmp(header, f.magic, 8) == 0) return f.form;
  return RCT_FORM_NONE;
}

// One LZ variant: pixel size, how a code byte splits into count and table index,
// and the neighbour table as (dx, dy) pairs.
struct LzScheme {
  int pixelBytes;
  int countMask;       // low bits of a back-reference code holding n
  int shortCountBase;  // count = n + base while n < countMask
  int longCountBase;   // count = u16 + base when n == countMask
  int indexShift;
  int indexMask;
  const int8_t (*table)[2];
};

static const int8_t kRctTable[32][2] = {
    {-1, 0},  {-2, 0},  {-3, 0},  {-4, 0},  {-5, 0},  {-6, 0},                        // same row
    {3, -1},  {2, -1},  {1, -1},  {0, -1},  {-1, -1}, {-2, -1}, {-3, -1},             // one row up
    {3, -2},  {2, -2},  {1, -2},  {0, -2},  {-1, -2}, {-2, -2}, {-3, -2},             // two rows up
    {3, -3},  {2, -3},  {1, -3},  {0, -3},  {-1, -3}, {-2, -3}, {-3, -3},             // three rows up
    {2, -4},  {1, -4},  {0, -4},  {-1, -4}, {-2, -4}};                                // four rows up
static const int8_t kRc8Table[16][2] = {
    {-1, 0},  {-2, 0},  {-3, 0},  {-4, 0},                                            // same row
    {3, -1},  {2, -1},  {1, -1},  {0, -1},  {-1, -1}, {-2, -1}, {-3, -1},             // one row up
    {2, -2},  {1, -2},  {0, -2},  {-1, -2}, {-2, -2}};                                // two rows up

static const LzScheme kRctScheme = {3, 3, 1, 4, 2, 31, kRctTable};
static const LzScheme kRc8Scheme = {1, 7, 3, 10, 3, 15, kRc8Table};

// Decodes width x height pixels packed from out[0]. Runs longer than the picture are
// cut at its end; a reference to a pixel not yet written (before the start, or at or
// after the one being written) or data ending early fails the decode.
static int DecodeLz(ByteCursor &c, const LzScheme &s, int32_t width, size_t pixelCount, uint8_t *out) {
  const size_t total = pixelCount * size_t(s.pixelBytes);
  size_t done = s.pixelBytes;
  if (!ReadBytes(c, out, s.pixelBytes)) return -1;  // the first pixel is a literal
  while (done < total) {
    uint8_t b = ReadU8(c);
    if (c.failed) return -1;
    size_t count;
    if (b >= 0x80) {
      int n = b & s.countMask;
      count = n < s.countMask ? size_t(n + s.shortCountBase) : size_t(ReadU16(c)) + size_t(s.longCountBase);
      const int8_t *e = s.table[(b >> s.indexShift) & s.indexMask];
      int64_t back = -int64_t(e[1]) * width - e[0];  // pixels back in the packed run
      if (c.failed || back <= 0 || uint64_t(back) * s.pixelBytes > done) return -1;
      size_t bytes = count * s.pixelBytes;
      if (bytes > total - done) bytes = total - done;
      const uint8_t *from = out + done - size_t(back) * s.pixelBytes;
      uint8_t *to = out + done;
      for (size_t i = 0; i < bytes; ++i) to[i] = from[i];  // forward, so overlaps repeat
      done += bytes;
    } else {
      count = b < 0x7F ? size_t(b) + 1 : size_t(ReadU16(c)) + 128;
      size_t bytes = count * s.pixelBytes;
      if (bytes > total - done) bytes = total - done;
      if (!ReadBytes(c, out + done, bytes)) return -1;
      done += bytes;
    }
  }
  return 0;
}

// Moves packed rows to their padded places, last row first (the moves overlap).
static void SpreadRows(PicImage *image, int pixelBytes) {
  size_t rowBytes = size_t(image->width) * pixelBytes;
  if (rowBytes == size_t(image->stride)) return;
  for (int32_t y = image->height - 1; y > 0; --y)
    memmove(image->pixels + size_t(y) * image->stride, image->pixels + size_t(y) * rowBytes, rowBytes);
}

// Reads the size fields, allocates the picture and decodes the data block behind them.
static int DecodeBody(ByteCursor &c, uint32_t width, uint32_t height, uint32_t dataSize, const LzScheme &s,
                      PicImage *out, const PicRowSink *sink) {
  if (!CursorHas(c, dataSize)) return -1;
  if (PicImageAllocIn(out, int32_t(width), int32_t(height), s.pixelBytes == 1, sink) != 0) return -1;
  ByteCursor block = MakeCursor(c.base + c.pos, dataSize);
  if (DecodeLz(block, s, out->width, size_t(width) * height, out->pixels) != 0) {
    PicImageFree(out);
    return -1;
  }
  SpreadRows(out, s.pixelBytes);
  return 0;
}

int RctDecode(const uint8_t *data, size_t size, PicImage *out, char *baseName, const PicRowSink *sink) {
  memset(out, 0, sizeof *out);
  baseName[0] = 0;
  int form = RctFormOf(data, size);
  if (form == RCT_FORM_NONE || form == RCT_FORM_RC8) return RCT_FAILED;
  ByteCursor c = MakeCursor(data, size);
  CursorSeek(c, 8);
  uint32_t width = ReadU32(c), height = ReadU32(c), dataSize = ReadU32(c);
  if (form == RCT_FORM_DIFF || form == RCT_FORM_SCRAMBLED_DIFF) {
    uint16_t length = ReadU16(c);
    const uint8_t *name = CursorTake(c, length);
    if (!name || length > RCT_NAME_MAX) return RCT_FAILED;
    char raw[RCT_NAME_MAX + 1];
    memcpy(raw, name, length);
    raw[length] = 0;
    // The name comes from outside: only its file-name part is looked up.
    SjisCopy(baseName, RCT_NAME_MAX, SjisFileNamePart(raw));
  }
  if (c.failed || !PicSizeAllowed(width, height)) {
    baseName[0] = 0;
    return RCT_FAILED;
  }
  if (form == RCT_FORM_SCRAMBLED || form == RCT_FORM_SCRAMBLED_DIFF) {
    // Scrambled data cannot be restored here: a blank picture of the right size.
    if (!CursorHas(c, dataSize) || PicImageAllocIn(out, int32_t(width), int32_t(height), 0, sink) != 0) {
      baseName[0] = 0;
      return RCT_FAILED;
    }
    return RCT_UNDECODED;
  }
  if (DecodeBody(c, width, height, dataSize, kRctScheme, out, sink) != 0) {
    baseName[0] = 0;
    return RCT_FAILED;
  }
  return RCT_DECODED;
}

int Rc8Decode(const uint8_t *data, size_t size, PicImage *out, const PicRowSink *sink) {
  memset(out, 0, sizeof *out);
  if (RctFormOf(data, size) != RCT_FORM_RC8) return RCT_FAILED;
  ByteCursor c = MakeCursor(data, size);
  CursorSeek(c, 8);
  uint32_t width = ReadU32(c), height = ReadU32(c), dataSize = ReadU32(c);
  const uint8_t *palette = CursorTake(c, 768);
  if (!palette || !PicSizeAllowed(width, height)) return RCT_FAILED;
  if (DecodeBody(c, width, height, dataSize, kRc8Scheme, out, sink) != 0) return RCT_FAILED;
  for (int i = 0; i < 256; ++i) {
    memcpy(out->palette + 4 * i, palette + 3 * i, 3);
    out->palette[4 * i + 3] = 0;
  }
  return RCT_DECODED;
}

int IsMaskName(const char *name) {
  // Position 0 never counts: removing the "_" must leave a name.
  for (size_t i = 0; name[i]; i += SjisCharLen(name + i))
    if (i > 0 && name[i] == '_' && (name[i + 1] == '.' || name[i + 1] == 0)) return 1;
  return 0;
}

int MaskBaseName(const char *bareName, char *base, size_t size) {
  size_t last = 0, i = 0;
  for (; bareName[i]; i += SjisCharLen(bareName + i)) last = i;
  if (i < 2 || last != i - 1 || bareName[last] != '_' || last >= size) return 0;
  memcpy(base, bareName, last);
  base[last] = 0;
  return 1;
}
