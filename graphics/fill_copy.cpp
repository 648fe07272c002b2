// Fills, tints and copies between pages, built on the row kernels. Every entry checks
// its rectangles against its pages once, so a caller's slip cannot write outside one.
#include "graphics/fill_copy.h"

#include <stdlib.h>
#include <string.h>

#include "graphics/invalidate.h"
#include "graphics/kernel_rows.h"
#include "graphics/kernel_surface.h"

// Draws fills, tints and copies directly into page memory. A one-page operation clips the caller's
// rectangle in place, changes the pixels row by row, often through a 256-entry byte table built
// beforehand, and then marks the clipped area dirty. A two-page operation checks both rectangles
// with RectPairInside and passes WalkRowPairs a small function that handles one row. Clipping or
// checking has to come first, because the row loops do no bounds tests of their own.
static int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Splits a colour into the byte order of 24-bit pixels, highest of the three bytes first: 0x112233
// gives {0x11, 0x22, 0x33}. Bits 24 to 31 are ignored.
static void ColourBytes(int32_t colour, uint8_t bgr[3]) {
  bgr[0] = static_cast<uint8_t>((colour >> 16) & 255);
  bgr[1] = static_cast<uint8_t>((colour >> 8) & 255);
  bgr[2] = static_cast<uint8_t>(colour & 255);
}

// Clips and reports; 1 when nothing is left.
static int32_t ClipForFill(PageRecord *page, Rect *rect) { return ClipRectToPage(page, rect); }

static void MarkDirty(PageRecord *page, const Rect &r) { InvalidatePageRect(page, r.x, r.y, r.w, r.h); }

int32_t FillPageRect(PageRecord *page, Rect *rect, int32_t colour) {
  // Clipping rewrites *rect, so everything below, and the caller afterwards, sees the clipped
  // rectangle. When nothing is left, the page is neither drawn on nor marked dirty.
  if (ClipForFill(page, rect)) return 1;
  Surface s = PageSurface(page);
  const Rect &r = *rect;
  if (page->paletted) {
    for (int32_t y = 0; y < r.h; ++y) memset(SurfaceRow(s, r.x, r.y + y), colour & 255, static_cast<size_t>(r.w));
  } else {
    uint8_t bgr[3];
    ColourBytes(colour, bgr);
    // Only the first row is built pixel by pixel; the others are block copies of it, so their loop
    // starts at 1. This relies on clipping having left at least one row.
    uint8_t *first = SurfaceRow(s, r.x, r.y);
    for (int32_t x = 0; x < r.w; ++x) memcpy(first + 3 * x, bgr, 3);
    for (int32_t y = 1; y < r.h; ++y) memcpy(SurfaceRow(s, r.x, r.y + y), first, static_cast<size_t>(r.w) * 3);
  }
  MarkDirty(page, r);
  return 0;
}

// Applies a per-channel byte table to every pixel of a clipped rectangle.
static void MapRect24(PageRecord *page, const Rect &r, const uint8_t table[3][256]) {
  Surface s = PageSurface(page);
  for (int32_t y = 0; y < r.h; ++y) {
    uint8_t *p = SurfaceRow(s, r.x, r.y + y);
    for (int32_t x = 0; x < r.w; ++x, p += 3) {
      p[0] = table[0][p[0]];
      p[1] = table[1][p[1]];
      p[2] = table[2][p[2]];
    }
  }
}

// The 8-bit counterpart of MapRect24: one byte is one pixel, so a single table serves, and it maps
// palette indices, not colours.
static void MapRect8(PageRecord *page, const Rect &r, const uint8_t table[256]) {
  Surface s = PageSurface(page);
  for (int32_t y = 0; y < r.h; ++y) {
    uint8_t *p = SurfaceRow(s, r.x, r.y + y);
    for (int32_t x = 0; x < r.w; ++x) p[x] = table[p[x]];
  }
}

int32_t BlendFillPageRect(PageRecord *page, Rect *rect, int32_t colour, int32_t k) {
  if (ClipForFill(page, rect)) return 1;
  // The weights k and 257 - k add up to 257, and the clamp keeps both positive, so the largest sum
  // is 255 * 257 = 65535, which shifts down to 255 and fits a byte. k = 256 leaves d unchanged and
  // k = 1 gives exactly col; d = 100, col = 200, k = 128 gives 38600 >> 8 = 150.
  k = ClampInt(k, 1, 256);
  uint8_t bgr[3];
  ColourBytes(colour, bgr);
  uint8_t table[3][256];
  for (int c = 0; c < 3; ++c) {
    // On an 8-bit page all three tables come out the same, and only table[0] is used.
    int col = page->paletted ? (colour & 255) : bgr[c];
    for (int d = 0; d < 256; ++d) table[c][d] = static_cast<uint8_t>((d * k + col * (257 - k)) >> 8);
  }
  if (page->paletted) MapRect8(page, *rect, table[0]);
  else MapRect24(page, *rect, table);
  MarkDirty(page, *rect);
  return 0;
}

