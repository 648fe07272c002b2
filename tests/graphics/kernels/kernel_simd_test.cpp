// The wide row kernels against their scalar formulas on random rows: every width from
// 1 to 67 pixels (no block, one block and a tail, several blocks), every byte
// alignment of destination, source and mask, many levels, and masks made of runs as
// sprites have them; nothing before or after the row may change.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "graphics/kernel_rows.h"

namespace {

// The largest alignment offset is 15, so a row starts at byte 47 at the latest, and the longest, 3
// * 67 = 201 bytes, ends at 248 of the 265-byte buffer. At least 17 guard bytes remain behind it
// and 32 before it.
enum { kMaxPixels = 67, kSlack = 32 };

// The weights a and 257 - a add up to 257, so the ends are cut off to give exact copies. At level
// 0, d 10, s 200 and m 100 give a = 101 and (1010 + 31200) >> 8 = 125. A very negative level makes
// a negative, which the a <= 2 test turns into a plain copy of s.
int MaskRule(int d, int s, int m, int level) {
  if (level >= 255) return d;
  int a = m + level + 1;
  if (a >= 255) return d;
  if (a <= 2) return s;
  return (d * a + s * (257 - a)) >> 8;
}

// A row kernel under test: destination, source (24-bit or 8-bit), mask, palette, pixels, level.
struct RowCase {
  const char *name;
  // srcBytes is 0 for a kernel without a source, which keeps the source pointer handed to want at
  // the row's start.
  int dstBytes, srcBytes;  // per pixel
  // The size_t is a count of pixels; kernels that work on plain bytes get 3 * n from their lambda.
  std::function<void(uint8_t *, const uint8_t *, const uint8_t *, const uint8_t *, size_t, int)> run;
  // The expected byte c of pixel p (d the old destination byte, s the source pixel's bytes).
  std::function<int(int d, const uint8_t *s, int c, int m, const uint8_t *palette, int level)> want;
};

// Rounds once, after the sum. Level 255 gives (256 * f + s) >> 8 = f and level 0 gives s, so both
// ends are exact.
int Exact(int f, int s, int level) { return (f * (level + 1) + s * (256 - level)) >> 8; }
// Cuts off each product by itself, as separate table lookups do, and can come out one lower than
// Exact: f 1, s 1, level 127 gives 0 + 0 here but (128 + 129) >> 8 = 1 there.
int Tabled(int f, int s, int level) { return ((f * (level + 1)) >> 8) + ((s * (256 - level)) >> 8); }
int Clamp255(int level) { return std::clamp(level, 0, 255); }

// The lambdas bring the kernels' different argument orders to one signature. The BlendRow kernels
// get d as output and as first input, so the old destination byte is the f of the formulas.
std::vector<RowCase> Cases() {
  const int colour = 0x00C86432;  // blue 0xC8, green 0x64, red 0x32
  return {
      {"BlendRow8", 1, 1,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *, size_t n, int l) { BlendRow8(d, d, s, n, l); },
       [](int d, const uint8_t *s, int, int, const uint8_t *, int l) { return Exact(d, s[0], Clamp255(l)); }},
      {"BlendRow24", 3, 3,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *, size_t n, int l) { BlendRow24(d, d, s, n, l); },
       [](int d, const uint8_t *s, int c, int, const uint8_t *, int l) { return Exact(d, s[c], Clamp255(l)); }},
      {"BlendRow24 table form", 3, 3,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *, size_t n, int l) {
         // Only this form rounds as Tabled does. The override goes back to 1 straight after the
         // call because the other cases, BlendRow24 with its Exact rule among them, count on it.
         SetRowBlendMmxOverride(0);
         BlendRow24(d, d, s, n, l);
         SetRowBlendMmxOverride(1);
       },
       [](int d, const uint8_t *s, int c, int, const uint8_t *, int l) { return Tabled(d, s[c], Clamp255(l)); }},
      {"BlendRowPal", 3, 1,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *pal, size_t n, int l) { BlendRowPal(d, d, s, pal, n, l); },
       [](int d, const uint8_t *s, int c, int, const uint8_t *pal, int l) { return Tabled(d, pal[4 * s[0] + c], Clamp255(l)); }},
      {"MaskBlendRow24", 3, 3,
       [](uint8_t *d, const uint8_t *s, const uint8_t *m, const uint8_t *, size_t n, int l) { MaskBlendRow24(d, s, n, m, l); },
       [](int d, const uint8_t *s, int c, int m, const uint8_t *, int l) { return MaskRule(d, s[c], m, l); }},
      {"MaskBlendRowPal", 3, 1,
       [](uint8_t *d, const uint8_t *s, const uint8_t *m, const uint8_t *pal, size_t n, int l) { MaskBlendRowPal(d, s, pal, n, m, l); },
       [](int d, const uint8_t *s, int c, int m, const uint8_t *pal, int l) { return MaskRule(d, pal[4 * s[0] + c], m, l); }},
      {"MaskFillRow24", 3, 0,
       [colour](uint8_t *d, const uint8_t *, const uint8_t *m, const uint8_t *, size_t n, int) { MaskFillRow24(d, m, n, colour); },
       [colour](int d, const uint8_t *, int c, int m, const uint8_t *, int) {
         // Channel 0 shifts by 16 and gives 0xC8, channel 1 gives 0x64 and channel 2 gives 0x32:
         // the order of the bytes in a pixel.
         int col = (colour >> (16 - 8 * c)) & 255;
         // This is MaskRule at level 0 with a = m + 1 put in: m 254 is a 255, and m 1 is a 2.
         return m >= 254 ? d : m <= 1 ? col : (col * (256 - m) + d * (m + 1)) >> 8;
       }},
      {"AddRow", 3, 3,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *, size_t n, int l) { AddRow(d, s, 3 * n, l); },
       [](int d, const uint8_t *s, int c, int, const uint8_t *, int l) {
         if (l == 255) return d;
         // Level 0 needs its own branch, since the scaled form would multiply by 255 and lose a
         // step: s 200 would add 51000 >> 8 = 199. Negative levels do take that scaled form.
         if (l == 0) return std::min(d + s[c], 255);
         return std::min(d + ((std::clamp(255 - l, 0, 255) * s[c]) >> 8), 255);
       }},
      {"LightenRow", 3, 3,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *, size_t n, int l) { LightenRow(d, s, 3 * n, l); },
       [](int d, const uint8_t *s, int c, int, const uint8_t *, int l) {
         if (l == 255 || l < 0) return d;
         if (l == 0) return std::max(d, int(s[c]));
         // Levels above 256 stop at k = 256, where the second weight is 0 and d stays. With level
         // 100, d 50 and s 200 the result is (5000 + 31200) >> 8 = 141.
         int k = std::min(l, 256);
         return (d * k + std::max(d, int(s[c])) * (256 - k)) >> 8;
       }},
      {"MultiplyRow", 3, 3,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *, size_t n, int l) { MultiplyRow(d, s, 3 * n, l); },
       [](int d, const uint8_t *s, int c, int, const uint8_t *, int l) {
         // b never falls below 1, so level 0 and all negative levels give the same result: d 200
         // and s 127 make the product 100, then (200 + 255 * 100) >> 8 = 100. From level 255 on, b
         // is 256 and d stays.
         int b = std::clamp(l + 1, 1, 256);
         return (b * d + (256 - b) * ((d * (s[c] + 1)) >> 8)) >> 8;
       }},
      {"MulRow8", 1, 1,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *, size_t n, int) { MulRow8(d, s, n); },
       [](int d, const uint8_t *s, int, int, const uint8_t *, int) { return (d * (s[0] + 1)) >> 8; }},
      {"RevMulRow8", 1, 1,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *, size_t n, int) { RevMulRow8(d, s, n); },
       [](int d, const uint8_t *s, int, int, const uint8_t *, int) { return 255 - (((255 - d) * (256 - s[0])) >> 8); }},
      {"PaletteRow24", 3, 1,
       [](uint8_t *d, const uint8_t *s, const uint8_t *, const uint8_t *pal, size_t n, int) { PaletteRow24(d, s, pal, n); },
       [](int, const uint8_t *s, int c, int, const uint8_t *pal, int) { return int(pal[4 * s[0] + c]); }},
  };
}

