// The scaler's set-up, row split and workers. All position arithmetic is 64-bit: a
// step times a width overflows 32 bits at small zooms, and a sample outside the
// clipped source would read past the page. The trims are solved in closed form, so a
// zoom so large that a step is 0 still ends.
#include "graphics/hq_scaler.h"

#include <math.h>
#include <stdlib.h>

#include "core/platform/memalloc.h"
#include "graphics/hq_scaler_host.h"
#include "graphics/kernel_rows.h"
#include "graphics/kernel_surface.h"

static const int64_t kOne = 16384;  // one pixel in 2.14 fixed point
// Steps above this draw at most one sample anyway; the bound keeps every product of a
// step and a coordinate inside 64 bits.
static const int64_t kMaxStep = int64_t(1) << 30;

static int32_t g_processorCount = -1;
static int32_t g_failStarts;

void SetScalerProcessorCount(int32_t count) { g_processorCount = count; }
void SetScalerThreadStartFailures(int32_t count) { g_failStarts = count; }

// 16384 / zoom truncated toward zero, for a positive finite zoom; -1 otherwise.
static int64_t StepFor(double zoom) {
  if (!(zoom > 0.0) || !isfinite(zoom)) return -1;
  const double step = 16384.0 / zoom;
  return step >= double(kMaxStep) ? kMaxStep : static_cast<int64_t>(step);
}

// Trims one axis: advances start past samples left of lo and cuts the count so that
// start + step * (n - 1) < hi (hi: the last position whose right neighbour still lies
// inside). The same result as stepping one sample at a time.
static void TrimAxis(int64_t lo, int64_t hi, int64_t step, int64_t *start, int32_t *pos, int32_t *count) {
  int64_t n = *count;
  if (*start < lo) {
    int64_t skip = step == 0 ? n : (lo - *start + step - 1) / step;
    if (skip > n) skip = n;
    *start += skip * step;
    *pos += static_cast<int32_t>(skip);
    n -= skip;
  }
  if (n > 0) {
    if (*start >= hi) n = 0;
    else if (step > 0 && (hi - 1 - *start) / step + 1 < n) n = (hi - 1 - *start) / step + 1;
  }
  *count = static_cast<int32_t>(n);
}

int32_t ScalerSetUp(const PageRecord *src, const Rect *srect, const PageRecord *dst, const Rect *drect, double zoomX,
                    double zoomY, ScalerJob *job) {
  const int64_t F = StepFor(zoomX), K = StepFor(zoomY);
  if (F < 0 || K < 0) return -1;
  const int64_t cx = int64_t(srect->x) + srect->w / 2, cy = int64_t(srect->y) + srect->h / 2;
  const int64_t ex = int64_t(drect->x) + drect->w / 2, ey = int64_t(drect->y) + drect->h / 2;
  Rect s = *srect, d = *drect;
  if (ClipRectToPage(src, &s) || ClipRectToPage(dst, &d)) return -1;
  ScalerJob j;
  j.x0 = s.x, j.y0 = s.y, j.w0 = s.w, j.h0 = s.h;
  j.X = d.x, j.Y = d.y, j.W = d.w, j.H = d.h;
  j.F = F, j.K = K;
  // The source position of the centre of the first destination column, measured from
  // the centre of source pixel 0.
  j.PX = cx * kOne + F / 2 - F * (ex - j.X) - kOne / 2;
  j.PY = cy * kOne + K / 2 - K * (ey - j.Y) - kOne / 2;
  TrimAxis(int64_t(j.x0) * kOne, (int64_t(j.x0) + j.w0) * kOne - kOne, F, &j.PX, &j.X, &j.W);
  TrimAxis(int64_t(j.y0) * kOne, (int64_t(j.y0) + j.h0) * kOne - kOne, K, &j.PY, &j.Y, &j.H);
  if (j.W <= 0 || j.H <= 0) return -1;
  *job = j;
  return 0;
}

int32_t ScalerPartCount(int32_t h0) {
  if (h0 < 100) return 1;
  const int32_t n = g_processorCount >= 0 ? g_processorCount : ScalerHostProcessorCount();
  return n >= 8 ? 8 : n >= 4 ? 4 : n >= 2 ? 2 : 1;
}

void ScalerPartRows(int32_t H, int32_t parts, int32_t i, int32_t *first, int32_t *end) {
  const int32_t n = H / parts;
  *first = i * n;
  *end = i == parts - 1 ? H : (i + 1) * n;
}

template <int bpp, class Pos>
static void ScaleRowLinearAt(uint8_t *out, const uint8_t *row, size_t count, Pos p, Pos step) {
  for (size_t i = 0; i < count; ++i, p += step, out += bpp) {
    const uint8_t *a = row + static_cast<ptrdiff_t>(p >> 14) * bpp;
    const int32_t f = static_cast<int32_t>(p & 16383), g = 16384 - f;
    for (int c = 0; c < bpp; ++c) out[c] = static_cast<uint8_t>((a[c] * g + a[c + bpp] * f) >> 14);
  }
}