// A 24-bit tint: every channel byte d becomes rule(d, the colour's channel).
static int32_t TintPageRect(PageRecord *page, Rect *rect, int32_t colour, int (*rule)(int d, int col)) {
  // Depth is tested before clipping, so a refused page leaves the caller's rectangle as it was.
  if (page->paletted) return -1;
  if (ClipForFill(page, rect)) return 1;
  uint8_t bgr[3];
  ColourBytes(colour, bgr);
  uint8_t table[3][256];
  // The rule runs 768 times whatever the size of the rectangle; the pixels then need only table
  // lookups.
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 256; ++d) table[c][d] = static_cast<uint8_t>(rule(d, bgr[c]));
  MapRect24(page, *rect, table);
  MarkDirty(page, *rect);
  return 0;
}

int32_t MulFillPageRect(PageRecord *page, Rect *rect, int32_t colour) {
  // Adding 1 to col makes 255 neutral: d * 256 >> 8 is d. A channel of 0 gives 0, and d = 200 with
  // col = 127 gives 100.
  return TintPageRect(page, rect, colour, [](int d, int col) { return (d * (col + 1)) >> 8; });
}

int32_t OverlayFillPageRect(PageRecord *page, Rect *rect, int32_t colour) {
  // The page's own byte picks the branch: dark values are multiplied, light ones screened. With
  // col = 128, d = 64 gives 16384 / 255 = 64, and d = 200 gives 2 * (328 - 100) - 255 = 201. Both
  // branches stay within 0..255, so the cast to a byte loses nothing.
  return TintPageRect(page, rect, colour,
                      [](int d, int col) { return d < 128 ? (2 * d * col) / 255 : 2 * (d + col - (d * col) / 255) - 255; });
}

int32_t ReversePageRect(PageRecord *page, Rect *rect) {
  if (page->paletted) return -1;
  if (ClipForFill(page, rect)) return 1;
  Surface s = PageSurface(page);
  const Rect &r = *rect;
  for (int32_t y = 0; y < r.h; ++y) {
    uint8_t *p = SurfaceRow(s, r.x, r.y + y);
    // All three channels get the same treatment, so a row is handled as one run of w * 3 bytes.
    // Applying it twice restores the page.
    for (int32_t i = 0; i < r.w * 3; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
  }
  MarkDirty(page, r);
  return 0;
}

// One pixel (blue, green, red) recoloured in place.
static inline void SepiaPixel(uint8_t *p, const uint8_t dark[3], const uint8_t light[3], int32_t hasLevel, int32_t level) {
  // Brightness is taken before the loop because the loop overwrites p. Green counts four times and
  // red twice as much as blue; the added 1 makes black give l = 1, for which e is exactly the dark
  // colour.
  const int l = p[0] + 4 * p[1] + 2 * p[2] + 1;
  for (int c = 0; c < 3; ++c) {
    int e = ((2049 - l) * dark[c] + l * light[c]) / 2048;
    // The weights add up to 257, as in BlendFillPageRect: level 255 keeps the old byte and level 0
    // gives e.
    p[c] = static_cast<uint8_t>(hasLevel ? (p[c] * (level + 1) + e * (256 - level)) / 256 : e);
  }
}

int32_t SepiaPageRect(PageRecord *page, Rect *rect, int32_t dark, int32_t light, int32_t hasLevel, int32_t level) {
  if (ClipForFill(page, rect)) return 1;
  uint8_t d[3], l[3];
  ColourBytes(dark, d);
  ColourBytes(light, l);
  // Beyond 0..255 one of SepiaPixel's mixing weights would turn negative and the result could
  // leave the byte range.
  level = ClampInt(level, 0, 255);
  if (page->paletted) {
    // Palette entries are 4 bytes apart; SepiaPixel changes the first three and leaves the fourth
    // alone.
    for (int i = 0; i < 256; ++i) SepiaPixel(page->palette + 4 * i, d, l, hasLevel, level);
  } else {
    Surface s = PageSurface(page);
    for (int32_t y = 0; y < rect->h; ++y) {
      uint8_t *p = SurfaceRow(s, rect->x, rect->y + y);
      for (int32_t x = 0; x < rect->w; ++x, p += 3) SepiaPixel(p, d, l, hasLevel, level);
    }
  }
  MarkDirty(page, *rect);
  return 0;
}

int32_t PageCopyRect24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect) {
  Surface s = PageSurface(src), d = PageSurface(dst);
  if (src->paletted || dst->paletted || !RectPairInside(s, *srect, d, *drect)) return -1;
  const size_t n = static_cast<size_t>(srect->w) * 3;
  // memmove, not memcpy, because source and destination may be the same page and the two halves of
  // a row pair may then overlap.
  return WalkRowPairs(s, *srect, d, *drect, 1, [n](uint8_t *o, const uint8_t *i, int32_t) { memmove(o, i, n); });
}

