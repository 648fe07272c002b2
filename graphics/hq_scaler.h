// The high-quality scaler: a rectangle of one page onto a rectangle of another with
// separate horizontal and vertical zoom factors, by bilinear interpolation in 2.14
// fixed point (16384 = one pixel), the two rectangles' centres kept on each other.
// Copies of at least 100 source rows are split over worker threads.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "graphics/page.h"

// 24-bit onto 24-bit or 8-bit onto 8-bit; the alpha pages are not touched. Zooms that
// are not positive finite numbers draw nothing. Returns when every row is drawn.
void HQGrpModifyCopy(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, double zoomX,
                     double zoomY);

// One 24-bit row: for column i, p = start + i * step, k = p >> 14, f = p & 16383, each
// channel (P[k] * (16384 - f) + P[k + 1] * f) >> 14. Reads pixels start >> 14 to
// ((start + (count - 1) * step) >> 14) + 1 of row.
void ScaleRow24Linear(uint8_t *out, const uint8_t *row, size_t count, int64_t start, int64_t step);
void ScaleRow8Linear(uint8_t *out, const uint8_t *row, size_t count, int64_t start, int64_t step);

// The set-up of one job, apart from drawing: the clipped source (x0, y0, w0, h0), the
// clipped and trimmed destination (X, Y, W, H) and the steps and starts.
struct ScalerJob {
  int32_t x0, y0, w0, h0;
  int32_t X, Y, W, H;
  int64_t F, PX, K, PY;
};
// 0 with the job filled, or -1 when nothing is to be drawn.
int32_t ScalerSetUp(const PageRecord *src, const Rect *srect, const PageRecord *dst, const Rect *drect, double zoomX,
                    double zoomY, ScalerJob *job);

// How many parts the rows of a job with h0 clipped source rows are split into (1: the
// calling thread draws them), and part i's row range [first, end) of H rows.
int32_t ScalerPartCount(int32_t h0);
void ScalerPartRows(int32_t H, int32_t parts, int32_t i, int32_t *first, int32_t *end);

// Tests: the processor count the split uses (-1 asks the system again), and the
// number of worker thread starts that are made to fail from now on.
void SetScalerProcessorCount(int32_t count);
void SetScalerThreadStartFailures(int32_t count);