// Positions of rows narrower than 131072 pixels fit 32 bits, which the 32-bit target
// steps much faster than 64-bit ones.
template <int bpp>
static void ScaleRowLinear(uint8_t *out, const uint8_t *row, size_t count, int64_t start, int64_t step) {
  if (count == 0) return;
  const int64_t last = start + int64_t(count - 1) * step;
  if (start >= 0 && step >= 0 && last < INT32_MAX - step)
    ScaleRowLinearAt<bpp, int32_t>(out, row, count, static_cast<int32_t>(start), static_cast<int32_t>(step));
  else
    ScaleRowLinearAt<bpp, int64_t>(out, row, count, start, step);
}

void ScaleRow24Linear(uint8_t *out, const uint8_t *row, size_t count, int64_t start, int64_t step) {
  ScaleRowLinear<3>(out, row, count, start, step);
}

void ScaleRow8Linear(uint8_t *out, const uint8_t *row, size_t count, int64_t start, int64_t step) {
  ScaleRowLinear<1>(out, row, count, start, step);
}

// The current job: one at a time, set on the calling thread before the workers start
// and only read by them. Each part's two row buffers are allocated here too, on the
// calling thread, so that a box about short memory never opens on a worker thread
// while the window's thread waits for it; a part without its buffers draws nothing.
static struct {
  Surface src, dst;
  ScalerJob job;
  int32_t first[8], end[8];
  uint8_t *upper[8], *lower[8];
} g_job;

static void ScalerWorker(int32_t part) {
  const Surface &s = g_job.src, &d = g_job.dst;
  const ScalerJob &j = g_job.job;
  const int32_t first = g_job.first[part], end = g_job.end[part];
  if (s.depth != d.depth) {
    ScalerHostDebugText("HQGrpModifyCopy NotSupportFormat\n");
    return;
  }
  const int bpp = s.depth / 8;
  const size_t bytes = size_t(j.W) * bpp;
  if (j.F == kOne) {
    // No horizontal scaling: the vertical blend straight from the source rows.
    const int32_t col = static_cast<int32_t>(j.PX >> 14);
    for (int32_t r = first; r < end; ++r) {
      const int64_t py = j.PY + r * j.K;
      const int32_t row = static_cast<int32_t>(py >> 14);
      BlendRow8(SurfaceRow(d, j.X, j.Y + r), SurfaceRow(s, col, row + 1), SurfaceRow(s, col, row), bytes,
                static_cast<int32_t>((py >> 6) & 255));
    }
    return;
  }
  uint8_t *upper = g_job.upper[part], *lower = g_job.lower[part];
  if (!upper || !lower) return;
  void (*scale)(uint8_t *, const uint8_t *, size_t, int64_t, int64_t) = bpp == 3 ? ScaleRow24Linear : ScaleRow8Linear;
  int32_t upperRow = -1, lowerRow = -1;  // the source rows the buffers hold
  for (int32_t r = first; r < end; ++r) {
    const int64_t py = j.PY + r * j.K;
    const int32_t row = static_cast<int32_t>(py >> 14);
    if (row != upperRow) {
      if (lowerRow == row) {
        uint8_t *t = upper;
        upper = lower;
        lower = t;
        lowerRow = upperRow;
      } else {
        scale(upper, SurfaceRow(s, 0, row), size_t(j.W), j.PX, j.F);
      }
      upperRow = row;
    }
    if (lowerRow != row + 1) {
      scale(lower, SurfaceRow(s, 0, row + 1), size_t(j.W), j.PX, j.F);
      lowerRow = row + 1;
    }
    BlendRow8(SurfaceRow(d, j.X, j.Y + r), lower, upper, bytes, static_cast<int32_t>((py >> 6) & 255));
  }
}

void HQGrpModifyCopy(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, double zoomX,
                     double zoomY) {
  ScalerJob job;
  if (!src || !dst || ScalerSetUp(src, srect, dst, drect, zoomX, zoomY, &job) != 0) return;
  g_job.src = PageSurface(src);
  g_job.dst = PageSurface(dst);
  g_job.job = job;
  const int32_t parts = ScalerPartCount(job.h0);
  const int buffered = job.F != kOne && g_job.src.depth == g_job.dst.depth;
  for (int32_t i = 0; i < parts; ++i) {
    ScalerPartRows(job.H, parts, i, &g_job.first[i], &g_job.end[i]);
    g_job.upper[i] = buffered ? static_cast<uint8_t *>(MemAlloc(size_t(job.W) * 3 + 256)) : nullptr;
    g_job.lower[i] = buffered ? static_cast<uint8_t *>(MemAlloc(size_t(job.W) * 3 + 256)) : nullptr;
  }
  if (parts == 1) {
    ScalerWorker(0);
  } else {
    const int32_t fail = g_failStarts;
    g_failStarts = fail > parts ? fail - parts : 0;
    ScalerHostRunParts(ScalerWorker, parts, fail);
  }
  for (int32_t i = 0; i < parts; ++i) {
    free(g_job.upper[i]);
    free(g_job.lower[i]);
  }
}
