// Pixel kernels at 800x600: megapixels per second of the main page operations, beside
// a plain memcpy of the same bytes as the ceiling.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "graphics/blend.h"
#include "graphics/fill_copy.h"
#include "graphics/kernel_rows.h"
#include "graphics/page.h"
#include "tests/bench/bench.h"

namespace {

const int kW = 800, kH = 600;

struct BenchPages {
  PageRecord *src, *dst, *alpha, *mask;
  BenchPages() {
    src = CreatePage24(kW, kH, 0);
    dst = CreatePage24(kW, kH, 0);
    alpha = CreatePage8(kW, kH, 0);
    mask = CreatePage8(kW, kH, 0);
    uint32_t s = 1;
    for (int i = 0; i < src->stride * kH; ++i) src->bits[i] = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 16);
    memset(dst->bits, 0x80, static_cast<size_t>(dst->stride) * kH);
    // A sprite-like mask: opaque, transparent and soft pixels in runs.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) alpha->bits[y * alpha->stride + x] = static_cast<uint8_t>(x < 300 ? 0 : x < 500 ? (x * 7) : 255);
    memcpy(mask->bits, alpha->bits, static_cast<size_t>(mask->stride) * kH);
    SetPageAlpha(src, alpha, 1);
  }
  ~BenchPages() {
    ReleasePage(src, 1);
    ReleasePage(dst, 1);
    ReleasePage(alpha, 1);
    ReleasePage(mask, 1);
  }
};

// Runs fn for about a quarter of a second and reports frames as megapixels per second.
template <class Fn>
void Measure(const char *name, Fn fn) {
  fn();
  int frames = 0;
  double start = BenchNowSeconds(), now = start;
  while (now - start < 0.25) {
    for (int i = 0; i < 4; ++i) fn();
    frames += 4;
    now = BenchNowSeconds();
  }
  BenchReport(name, double(frames) * kW * kH / (now - start) / 1e6, "Mpixel/s");
}

}  // namespace

BENCH(kernels_800x600) {
  BenchPages p;
  const Rect all = {0, 0, kW, kH};
  std::vector<uint8_t> a(static_cast<size_t>(p.src->stride) * kH), b(a.size());
  Measure("memcpy of a 24-bit page", [&] { memcpy(b.data(), a.data(), a.size()); });
  Measure("FillPageRect 24-bit", [&] { Rect r = all; FillPageRect(p.dst, &r, 0x123456); });
  Measure("PageCopyRect 24-bit", [&] { PageCopyRect(p.src, &all, p.dst, &all); });
  SetRowBlendMmxOverride(1);
  Measure("PageBlendRect 24-bit, MMX form", [&] { PageBlendRect(p.src, &all, p.dst, &all, 100); });
  SetRowBlendMmxOverride(0);
  Measure("PageBlendRect 24-bit, table form", [&] { PageBlendRect(p.src, &all, p.dst, &all, 100); });
  SetRowBlendMmxOverride(-1);
  Measure("AlphaBlendByPage 24-bit", [&] { AlphaBlendByPage(p.src, &all, p.dst, &all, 0); });
  Measure("AlphaBlendByPage 24-bit, level 100", [&] { AlphaBlendByPage(p.src, &all, p.dst, &all, 100); });
  Measure("FillColorThroughMask", [&] { FillColorThroughMask(p.mask, &all, p.dst, &all, 0xFFFFFF); });
  Measure("AddBlend24 level 0", [&] { AddBlend24(p.src, &all, p.dst, &all, 0); });
  Measure("AddBlend24 level 100", [&] { AddBlend24(p.src, &all, p.dst, &all, 100); });
  Measure("LightenBlend24 level 100", [&] { LightenBlend24(p.src, &all, p.dst, &all, 100); });
  Measure("MultiplyBlend24 level 100", [&] { MultiplyBlend24(p.src, &all, p.dst, &all, 100); });
}
