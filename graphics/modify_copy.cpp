// The rotating and zooming copy. An unrotated copy at zoom 1 is a centred plain copy,
// an unrotated positive zoom the bilinear scaler; every other case (a rotation, a
// mirror) samples the nearest source pixel with 16.16 fixed-point steps. Positions are
// kept in 64 bits so that no page up to the size limit wraps a coordinate; each row's
// run of inside samples is solved first, so the pixel loop tests no bounds.
#include <math.h>
#include <string.h>

#include "graphics/fill_copy.h"
#include "graphics/hq_scaler.h"
#include "graphics/kernel_surface.h"
#include "graphics/transform_copy.h"

static int32_t Clamp32(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v); }

// The destination alpha of a rectangle (clipped to the alpha page) made opaque.
static void ClearAlphaRect(PageRecord *alpha, Rect r) {
  if (!alpha || ClipRectToPage(alpha, &r)) return;
  Surface a = PageSurface(alpha);
  for (int32_t y = 0; y < r.h; ++y) memset(SurfaceRow(a, r.x, r.y + y), 0, size_t(r.w));
}

static void CentredCopy(const PageRecord *src, const Rect &srect, PageRecord *dst, const Rect &drect) {
  Rect s = srect;
  Rect d = {Clamp32(int64_t(drect.x) + (int64_t(drect.w) - srect.w + 1) / 2),
            Clamp32(int64_t(drect.y) + (int64_t(drect.h) - srect.h + 1) / 2), srect.w, srect.h};
  if (ClipBlitRects(src, &s, dst, &d)) return;
  PageCopyRect(src, &s, dst, &d);
  PageRecord *da = UsableAlphaPage(dst);
  if (!da) return;
  if (PageRecord *sa = UsableAlphaPage(src)) PageCopyRect(sa, &s, da, &d);
  else ClearAlphaRect(da, drect);
}

static void ScaledCopy(const PageRecord *src, const Rect &srect, PageRecord *dst, const Rect &drect, double zx,
                       double zy) {
  HQGrpModifyCopy(src, &srect, dst, &drect, zx, zy);
  PageRecord *da = UsableAlphaPage(dst);
  if (!da) return;
  if (PageRecord *sa = UsableAlphaPage(src)) HQGrpModifyCopy(sa, &srect, da, &drect, zx, zy);
  else ClearAlphaRect(da, drect);
}

// A step of the general path: value * 65536 / zoom truncated toward zero (bounded,
// since |zoom| > 0.002 and |value| <= 1).
static int64_t Step(double value, double zoom) { return static_cast<int64_t>(value * 65536.0 / zoom); }

// Floor and ceiling of a / b for b != 0.
static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
static int64_t CeilDiv(int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0))); }

// Narrows [*first, *end) to the columns x with lo <= start + x * step < hi. The samples
// of a row move along a line, so the inside ones form one run and this is exactly it.
static void KeepInside(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t *first, int64_t *end) {
  int64_t a, b;  // a <= x <= b
  if (step > 0) {
    a = CeilDiv(lo - start, step);
    b = FloorDiv(hi - 1 - start, step);
  } else if (step < 0) {
    a = CeilDiv(hi - 1 - start, step);
    b = FloorDiv(lo - start, step);
  } else {
    if (start >= lo && start < hi) return;
    a = 1, b = 0;
  }
  if (a > *first) *first = a;
  if (b + 1 < *end) *end = b + 1;
}

// One run of nearest samples: destination pixels [first, end) of a row, source
// positions (u, v) stepping by (du, dv). Pos is 32-bit when every position fits.
template <class Pos>
static void SampleRun(const Surface &so, uint8_t *out, int dbpp, uint8_t *aout, const Surface *sal, int64_t first,
                      int64_t end, Pos u, Pos v, Pos du, Pos dv) {
  out += first * dbpp;
  if (aout) aout += first;
  for (int64_t x = first; x < end; ++x, u += du, v += dv, out += dbpp) {
    const int32_t px = int32_t(u >> 16), py = int32_t(v >> 16);
    const uint8_t *in = SurfaceRow(so, px, py);
    if (so.depth == 24) out[0] = in[0], out[1] = in[1], out[2] = in[2];
    else if (dbpp == 3) memcpy(out, so.palette + 4 * *in, 3);
    else *out = *in;
    if (aout) *aout++ = sal ? *SurfaceRow(*sal, px, py) : 0;
  }
}

