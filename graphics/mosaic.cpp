// The mosaic: a grid of square cells centred on the rectangle, each filled with the
// mean of three source pixels drawn at random from its block by the engine's one
// random generator, so a seeded run repeats its picture.
#include <string.h>

#include "core/util/random.h"
#include "graphics/kernel_surface.h"
#include "graphics/transform_copy.h"

int32_t PageMosaic(const PageRecord *src, int32_t sx, int32_t sy, int32_t w, int32_t h, PageRecord *dst, int32_t dx,
                   int32_t dy, int32_t block, Rect *drawn) {
  if (!src || !dst || src->paletted || dst->paletted) return -1;
  Rect s = {sx, sy, w, h}, d = {dx, dy, w, h};
  if (ClipBlitRects(src, &s, dst, &d)) return 1;
  const int64_t b = block < 1 ? 1 : block;
  const int64_t X = d.x, Y = d.y, W = d.w, H = d.h;
  const Surface so = PageSurface(src), de = PageSurface(dst);
  for (int64_t gy = Y + (H % b) / 2 - b; gy < Y + H; gy += b) {
    const int64_t cy = gy < Y ? Y : gy, ch = (gy + b > Y + H ? Y + H : gy + b) - cy;
    if (ch <= 0) continue;
    for (int64_t gx = X + (W % b) / 2 - b; gx < X + W; gx += b) {
      const int64_t cx = gx < X ? X : gx, cw = (gx + b > X + W ? X + W : gx + b) - cx;
      if (cw <= 0) continue;
      const int32_t bx = int32_t(s.x + cx - X), by = int32_t(s.y + cy - Y);
      int sum[3] = {0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        const int32_t r = RandMod(int(ch)), c = RandMod(int(cw));
        const uint8_t *p = SurfaceRow(so, bx + c, by + r);
        for (int ch3 = 0; ch3 < 3; ++ch3) sum[ch3] += p[ch3];
      }
      const uint8_t colour[3] = {uint8_t(sum[0] / 3), uint8_t(sum[1] / 3), uint8_t(sum[2] / 3)};
      uint8_t *first = SurfaceRow(de, int32_t(cx), int32_t(cy));
      for (int64_t x = 0; x < cw; ++x) memcpy(first + 3 * x, colour, 3);
      for (int64_t y = 1; y < ch; ++y) memcpy(SurfaceRow(de, int32_t(cx), int32_t(cy + y)), first, size_t(cw) * 3);
    }
  }
  *drawn = d;
  return 0;
}
