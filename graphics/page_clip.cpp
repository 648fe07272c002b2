// The two clipping rules of every pixel operation, in 64-bit arithmetic so that
// script coordinates near the int32 limits clip instead of wrapping around.
#include "graphics/page.h"

// Trims rectangles to page bounds before pixels are touched: one function takes a single
// rectangle, the other a source and destination pair that must keep one common size. Both work on
// 64-bit copies and write the caller's rectangles once, at the end, either as the clipped area or
// as this empty one.
static const Rect kEmptyRect = {0, 0, 0, 0};

int32_t ClipRectToPage(const PageRecord *page, Rect *rect) {
  int64_t x = rect->x, y = rect->y, w = rect->w, h = rect->h;
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  // A rectangle that starts past the right edge gets a negative w here, which the test below turns
  // into the empty result.
  if (x + w > page->width) w = page->width - x;
  if (y + h > page->height) h = page->height - y;
  if (w > 0 && h > 0) {
    *rect = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h)};
    return 0;
  }
  *rect = kEmptyRect;
  return 1;
}

int32_t ClipBlitRects(const PageRecord *source, Rect *sourceRect, const PageRecord *dest, Rect *destRect) {
  int64_t sx = sourceRect->x, sy = sourceRect->y, sw = sourceRect->w, sh = sourceRect->h;
  int64_t dx = destRect->x, dy = destRect->y;
  if (sx < 0) { dx -= sx; sw += sx; sx = 0; }
  if (sy < 0) { dy -= sy; sh += sy; sy = 0; }
  if (sx + sw > source->width) sw = source->width - sx;
  if (sy + sh > source->height) sh = source->height - sy;
  // This cut moves sx and shrinks sw equally, so the right end already fitted to the source stays
  // put: sx 0, sw 20, dx -3 become 3, 17, 0.
  if (dx < 0) { sx -= dx; sw += dx; dx = 0; }
  if (dy < 0) { sy -= dy; sh += dy; dy = 0; }
  if (dx + sw > dest->width) sw = dest->width - dx;
  if (dy + sh > dest->height) sh = dest->height - dy;
  if (sw > 0 && sh > 0) {
    *sourceRect = {static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(sw), static_cast<int32_t>(sh)};
    *destRect = {static_cast<int32_t>(dx), static_cast<int32_t>(dy), static_cast<int32_t>(sw), static_cast<int32_t>(sh)};
    return 0;
  }
  *sourceRect = kEmptyRect;
  *destRect = kEmptyRect;
  return 1;
}