// Masks as sprites have them: runs of opaque, transparent, edge and soft values, or noise.
void FillMask(std::mt19937 &rng, uint8_t *mask, size_t n) {
  // The values straddle the cut-offs of MaskRule: at level 0, 1 copies and 2 blends, 253 blends
  // and 254 keeps. At level 100 the upper cut-off lies between 153 and 154, at level 99 between
  // 154 and 155. Listing 0 and 255 twice makes them more frequent.
  static const uint8_t kEdges[] = {0, 0, 1, 2, 3, 100, 153, 154, 155, 252, 253, 254, 255, 255};
  // Kind 0 changes value at each pixel, kind 1 makes runs of edge or random values, and kind 2
  // makes runs of edge values only.
  const int kind = static_cast<int>(rng() % 3);
  for (size_t p = 0; p < n;) {
    size_t run = kind == 0 ? 1 : 1 + rng() % 24;
    uint8_t v = kind == 2 || rng() % 2 ? kEdges[rng() % sizeof kEdges] : static_cast<uint8_t>(rng());
    // The inner loop moves p on and stops at n, so a run that is too long is cut off at the row's
    // end.
    for (; run-- && p < n; ++p) mask[p] = v;
  }
}

TEST(WideRowKernels, EqualTheScalarFormulaOnRandomRowsAtEveryWidthAndAlignment) {
  static const int kLevels[] = {-100000, -300, -256, -255, -1, 0, 1, 2, 50, 99, 100, 128, 153, 154, 200, 252, 253, 254, 255, 256, 1000};
  // The fixed seed makes a failure repeatable. Adding or removing a draw anywhere changes the data
  // of all later rows.
  std::mt19937 rng(12345);
  std::vector<uint8_t> palette(1024);
  for (uint8_t &b : palette) b = static_cast<uint8_t>(rng());
  SetRowBlendMmxOverride(1);
  for (const RowCase &k : Cases()) {
    std::vector<uint8_t> dst(3 * kMaxPixels + 2 * kSlack), before, src(3 * kMaxPixels + 2 * kSlack), mask(kMaxPixels + 2 * kSlack);
    for (int pixels = 1; pixels <= kMaxPixels; ++pixels) {
      for (int align = 0; align < 16; ++align) {
        // 7 and 11 are odd, so sa and ma also pass through all 16 offsets while align does, in a
        // different order: align 0 gives 0, 3, 5 and align 1 gives 1, 10, 0.
        const int da = align, sa = (align * 7 + 3) % 16, ma = (align * 11 + 5) % 16;
        for (int round = 0; round < 3; ++round) {
          const int level = kLevels[rng() % (sizeof kLevels / sizeof kLevels[0])];
          for (uint8_t &b : dst) b = static_cast<uint8_t>(rng());
          for (uint8_t &b : src) b = static_cast<uint8_t>(rng());
          FillMask(rng, mask.data() + kSlack + ma, pixels);
          // The copy must be taken between filling and running: the kernels write in place, and
          // both the expected values and the guard check need the old bytes.
          before = dst;
          uint8_t *d = dst.data() + kSlack + da;
          const uint8_t *s = src.data() + kSlack + sa, *m = mask.data() + kSlack + ma;
          k.run(d, s, m, palette.data(), static_cast<size_t>(pixels), level);
          const size_t first = kSlack + da, end = first + static_cast<size_t>(k.dstBytes) * pixels;
          for (size_t i = 0; i < dst.size(); ++i) {
            if (i < first || i >= end) {
              ASSERT_EQ(dst[i], before[i]) << k.name << ": byte outside the row changed, width " << pixels
                                           << ", alignment " << align << ", offset " << int(i) - int(first);
              continue;
            }
            // With three bytes per pixel, offset 7 is pixel 2, channel 1.
            const size_t p = (i - first) / k.dstBytes;
            const int c = static_cast<int>((i - first) % k.dstBytes);
            const int want = k.want(before[i], s + k.srcBytes * p, c, m[p], palette.data(), level);
            ASSERT_EQ(dst[i], want) << k.name << ": width " << pixels << ", alignment " << align << ", level " << level
                                    << ", pixel " << p << ", channel " << c << ", mask " << int(m[p]);
          }
        }
      }
    }
  }
  // The override is process-wide, so it is not left at 1 for tests that follow.
  SetRowBlendMmxOverride(-1);
}

}  // namespace
