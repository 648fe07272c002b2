// Fuzz harness: the transforming copies and the scaler over script-given geometry.
// The input chooses two small pages (sizes, depths, alpha pages, pixels) and then a
// sequence of operations, each with raw rectangles, angle, zooms, block size and
// outline table, as a script could pass them; the pages must never be written or read
// outside, whatever the numbers.
#include <stdint.h>
#include <string.h>

#include "core/util/byte_cursor.h"
#include "graphics/hq_scaler.h"
#include "graphics/page.h"
#include "graphics/transform_copy.h"

static Rect ReadRect(ByteCursor &c) {
  Rect r;
  r.x = ReadI32(c), r.y = ReadI32(c), r.w = ReadI32(c), r.h = ReadI32(c);
  return r;
}

static float ReadF32(ByteCursor &c) {
  const uint32_t bits = ReadU32(c);
  float f;
  memcpy(&f, &bits, 4);
  return f;
}

static PageRecord *MakePage(ByteCursor &c, int paletted, int withAlpha) {
  const int w = ReadU8(c) % 48 + 1, h = ReadU8(c) % 48 + 1;
  PageRecord *p = CreatePageDib(w, h, paletted, 0);
  const uint8_t seed = ReadU8(c);
  for (int32_t i = 0; i < p->stride * p->height; ++i) p->bits[i] = uint8_t(seed + i * 7);
  if (withAlpha) {
    PageRecord *a = CreatePage8Clear(w, h, 0);
    for (int32_t i = 0; i < a->stride * a->height; ++i) a->bits[i] = uint8_t(seed * i);
    SetPageAlpha(p, a, 1);
  }
  return p;
}

static void Release(PageRecord *p) {
  PageRecord *a = p->ownsAlpha ? p->alphaPage : nullptr;
  ReleasePage(p, 1);
  ReleasePage(a, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ByteCursor c = MakeCursor(data, size);
  const uint8_t flags = ReadU8(c);
  PageRecord *src = MakePage(c, flags & 1, flags & 4);
  PageRecord *dst = MakePage(c, (flags >> 1) & 1, flags & 8);
  PageRecord *code = CreatePage8Clear(src->width, src->height, 0);
  for (int32_t i = 0; i < code->stride * code->height; ++i) code->bits[i] = uint8_t(i * 31 + flags);
  uint32_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = uint32_t(i) * 0x01010101u ^ (uint32_t(flags) << 24);
  for (int step = 0; step < 8 && CursorLeft(c) > 0; ++step) {
    const uint8_t op = ReadU8(c);
    Rect s = ReadRect(c), d = ReadRect(c);
    const float angle = ReadF32(c), zx = ReadF32(c), zy = ReadF32(c);
    const int32_t block = ReadI32(c);
    switch (op % 5) {
      case 0: PageModifyCopy(src, &s, dst, &d, angle, zx, zy); break;
      case 1: PageStretchCopy(src, &s, dst, &d); break;
      case 2: HQGrpModifyCopy(src, &s, dst, &d, zx, zy); break;
      case 3: {
        Rect drawn;
        PageMosaic(src, s.x, s.y, s.w, s.h, dst, d.x, d.y, block, &drawn);
        break;
      }
      default:
        if (!ClipBlitRects(src, &s, dst, &d)) PageOutlineCopyAlpha(src, dst, code, &s, &d, table);
    }
  }
  ReleasePage(code, 1);
  Release(src);
  Release(dst);
  return 0;
}
