// Glyph mask reduction, copy and bold pass over the device's 8-bit drawing page.
#include "graphics/glyph_reduce.h"

#include <string.h>

static inline int Sample(const GlyphSurface &page, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= page.width || y >= page.height) return 255;
  return page.bits[static_cast<int64_t>(y) * page.stride + x];
}

uint8_t ReduceBlock4(const GlyphSurface &page, int32_t x, int32_t y) {
  int sum = 0;
  // Blocks wholly inside the page skip the per-sample bounds test; the other branch gives the same
  // weights, with 255 for samples outside.
  if (x >= 0 && y >= 0 && x + 4 <= page.width && y + 4 <= page.height) {
    const uint8_t *p = page.bits + static_cast<int64_t>(y) * page.stride + x;
    for (int r = 0; r < 4; ++r, p += page.stride) sum += p[0] + p[1] + p[2] + p[3];
    // Adds the central 2 x 2 samples a second time, which gives them their double weight.
    p = page.bits + static_cast<int64_t>(y + 1) * page.stride + x + 1;
    sum += p[0] + p[1] + p[page.stride] + p[page.stride + 1];
  } else {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) sum += Sample(page, x + c, y + r) * ((r == 1 || r == 2) && (c == 1 || c == 2) ? 2 : 1);
  }
  // The weights total 16 + 4 = 20, so a blank block gives 5100 / 20 = 255. One black sample in a
  // corner gives 4845 / 20 = 242, in the centre 4590 / 20 = 229.
  return static_cast<uint8_t>(sum / 20);
}

void ReduceGlyph4(const GlyphSurface &page, int32_t x0, int32_t rows, int32_t cols, uint8_t *out, int32_t outStride) {
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) out[static_cast<int64_t>(r) * outStride + c] = ReduceBlock4(page, x0 + 4 * c, 4 * r);
}

void CopyGlyph1(const GlyphSurface &page, int32_t x0, int32_t rows, int32_t cols, uint8_t *out, int32_t outStride) {
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) out[static_cast<int64_t>(r) * outStride + c] = static_cast<uint8_t>(Sample(page, x0 + c, r));
}

// Works in place because each pixel reads only itself and neighbours to the right and below, which
// the scan has not yet changed. Strokes therefore grow up and left by one pixel only: a lone 0 at
// row 5, column 5 also darkens (4, 4), (4, 5) and (5, 4).
void BoldenMask(uint8_t *mask, int32_t stride, int32_t rows, int32_t cols) {
  for (int32_t r = 0; r + 1 < rows; ++r) {
    uint8_t *row = mask + static_cast<int64_t>(r) * stride;
    const uint8_t *below = row + stride;
    for (int32_t c = 0; c + 1 < cols; ++c) {
      uint8_t m = row[c];
      if (row[c + 1] < m) m = row[c + 1];
      if (below[c] < m) m = below[c];
      if (below[c + 1] < m) m = below[c + 1];
      row[c] = m;
    }
  }
}
