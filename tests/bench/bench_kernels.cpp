// Pixel kernels at 800x600 beside a plain memcpy of the same bytes, the ceiling of any
// operation that writes them.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "graphics/blend.h"
#include "graphics/fill_copy.h"
#include "graphics/kernel_rows.h"
#include "graphics/page.h"
#include "tests/bench/bench.h"

namespace {

// Times the page kernels on one fixed set of 800x600 pages and reports each speed as a share of
// memcpy. BenchPages makes the pages and releases them when the case ends. The 24-bit kernels
// share one destination that is not reset between them, so each starts from the pixels its
// forerunners left there.
const int kW = 800, kH = 600;

struct BenchPages {
  PageRecord *src, *dst, *alpha, *mask;
  BenchPages() {
    src = CreatePage24(kW, kH, 0);
    dst = CreatePage24(kW, kH, 0);
    alpha = CreatePage8(kW, kH, 0);
    mask = CreatePage8(kW, kH, 0);
    // The fixed seed gives the same noise on every run. Bits 16 to 23 are taken because the low
    // bits of such a generator repeat after a few steps.
    uint32_t s = 1;
    for (int i = 0; i < src->stride * kH; ++i) src->bits[i] = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 16);
    memset(dst->bits, 0x80, static_cast<size_t>(dst->stride) * kH);
    // A sprite-like mask: opaque, transparent and soft pixels in runs.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) alpha->bits[y * alpha->stride + x] = static_cast<uint8_t>(x < 300 ? 0 : x < 500 ? (x * 7) : 255);
    // The mask repeats the alpha plane. Each row has 300 transparent pixels, 200 soft ones whose x
    // * 7 wraps at 256 (x = 300 gives 52), and 300 opaque ones.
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

}  // namespace

// Each kernel's speed as a share of memcpy of the same bytes (the 24-bit rectangle,
// or the 8-bit one for the 8-bit kernels), timed in alternating slices.
BENCH(kernels_800x600) {
  BenchPages p;
  const Rect all = {0, 0, kW, kH};
  std::vector<uint8_t> a(static_cast<size_t>(p.src->stride) * kH), b(a.size());
  std::vector<uint8_t> a8(static_cast<size_t>(p.alpha->stride) * kH), b8(a8.size());
  auto memcpy24 = [&] { memcpy(b.data(), a.data(), a.size()); };
  auto memcpy8 = [&] { memcpy(b8.data(), a8.data(), a8.size()); };
  // The ratio is memcpy's time over the kernel's, so 0.1 ms against 0.4 ms prints 0.25, and higher
  // is faster.
  auto report = [&](const char *name, auto fn) { BenchReportRatio(name, BenchSpeedRounds(memcpy24, fn), "memcpy"); };
  report("FillPageRect 24-bit", [&] { Rect r = all; FillPageRect(p.dst, &r, 0x123456); });
  report("PageCopyRect 24-bit", [&] { PageCopyRect(p.src, &all, p.dst, &all); });
  SetRowBlendMmxOverride(1);
  report("PageBlendRect 24-bit level 100, MMX form", [&] { PageBlendRect(p.src, &all, p.dst, &all, 100); });
  SetRowBlendMmxOverride(0);
  report("PageBlendRect 24-bit level 100, table form", [&] { PageBlendRect(p.src, &all, p.dst, &all, 100); });
  // The overrides above force one form each; -1 must follow them, or the table setting would stay
  // on for the kernels below.
  SetRowBlendMmxOverride(-1);
  report("PageBlendRect 8-bit onto 24-bit level 100", [&] { PageBlendRect(p.mask, &all, p.dst, &all, 100); });
  report("AlphaBlendByPage 24-bit level 0", [&] { AlphaBlendByPage(p.src, &all, p.dst, &all, 0); });
  report("AlphaBlendByPage 24-bit level 100", [&] { AlphaBlendByPage(p.src, &all, p.dst, &all, 100); });
  report("FillColorThroughMask", [&] { FillColorThroughMask(p.mask, &all, p.dst, &all, 0xFFFFFF); });
  report("AddBlend24 level 0", [&] { AddBlend24(p.src, &all, p.dst, &all, 0); });
  report("AddBlend24 level 100", [&] { AddBlend24(p.src, &all, p.dst, &all, 100); });
  report("LightenBlend24 level 0", [&] { LightenBlend24(p.src, &all, p.dst, &all, 0); });
  report("LightenBlend24 level 100", [&] { LightenBlend24(p.src, &all, p.dst, &all, 100); });
  report("MultiplyBlend24 level 100", [&] { MultiplyBlend24(p.src, &all, p.dst, &all, 100); });
  // The product goes to a plane of its own, so the mask keeps its values through all the rounds.
  PageRecord *plane = CreatePage8(kW, kH, 0);
  BenchReportRatio("MulCopyMask8", BenchSpeedRounds(memcpy8, [&] { MulCopyMask8(p.mask, &all, plane, &all); }), "memcpy");
  ReleasePage(plane, 1);
}