static void GeneralCopy(const PageRecord *src, const Rect &srect, PageRecord *dst, const Rect &drect, double angle,
                        double zx, double zy) {
  Rect s = srect, d = drect;
  if (ClipRectToPage(src, &s) || ClipRectToPage(dst, &d)) return;
  const double theta = -angle * 0.017453292519444445;
  const int64_t ux = Step(cos(theta), zx), vx = Step(sin(theta), zy);
  const int64_t uy = Step(-sin(theta), zx), vy = Step(cos(theta), zy);
  const int64_t cx = int64_t(srect.x) + srect.w / 2, cy = int64_t(srect.y) + srect.h / 2;
  const int64_t ex = int64_t(drect.x) + drect.w / 2, ey = int64_t(drect.y) + drect.h / 2;
  int64_t U = cx * 65536 - ux * (ex - d.x) - uy * (ey - d.y);
  int64_t V = cy * 65536 - vx * (ex - d.x) - vy * (ey - d.y);
  const int64_t ulo = int64_t(s.x) << 16, uhi = (int64_t(s.x) + s.w) << 16;
  const int64_t vlo = int64_t(s.y) << 16, vhi = (int64_t(s.y) + s.h) << 16;
  // Inside samples lie in [0, 2^31) when the source ends below 32768 pixels.
  const int narrow = uhi <= INT32_MAX && vhi <= INT32_MAX;

  const Surface so = PageSurface(src), de = PageSurface(dst);
  PageRecord *da = UsableAlphaPage(dst);
  const PageRecord *sa = da ? UsableAlphaPage(src) : nullptr;
  const Surface dal = da ? PageSurface(da) : Surface{}, sal = sa ? PageSurface(sa) : Surface{};
  const int dbpp = de.depth / 8;
  for (int32_t y = 0; y < d.h; ++y, U += uy, V += vy) {
    int64_t first = 0, end = d.w;
    KeepInside(U, ux, ulo, uhi, &first, &end);
    KeepInside(V, vx, vlo, vhi, &first, &end);
    if (first >= end) continue;
    uint8_t *out = SurfaceRow(de, d.x, d.y + y);
    uint8_t *aout = da ? SurfaceRow(dal, d.x, d.y + y) : nullptr;
    const int64_t u = U + first * ux, v = V + first * vx;
    if (narrow)
      SampleRun<int32_t>(so, out, dbpp, aout, sa ? &sal : nullptr, first, end, int32_t(u), int32_t(v), int32_t(ux),
                         int32_t(vx));
    else
      SampleRun<int64_t>(so, out, dbpp, aout, sa ? &sal : nullptr, first, end, u, v, ux, vx);
  }
}

void PageModifyCopy(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, double angle,
                    double zoomX, double zoomY) {
  if (!src || !dst || !isfinite(angle) || !isfinite(zoomX) || !isfinite(zoomY)) return;
  if ((zoomX >= -0.002 && zoomX <= 0.002) || (zoomY >= -0.002 && zoomY <= 0.002)) return;
  if (!src->paletted && dst->paletted) return;
  if (fmod(trunc(angle * 1000.0), 360000.0) == 0.0) {
    if (zoomX == 1.0 && zoomY == 1.0) return CentredCopy(src, *srect, dst, *drect);
    if (zoomX > 0.0 && zoomY > 0.0) return ScaledCopy(src, *srect, dst, *drect, zoomX, zoomY);
  }
  GeneralCopy(src, *srect, dst, *drect, angle, zoomX, zoomY);
}
