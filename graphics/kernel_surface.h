// A plain view of a drawing surface for the rectangle kernels (pixels, size, stride,
// depth, palette), the bounds test every rectangle operation makes once per call,
// and the row walk that keeps copies within one surface safe from overlap.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "graphics/page.h"

struct Surface {
  uint8_t *bits;
  int32_t width, height, stride;
  int32_t depth;            // 8 or 24
  const uint8_t *palette;   // 8-bit: 256 entries of blue, green, red, 0
};

inline Surface PageSurface(const PageRecord *page) {
  return {page->bits, page->width, page->height, page->stride, page->paletted ? 8 : 24, page->palette};
}

inline uint8_t *SurfaceRow(const Surface &s, int32_t x, int32_t y) {
  return s.bits + static_cast<ptrdiff_t>(y) * s.stride + static_cast<ptrdiff_t>(x) * (s.depth / 8);
}

// A non-empty rectangle lying wholly inside the surface.
inline int RectInside(const Surface &s, const Rect &r) {
  return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && int64_t(r.x) + r.w <= s.width && int64_t(r.y) + r.h <= s.height;
}

inline int RectPairInside(const Surface &src, const Rect &s, const Surface &dst, const Rect &d) {
  return s.w == d.w && s.h == d.h && RectInside(src, s) && RectInside(dst, d);
}

// Calls fn(destination row, source row, row index) for every row pair of two equal-size
// rectangles. On one surface the rows run from the top when the destination starts
// above the source and from the bottom otherwise, so no source row is overwritten
// before it is read. Rows of the same line that overlap are handed over through a
// copy of the source row unless the caller's row function is itself overlap-safe
// (a memmove). -1 when that copy cannot be allocated, else 0.
template <class RowFn>
int WalkRowPairs(const Surface &src, const Rect &s, const Surface &dst, const Rect &d, int overlapSafe, RowFn fn) {
  const size_t srcBytes = static_cast<size_t>(s.w) * (src.depth / 8);
  const int same = src.bits == dst.bits;
  if (same && s.y == d.y) {
    const int64_t bpp = src.depth / 8;
    const int64_t a0 = int64_t(s.x) * bpp, b0 = int64_t(d.x) * bpp, len = int64_t(s.w) * bpp;
    const int overlap = a0 < b0 + len && b0 < a0 + len;
    if (overlap && !overlapSafe) {
      uint8_t *copy = static_cast<uint8_t *>(malloc(srcBytes));
      if (!copy) return -1;
      for (int32_t i = 0; i < s.h; ++i) {
        memcpy(copy, SurfaceRow(src, s.x, s.y + i), srcBytes);
        fn(SurfaceRow(dst, d.x, d.y + i), copy, i);
      }
      free(copy);
      return 0;
    }
  }
  if (!same || d.y < s.y) {
    for (int32_t i = 0; i < s.h; ++i) fn(SurfaceRow(dst, d.x, d.y + i), SurfaceRow(src, s.x, s.y + i), i);
  } else {
    for (int32_t i = s.h - 1; i >= 0; --i) fn(SurfaceRow(dst, d.x, d.y + i), SurfaceRow(src, s.x, s.y + i), i);
  }
  return 0;
}
