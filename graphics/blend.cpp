// Alpha-masked and blend-mode draws over whole rectangles, row by row through the
// row kernels, with the overlap-safe row order when source and destination share a page.
#include "graphics/blend.h"

#include "graphics/kernel_rows.h"
#include "graphics/kernel_surface.h"

// The destination's transparency multiplied by the mask: it grows as opaque as what
// was drawn onto it.
static void CombineDestAlpha(const Surface &mask, const Rect &mrect, PageRecord *dst, const Rect &drect) {
  // A destination without a usable alpha page has no transparency to update, so the colour draw
  // stands alone.
  PageRecord *alpha = UsableAlphaPage(dst);
  if (!alpha) return;
  const size_t w = static_cast<size_t>(drect.w);
  // A destination value of 128 under a mask value of 127 becomes (128 * 128) >> 8 = 64; a mask
  // value of 255 leaves it as it was.
  WalkRowPairs(mask, mrect, PageSurface(alpha), drect, 0, [w](uint8_t *o, const uint8_t *m, int32_t) { MulRow8(o, m, w); });
}

int32_t AlphaBlendThroughMask(const PageRecord *src, const Rect *srect, const PageRecord *mask, PageRecord *dst,
                              const Rect *drect, int32_t level) {
  // The null test also serves AlphaBlendByPage, which passes on whatever UsableAlphaPage gives for
  // the source.
  if (!mask || !mask->paletted || dst->paletted) return -1;
  Surface s = PageSurface(src), d = PageSurface(dst), m = PageSurface(mask);
  // The mask is addressed with the source's coordinates, so it must hold srect too; the row
  // functions below read it without another check.
  if (!RectPairInside(s, *srect, d, *drect) || !RectInside(m, *srect)) return -1;
  const size_t w = static_cast<size_t>(srect->w);
  const Rect sr = *srect;
  if (src->paletted) {
    const uint8_t *pal = src->palette;
    // Rows may be walked in either order when the pages overlap, so the mask row is found from the
    // row index handed in, not by counting calls.
    WalkRowPairs(s, sr, d, *drect, 0, [&](uint8_t *o, const uint8_t *i, int32_t row) {
      MaskBlendRowPal(o, i, pal, w, SurfaceRow(m, sr.x, sr.y + row), level);
    });
  } else {
    WalkRowPairs(s, sr, d, *drect, 0, [&](uint8_t *o, const uint8_t *i, int32_t row) {
      MaskBlendRow24(o, i, w, SurfaceRow(m, sr.x, sr.y + row), level);
    });
  }
  // This must follow the colour rows: when a page is drawn onto itself through its own alpha page,
  // the mask and the destination alpha are the same memory, and multiplying first would change the
  // mask still to be read.
  CombineDestAlpha(m, sr, dst, *drect);
  return 0;
}

int32_t AlphaBlendByPage(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level) {
  return AlphaBlendThroughMask(src, srect, UsableAlphaPage(src), dst, drect, level);
}

// The mask takes the source's place in the row walk and mrect is in mask coordinates. The mask
// must not be null here.
int32_t FillColorThroughMask(const PageRecord *mask, const Rect *mrect, PageRecord *dst, const Rect *drect, int32_t colour) {
  if (!mask->paletted || dst->paletted) return -1;
  Surface m = PageSurface(mask), d = PageSurface(dst);
  if (!RectPairInside(m, *mrect, d, *drect)) return -1;
  const size_t w = static_cast<size_t>(mrect->w);
  WalkRowPairs(m, *mrect, d, *drect, 0, [w, colour](uint8_t *o, const uint8_t *i, int32_t) { MaskFillRow24(o, i, w, colour); });
  CombineDestAlpha(m, *mrect, dst, *drect);
  return 0;
}

// Shared frame of the three blend modes: it checks depths and rectangles once, then runs the given
// row kernel on each row pair. The destination's alpha page is left as it is.
template <class RowFn>
static int32_t BlendMode24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, RowFn row) {
  if (src->paletted || dst->paletted) return -1;
  Surface s = PageSurface(src), d = PageSurface(dst);
  if (!RectPairInside(s, *srect, d, *drect)) return -1;
  // These kernels count bytes, not pixels as the masked ones do: a rectangle 10 pixels wide gives
  // n = 30.
  const size_t n = static_cast<size_t>(srect->w) * 3;
  return WalkRowPairs(s, *srect, d, *drect, 0, [n, row](uint8_t *o, const uint8_t *i, int32_t) { row(o, i, n); });
}

int32_t AddBlend24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level) {
  return BlendMode24(src, srect, dst, drect, [level](uint8_t *o, const uint8_t *i, size_t n) { AddRow(o, i, n, level); });
}

int32_t LightenBlend24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level) {
  return BlendMode24(src, srect, dst, drect, [level](uint8_t *o, const uint8_t *i, size_t n) { LightenRow(o, i, n, level); });
}

int32_t MultiplyBlend24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level) {
  return BlendMode24(src, srect, dst, drect, [level](uint8_t *o, const uint8_t *i, size_t n) { MultiplyRow(o, i, n, level); });
}
