// The scaler and the transforming copies from an 800x600 page: each figure is the
// time of one copy divided by the time of a memcpy of the same destination bytes,
// measured in the same run (1.0 would be as fast as copying the result).
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "graphics/hq_scaler.h"
#include "graphics/page.h"
#include "graphics/transform_copy.h"
#include "tests/bench/bench.h"

namespace {

// Seconds per call of fn, from calls repeated for about a quarter of a second.
template <class Fn>
double SecondsPerCall(Fn fn) {
  fn();
  int calls = 0;
  double start = BenchNowSeconds(), now = start;
  while (now - start < 0.25) {
    fn();
    ++calls;
    now = BenchNowSeconds();
  }
  return (now - start) / calls;
}

double MemcpySeconds(const PageRecord *dst) {
  std::vector<uint8_t> a(size_t(dst->stride) * dst->height, 1), b(a.size());
  return SecondsPerCall([&] { memcpy(b.data(), a.data(), a.size()); });
}

PageRecord *NoisePage(int w, int h) {
  PageRecord *p = CreatePage24(w, h, 0);
  uint32_t s = 7;
  for (int i = 0; i < p->stride * h; ++i) p->bits[i] = uint8_t((s = s * 1103515245u + 12345u) >> 16);
  return p;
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
    const double copy = MemcpySeconds(dst);
    const double zx = double(t.w) / 800, zy = double(t.h) / 600;
    char name[96];
    SetScalerProcessorCount(1);
    snprintf(name, sizeof name, "scaler to %dx%d, 1 thread", t.w, t.h);
    BenchReport(name, SecondsPerCall([&] { HQGrpModifyCopy(src, &s, dst, &d, zx, zy); }) / copy, "x memcpy");
    SetScalerProcessorCount(-1);
    snprintf(name, sizeof name, "scaler to %dx%d, %d threads", t.w, t.h, ScalerPartCount(600));
    BenchReport(name, SecondsPerCall([&] { HQGrpModifyCopy(src, &s, dst, &d, zx, zy); }) / copy, "x memcpy");
    snprintf(name, sizeof name, "stretch to %dx%d", t.w, t.h);
    BenchReport(name, SecondsPerCall([&] { PageStretchCopy(src, &s, dst, &d); }) / copy, "x memcpy");
    ReleasePage(dst, 1);
  }
  PageRecord *dst = CreatePage24(800, 600, 0);
  const double copy = MemcpySeconds(dst);
  BenchReport("rotating copy 30 degrees, zoom 1.2",
              SecondsPerCall([&] { PageModifyCopy(src, &s, dst, &s, 30.0, 1.2, 1.2); }) / copy, "x memcpy");
  ReleasePage(dst, 1);
  ReleasePage(src, 1);
}
