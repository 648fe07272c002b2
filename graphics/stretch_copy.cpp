// The stretching copy: nearest source pixels chosen by error counters, as a line
// drawer steps, so that every source row and column is used evenly. Clipping either
// rectangle narrows the other in proportion; the arithmetic is 64-bit, so script
// sizes near the int32 limits neither wrap nor divide by zero.
#include <string.h>

#include "graphics/kernel_surface.h"
#include "graphics/transform_copy.h"

namespace {

struct Box {
  int64_t x, y, w, h;
};

// ClipRectToPage in 64 bits; 0 when something is left.
int ClipBox(const PageRecord *page, Box *b) {
  if (b->x < 0) { b->w += b->x; b->x = 0; }
  if (b->y < 0) { b->h += b->y; b->y = 0; }
  if (b->x + b->w > page->width) b->w = page->width - b->x;
  if (b->y + b->h > page->height) b->h = page->height - b->y;
  return b->w > 0 && b->h > 0 ? 0 : 1;
}

// The source index of each destination index along one axis, from 0: n destination
// positions over m source positions, by the counters of the stretch and shrink rules.
template <class Fn>
void WalkAxis(int64_t m, int64_t n, Fn put) {
  if (n > m) {
    int64_t a = n - 1, k = 0;
    put(0, 0);
    for (int64_t i = 1; i < n; ++i) {
      a -= m;
      if (a < 0) {
        if (k < m - 1) ++k;
        a += n;
      }
      put(i, k);
    }
  } else {
    int64_t a = m / 2, i = 0;
    for (int64_t k = 0; k < m && i < n; ++k) {
      a -= n;
      if (a < 0) {
        put(i++, k);
        a += m;
      }
    }
  }
}

}  // namespace

void PageStretchCopy(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect) {
  if (!src || !dst || (!src->paletted && dst->paletted)) return;
  const int64_t sx = srect->x, sy = srect->y, sw = srect->w, sh = srect->h;
  const int64_t dw = drect->w, dh = drect->h;
  Box S = {sx, sy, sw, sh}, D = {drect->x, drect->y, dw, dh};
  if (ClipBox(src, &S)) return;
  // A cut of the source moves and narrows the destination in proportion (sw, sh > 0 here).
  if (S.w != sw) {
    if (sx < 0) D.x -= (sx * dw) / sw;
    D.w = (S.w * dw) / sw;
  }
  if (S.h != sh) {
    if (sy < 0) D.y -= (sy * dh) / sh;
    D.h = (S.h * dh) / sh;
  }
  const Box D1 = D;
  if (ClipBox(dst, &D)) return;
  // And a cut of the destination narrows the source (D1.w, D1.h > 0 here).
  if (D.w != D1.w) {
    if (D1.x < 0) S.x -= (D1.x * S.w) / D1.w;
    S.w = (D.w * S.w) / D1.w;
  }
  if (D.h != D1.h) {
    if (D1.y < 0) S.y -= (D1.y * S.h) / D1.h;
    S.h = (D.h * S.h) / D1.h;
  }
  // The proportional cuts round; keep the source inside its page whatever they give.
  if (S.w < 1 || S.h < 1) return;
  if (S.x + S.w > src->width) S.w = src->width - S.x;
  if (S.y + S.h > src->height) S.h = src->height - S.y;
  if (S.x < 0 || S.y < 0 || S.w < 1 || S.h < 1) return;

  const Surface so = PageSurface(src), de = PageSurface(dst);
  const int sbpp = so.depth / 8, dbpp = de.depth / 8;
  const int32_t Sx = int32_t(S.x), Sy = int32_t(S.y), Dx = int32_t(D.x), Dy = int32_t(D.y);
  const size_t rowBytes = size_t(D.w) * dbpp;
  int64_t lastSource = -1, lastDest = -1;
  WalkAxis(S.h, D.h, [&](int64_t di, int64_t si) {
    uint8_t *out = SurfaceRow(de, Dx, Dy + int32_t(di));
    if (si == lastSource) {
      memcpy(out, SurfaceRow(de, Dx, Dy + int32_t(lastDest)), rowBytes);
    } else {
      const uint8_t *in = SurfaceRow(so, Sx, Sy + int32_t(si));
      if (S.w == D.w && sbpp == dbpp) {
        memmove(out, in, rowBytes);
      } else {
        WalkAxis(S.w, D.w, [&](int64_t dc, int64_t sc) {
          const uint8_t *p = in + sc * sbpp;
          if (sbpp == 3) memcpy(out + dc * 3, p, 3);
          else if (dbpp == 3) memcpy(out + dc * 3, so.palette + 4 * *p, 3);
          else out[dc] = *p;
        });
      }
    }
    lastSource = si;
    lastDest = di;
  });
}