int32_t PageCopyRect(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect) {
  Surface s = PageSurface(src), d = PageSurface(dst);
  if (!RectPairInside(s, *srect, d, *drect)) return -1;
  // PageCopyRect24 tests the depths again, so a 24-bit source with an 8-bit destination is refused
  // there with -1.
  if (!src->paletted) return PageCopyRect24(src, srect, dst, drect);
  const size_t w = static_cast<size_t>(srect->w);
  if (dst->paletted)
    return WalkRowPairs(s, *srect, d, *drect, 1, [w](uint8_t *o, const uint8_t *i, int32_t) { memmove(o, i, w); });
  // The indices are looked up in the source page's palette, since the destination has 24-bit
  // pixels.
  const uint8_t *pal = src->palette;
  return WalkRowPairs(s, *srect, d, *drect, 1, [w, pal](uint8_t *o, const uint8_t *i, int32_t) { PaletteRow24(o, i, pal, w); });
}

int32_t PageSwapRect(PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect) {
  Surface s = PageSurface(src), d = PageSurface(dst);
  if (src->paletted != dst->paletted || !RectPairInside(s, *srect, d, *drect)) return -1;
  // Equal depths let one byte count serve both pages: 10 pixels at depth 24 make 30 bytes.
  const size_t n = static_cast<size_t>(srect->w) * (s.depth / 8);
  // One row's worth of memory is reused for every row. It is obtained before the walk, so a failed
  // allocation leaves both pages untouched.
  uint8_t *temp = static_cast<uint8_t *>(malloc(n));
  if (!temp) return -1;
  // The destination row is saved first, then overwritten from the source, and the saved bytes go
  // back into the source row. The const_cast is legitimate because this function takes src as a
  // writable page.
  WalkRowPairs(s, *srect, d, *drect, 1, [n, temp](uint8_t *o, const uint8_t *i, int32_t) {
    memcpy(temp, o, n);
    memmove(o, i, n);
    memmove(const_cast<uint8_t *>(i), temp, n);
  });
  free(temp);
  return 0;
}

int32_t PageSwapRect24(PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect) {
  if (src->paletted || dst->paletted) return -1;
  return PageSwapRect(src, srect, dst, drect);
}

int32_t PageBlendRect(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level) {
  Surface s = PageSurface(src), d = PageSurface(dst);
  if (!RectPairInside(s, *srect, d, *drect)) return -1;
  const size_t w = static_cast<size_t>(srect->w);
  // The pair of depths picks the row kernel. Each kernel gets the destination row both as output
  // and as first input, so the fade happens in place.
  if (!src->paletted && !dst->paletted)
    return WalkRowPairs(s, *srect, d, *drect, 0, [w, level](uint8_t *o, const uint8_t *i, int32_t) { BlendRow24(o, o, i, w, level); });
  if (src->paletted && dst->paletted)
    return WalkRowPairs(s, *srect, d, *drect, 0, [w, level](uint8_t *o, const uint8_t *i, int32_t) { BlendRow8(o, o, i, w, level); });
  if (src->paletted) {
    const uint8_t *pal = src->palette;
    return WalkRowPairs(s, *srect, d, *drect, 0,
                        [w, level, pal](uint8_t *o, const uint8_t *i, int32_t) { BlendRowPal(o, o, i, pal, w, level); });
  }
  // Only a 24-bit source with an 8-bit destination gets here.
  return -1;
}

// Shared body of the two mask operations: both pages must be 8-bit, and reverse chooses RevMulRow8
// over MulRow8.
static int32_t ByteRule8(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int reverse) {
  Surface s = PageSurface(src), d = PageSurface(dst);
  if (!src->paletted || !dst->paletted || !RectPairInside(s, *srect, d, *drect)) return -1;
  const size_t w = static_cast<size_t>(srect->w);
  if (reverse) return WalkRowPairs(s, *srect, d, *drect, 0, [w](uint8_t *o, const uint8_t *i, int32_t) { RevMulRow8(o, i, w); });
  return WalkRowPairs(s, *srect, d, *drect, 0, [w](uint8_t *o, const uint8_t *i, int32_t) { MulRow8(o, i, w); });
}

int32_t MulCopyMask8(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect) {
  return ByteRule8(src, srect, dst, drect, 0);
}

int32_t RevMulCopyMask8(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect) {
  return ByteRule8(src, srect, dst, drect, 1);
}

int32_t PageMapByTable(const PageRecord *src, PageRecord *dst, const uint8_t *table) {
  if (!src->paletted || !dst->paletted) return -1;
  Surface s = PageSurface(src), d = PageSurface(dst);
  // There are no rectangles to check here; taking the smaller width and height keeps both pages in
  // bounds.
  const int32_t w = src->width < dst->width ? src->width : dst->width;
  const int32_t h = src->height < dst->height ? src->height : dst->height;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t *i = SurfaceRow(s, 0, y);
    uint8_t *o = SurfaceRow(d, 0, y);
    // Any byte value can be an index, so the table needs 256 entries. src and dst may be the same
    // page, since each byte is read before its own place is written.
    for (int32_t x = 0; x < w; ++x) o[x] = table[i[x]];
  }
  return 0;
}

PageRecord *MakeMappedPage(const PageRecord *src, const uint8_t *table) {
  // The new page has the source's size, so the common area is the whole page. A null page is
  // passed on to the caller.
  PageRecord *page = CreatePage8Clear(src->width, src->height, 0);
  if (page) PageMapByTable(src, page, table);
  return page;
}
