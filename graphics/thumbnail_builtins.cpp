// The save thumbnails: sampling a page down into the snapshot's thumbnail or into
// another page, and drawing the thumbnail of the snapshot or of a slot's file.
// Thumbnails are 24-bit only; every size is bounded before anything is allocated and
// every rectangle is clipped to its page, so no hostile argument reads or writes
// outside a page.
#include <stdlib.h>
#include <string.h>

#include "core/interp/builtin_table.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "core/save/save_file.h"
#include "graphics/invalidate.h"
#include "graphics/page.h"
#include "graphics/page_builtin_tables.h"
#include "graphics/presentation_seam.h"

namespace {

// The part (in output pixels) of an outWidth x outHeight sampling of the rectangle
// from of the source, written as packed BGR rows of outStride bytes.
void SampleThumbnail(const PageRecord *source, const Rect &from, int32_t outWidth, int32_t outHeight,
                     const Rect &part, uint8_t *out, int32_t outStride) {
  // Each output pixel averages four pixels spread over its cell of the source.
  const int64_t cw = from.w / outWidth, ch = from.h / outHeight;
  const int64_t cols[4] = {cw / 5, 4 * cw / 5, 2 * cw / 5, 3 * cw / 5};
  const int64_t rows[4] = {ch / 5, 2 * ch / 5, 3 * ch / 5, 4 * ch / 5};
  for (int32_t y = 0; y < part.h; ++y) {
    const int64_t top = from.y + (part.y + y) * ch;
    uint8_t *o = out + size_t(y) * size_t(outStride);
    for (int32_t x = 0; x < part.w; ++x, o += 3) {
      const int64_t left = from.x + (part.x + x) * cw;
      unsigned sum[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const uint8_t *p = source->bits + (top + rows[k]) * source->stride + (left + cols[k]) * 3;
        sum[0] += p[0];
        sum[1] += p[1];
        sum[2] += p[2];
      }
      o[0] = uint8_t(sum[0] >> 2);
      o[1] = uint8_t(sum[1] >> 2);
      o[2] = uint8_t(sum[2] >> 2);
    }
  }
}

const char kOnly24[] = "24Bitのみのサポートです";

int Done(int32_t result) {
  PushInt(result);
  return 0;
}

int Refuse(const char *builtin, const char *text, int32_t result) {
  ScriptError("%s: %s", builtin, text);
  return Done(result);
}

// width, height [, page]: the whole page, the front buffer by default, sampled into
// the snapshot's thumbnail; a 0 side leaves the snapshot without one.
int CaptureThumbnail(const BuiltinCall &c) {
  const char *name = "capture_thumbnail";
  const int32_t w = ArgInt(c, 0), h = ArgInt(c, 1);
  PageRecord *page = c.n >= 3 ? PageFromHandle(ArgInt(c, 2)) : GetFrontBuffer();
  if (w < 0 || h < 0 || w > SAVE_THUMB_LIMIT || h > SAVE_THUMB_LIMIT)
    return Refuse(name, "サムネイルの大きさが不正です", 0);
  if (w == 0 || h == 0) {
    SetSnapshotThumbnail(nullptr, 0, 0);
    return Done(0);
  }
  if (!page) return Refuse(name, "作成元ページが存在しません", 0);
  // An 8-bit page has a byte a pixel: reading it as three would run past its rows.
  if (page->paletted) return Refuse(name, kOnly24, 0);
  uint8_t *pixels = static_cast<uint8_t *>(malloc(size_t(w) * size_t(h) * 3));
  if (!pixels) return Done(0);
  SampleThumbnail(page, Rect{0, 0, page->width, page->height}, w, h, Rect{0, 0, w, h}, pixels, w * 3);
  SetSnapshotThumbnail(pixels, w, h);
  free(pixels);
  return Done(0);
}

// Copies w x h packed BGR rows into the page at (x, y), clipped to the page, and marks
// the covered part dirty. 0 drawn, -1 when nothing of it lands on the page.
int32_t DrawThumbnail(const uint8_t *pixels, int32_t w, int32_t h, PageRecord *page, int32_t x, int32_t y) {
  Rect to = {x, y, w, h};
  if (ClipRectToPage(page, &to)) return -1;
  const int32_t fromX = to.x - x, fromY = to.y - y;
  for (int32_t row = 0; row < to.h; ++row)
    memcpy(page->bits + size_t(to.y + row) * size_t(page->stride) + size_t(to.x) * 3,
           pixels + (size_t(fromY + row) * size_t(w) + size_t(fromX)) * 3, size_t(to.w) * 3);
  InvalidatePageRect(page, to.x, to.y, to.w, to.h);
  return 0;
}

// The target page of a thumbnail drawing, or null after the report.
PageRecord *TargetPage(const char *name, int32_t handle) {
  PageRecord *page = PageFromHandle(handle);
  if (!page) ScriptError("%s: 転送先ページが存在しません", name);
  else if (page->paletted) ScriptError("%s: %s", name, kOnly24);
  else return page;
  return nullptr;
}

// slot, page, x, y
int CopyThumbnail(const BuiltinCall &c) {
  PageRecord *page = TargetPage("copy_thumbnail", ArgInt(c, 1));
  if (!page) return Done(-1);
  int32_t w = 0, h = 0;
  uint8_t *pixels = ReadSaveThumbnail(ArgInt(c, 0), &w, &h);
  const int32_t r = pixels ? DrawThumbnail(pixels, w, h, page, ArgInt(c, 2), ArgInt(c, 3)) : -1;
  free(pixels);
  return Done(r);
}

// page, x, y
int CopyCurrentThumbnail(const BuiltinCall &c) {
  PageRecord *page = TargetPage("copy_current_thumbnail", ArgInt(c, 0));
  if (!page) return Done(-1);
  int32_t w = 0, h = 0;
  const uint8_t *pixels = SnapshotThumbnail(&w, &h);
  return Done(pixels ? DrawThumbnail(pixels, w, h, page, ArgInt(c, 1), ArgInt(c, 2)) : -1);
}

// source, sx, sy, sw, sh, destination, dx, dy, dw, dh: the source rectangle, clipped
// to its page, sampled down into the dw x dh rectangle at (dx, dy); only the part that
// lands on the destination is computed, first into a buffer (source and destination
// may be one page), and the destination's alpha page is made opaque there.
int MakeThumbnail(const BuiltinCall &c) {
  const char *name = "make_thumbnail";
  PageRecord *source = PageFromHandle(ArgInt(c, 0));
  PageRecord *dest = PageFromHandle(ArgInt(c, 5));
  if (!source || !dest) return Refuse(name, "作成元ページが存在しません", 0);
  if (source->paletted || dest->paletted) return Refuse(name, kOnly24, 0);
  Rect from = {ArgInt(c, 1), ArgInt(c, 2), ArgInt(c, 3), ArgInt(c, 4)};
  const int32_t dx = ArgInt(c, 6), dy = ArgInt(c, 7), dw = ArgInt(c, 8), dh = ArgInt(c, 9);
  if (from.w < 1 || from.h < 1 || dw < 1 || dh < 1) return Refuse(name, "大きさが０以下です", 0);
  Rect to = {dx, dy, dw, dh};
  if (ClipRectToPage(source, &from) || ClipRectToPage(dest, &to)) return Done(0);
  const Rect part = {to.x - dx, to.y - dy, to.w, to.h};
  const size_t rowBytes = size_t(to.w) * 3;
  uint8_t *buffer = static_cast<uint8_t *>(malloc(rowBytes * size_t(to.h)));
  if (!buffer) return Done(0);
  SampleThumbnail(source, from, dw, dh, part, buffer, int32_t(rowBytes));
  for (int32_t row = 0; row < to.h; ++row)
    memcpy(dest->bits + size_t(to.y + row) * size_t(dest->stride) + size_t(to.x) * 3, buffer + size_t(row) * rowBytes,
           rowBytes);
  free(buffer);
  if (PageRecord *alpha = UsableAlphaPage(dest))
    for (int32_t row = 0; row < to.h; ++row)
      memset(alpha->bits + size_t(to.y + row) * size_t(alpha->stride) + size_t(to.x), 0, size_t(to.w));
  InvalidatePageRect(dest, to.x, to.y, to.w, to.h);
  return Done(0);
}

const BuiltinEntry kThumbnailBuiltins[] = {
    BUILTIN("capture_thumbnail", "ii[i]", CaptureThumbnail),
    BUILTIN("copy_thumbnail", "iiii", CopyThumbnail),
    BUILTIN("copy_current_thumbnail", "iii", CopyCurrentThumbnail),
    BUILTIN("make_thumbnail", "iiiiiiiiii", MakeThumbnail),
};

}  // namespace

void RegisterThumbnailBuiltinTable() {
  RegisterBuiltins(kThumbnailBuiltins, static_cast<int>(sizeof kThumbnailBuiltins / sizeof kThumbnailBuiltins[0]));
}
