// The scaler and the transforming copies from an 800x600 page: each figure is the
// time of one copy over the time of a memcpy of the same destination bytes, taken in
// alternating slices of the same run (1.0 would be as fast as copying the result).
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "graphics/hq_scaler.h"
#include "graphics/page.h"
#include "graphics/transform_copy.h"
#include "tests/bench/bench.h"

namespace {

PageRecord *NoisePage(int w, int h) {
  PageRecord *p = CreatePage24(w, h, 0);
  uint32_t s = 7;
  for (int i = 0; i < p->stride * h; ++i) p->bits[i] = uint8_t((s = s * 1103515245u + 12345u) >> 16);
  return p;
}

// Reports fn's time against a memcpy of dst's bytes.
template <class Fn>
void ReportAgainstMemcpy(const char *name, const PageRecord *dst, Fn fn) {
  std::vector<uint8_t> a(size_t(dst->stride) * dst->height, 1), b(a.size());
  BenchReportRatio(name, BenchTimeRounds([&] { memcpy(b.data(), a.data(), a.size()); }, fn, 7, 0.1), "memcpy");
}

}  // namespace

BENCH(transforms_800x600) {
  PageRecord *src = NoisePage(800, 600);
  const Rect s = {0, 0, 800, 600};
  struct Target {
    int w, h;
  } const targets[] = {{1600, 1200}, {640, 480}};
  for (const Target &t : targets) {
    PageRecord *dst = CreatePage24(t.w, t.h, 0);
    const Rect d = {0, 0, t.w, t.h};
    const double zx = double(t.w) / 800, zy = double(t.h) / 600;
    auto scale = [&] { HQGrpModifyCopy(src, &s, dst, &d, zx, zy); };
    char name[96];
    SetScalerProcessorCount(1);
    snprintf(name, sizeof name, "scaler to %dx%d, 1 thread", t.w, t.h);
    ReportAgainstMemcpy(name, dst, scale);
    SetScalerProcessorCount(-1);
    snprintf(name, sizeof name, "scaler to %dx%d, %d threads", t.w, t.h, ScalerPartCount(600));
    ReportAgainstMemcpy(name, dst, scale);
    snprintf(name, sizeof name, "stretch to %dx%d", t.w, t.h);
    ReportAgainstMemcpy(name, dst, [&] { PageStretchCopy(src, &s, dst, &d); });
    ReleasePage(dst, 1);
  }
  PageRecord *dst = CreatePage24(800, 600, 0);
  ReportAgainstMemcpy("rotating copy 30 degrees, zoom 1.2", dst, [&] { PageModifyCopy(src, &s, dst, &s, 30.0, 1.2, 1.2); });
  ReleasePage(dst, 1);
  ReleasePage(src, 1);
}
