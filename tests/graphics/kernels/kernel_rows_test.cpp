// Row kernels against the formulas, exhaustively over every (destination, source)
// byte pair and every level where the rule takes a level, for both cross-fade forms.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "graphics/kernel_rows.h"

namespace {

// 65536 + 7 bytes: every pair (first, second) once, plus a tail that no 16-byte step covers.
struct PairRows {
  std::vector<uint8_t> first, second;
  PairRows() {
    for (int i = 0; i < 65536 + 7; ++i) {
      first.push_back(static_cast<uint8_t>(i));
      // For i below 65536 this is the high byte of i, so 0x1234 gives the pair (0x34, 0x12). In
      // the tail i >> 8 is 256 and i >> 16 is 1, so the seven last pairs are (0, 1) to (6, 1) and
      // not a repeat of the start.
      second.push_back(static_cast<uint8_t>((i >> 8) ^ (i >> 16)));
    }
  }
  size_t size() const { return first.size(); }
};

// The exact form adds the products before its one shift, while the tabled form shifts each
// product. Dropping two fractions instead of one makes Tabled either equal to Exact or one lower.
// In both, the weights sum to 257, so the result stays within 255.
int Exact(int f, int s, int level) { return (f * (level + 1) + s * (256 - level)) >> 8; }
int Tabled(int f, int s, int level) { return ((f * (level + 1)) >> 8) + ((s * (256 - level)) >> 8); }

// Gives the index of the first difference, or -1, so a failure shows which byte pair went wrong.
// The limit n lets the 24-bit checks leave out bytes after the last whole pixel.
long FirstMismatch(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

// Holds one cross-fade form for a scope. A failing ASSERT returns from the test at once, and the
// destructor then still resets the override to -1, so the next test does not inherit it.
struct MmxForm {
  explicit MmxForm(int mode) { SetRowBlendMmxOverride(mode); }
  ~MmxForm() { SetRowBlendMmxOverride(-1); }
};

TEST(CrossFadeRows, BothFormsMatchTheirFormulaForEveryLevel) {
  PairRows rows;
  // 65543 bytes hold 21847 whole pixels, or 65541 bytes. BlendRow24 counts pixels where BlendRow8
  // counts bytes, and the two bytes left over are not its to write.
  const size_t n = rows.size(), n24 = n / 3 * 3;
  std::vector<uint8_t> out(n), exact(n), tabled(n);
  bool tableFellShort = false;
  for (int level = 0; level <= 255; ++level) {
    for (size_t i = 0; i < n; ++i) {
      exact[i] = static_cast<uint8_t>(Exact(rows.first[i], rows.second[i], level));
      tabled[i] = static_cast<uint8_t>(Tabled(rows.first[i], rows.second[i], level));
    }
    // Gathered over all levels, since at some levels the two formulas may agree. If they never
    // differed, the 24-bit checks below could not tell which form had run.
    tableFellShort |= exact != tabled;
    for (int mmx = 0; mmx <= 1; ++mmx) {
      MmxForm form(mmx);
      // The 8-bit row is held to the exact formula in both forms; only the 24-bit row below
      // changes with the override.
      BlendRow8(out.data(), rows.first.data(), rows.second.data(), n, level);
      ASSERT_EQ(FirstMismatch(out, exact, n), -1) << "8-bit, mmx " << mmx << ", level " << level;
      BlendRow24(out.data(), rows.first.data(), rows.second.data(), n / 3, level);
      ASSERT_EQ(FirstMismatch(out, mmx ? exact : tabled, n24), -1) << "24-bit, mmx " << mmx << ", level " << level;
    }
  }
  EXPECT_TRUE(tableFellShort);  // the two forms really differ somewhere
}

TEST(CrossFadeRows, EndLevelsGiveSourceOrDestinationInBothForms) {
  PairRows rows;
  std::vector<uint8_t> out(rows.size());
  for (int mmx = 0; mmx <= 1; ++mmx) {
    MmxForm form(mmx);
    BlendRow24(out.data(), rows.first.data(), rows.second.data(), rows.size() / 3, 0);
    // Compares whole pixels only. The last two bytes of out are still 0 at this point, because the
    // pixel count does not reach them.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + rows.size() / 3 * 3, rows.second.begin()));
    BlendRow24(out.data(), rows.first.data(), rows.second.data(), rows.size() / 3, 255);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + rows.size() / 3 * 3, rows.first.begin()));
    // Out-of-range levels act as the nearest end.
    BlendRow8(out.data(), rows.first.data(), rows.second.data(), rows.size(), -40);
    EXPECT_EQ(out, rows.second);
    BlendRow8(out.data(), rows.first.data(), rows.second.data(), rows.size(), 9999);
    EXPECT_EQ(out, rows.first);
  }
}

TEST(CrossFadeRows, InPlaceAndPaletteRows) {
  std::vector<uint8_t> palette(1024);
  for (int i = 0; i < 256; ++i) {
    palette[4 * i] = static_cast<uint8_t>(i * 7);
    palette[4 * i + 1] = static_cast<uint8_t>(255 - i);
    palette[4 * i + 2] = static_cast<uint8_t>(i * 13 + 5);
  }
  const int pixels = 256 * 5 + 3;
  std::vector<uint8_t> first(3 * pixels), indices(pixels);
  for (int p = 0; p < pixels; ++p) {
    // 31 is odd, so any 256 pixels in a row visit each palette entry once, and the 1283 pixels go
    // through the whole palette five times with three to spare.
    indices[p] = static_cast<uint8_t>(p * 31);
    for (int c = 0; c < 3; ++c) first[3 * p + c] = static_cast<uint8_t>(p * 3 + c * 77);
  }
  for (int level : {0, 1, 77, 128, 254, 255}) {
    std::vector<uint8_t> out = first;
    // The output is also the first operand, as when a page is faded in place. No form is forced
    // here: the palette row follows the tabled formula.
    BlendRowPal(out.data(), out.data(), indices.data(), palette.data(), pixels, level);
    for (int p = 0; p < pixels; ++p)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(out[3 * p + c], Tabled(first[3 * p + c], palette[4 * indices[p] + c], level)) << level;
    for (int mmx = 0; mmx <= 1; ++mmx) {
      MmxForm form(mmx);
      std::vector<uint8_t> second(first.rbegin(), first.rend()), inplace = first;
      // Byte rows must also work in place. The expected value comes from first, because inplace
      // has lost its old bytes after the call.
      BlendRow8(inplace.data(), inplace.data(), second.data(), inplace.size(), level);
      for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(inplace[i], Exact(first[i], second[i], level));
    }
  }
}

// Every blend-mode rule over every byte pair and level.
TEST(BlendModeRows, AddLightenMultiplyMatchTheirRules) {
  PairRows rows;
  std::vector<uint8_t> out;
  for (int level : {-1000, -1, 0, 1, 2, 64, 127, 128, 200, 254, 255, 256, 1000}) {
    out = rows.first;
    AddRow(out.data(), rows.second.data(), out.size(), level);
    for (size_t i = 0; i < out.size(); ++i) {
      int d = rows.first[i], s = rows.second[i], want;
      // Level 0 is a case of its own that adds the full source. A negative level is clamped to the
      // factor 255 instead, so s = 200 adds 51000 >> 8 = 199. Above 255 the factor is 0 and
      // nothing is added.
      if (level == 255) want = d;
      else if (level == 0) want = std::min(d + s, 255);
      else want = std::min(d + ((std::clamp(255 - level, 0, 255) * s) >> 8), 255);
      ASSERT_EQ(out[i], want) << "add level " << level;
    }
    out = rows.first;
    LightenRow(out.data(), rows.second.data(), out.size(), level);
    for (size_t i = 0; i < out.size(); ++i) {
      int d = rows.first[i], s = rows.second[i], want;
      // Lighten treats a negative level as 255 and keeps the destination, while Add and Multiply
      // treat it as a strong blend. Levels above 256 act as 256, which also gives d * 256 >> 8 =
      // d.
      if (level == 255 || level < 0) want = d;
      else if (level == 0) want = std::max(d, s);
      else {
        int l = std::min(level, 256);
        want = (d * l + std::max(d, s) * (256 - l)) >> 8;
      }
      ASSERT_EQ(out[i], want) << "lighten level " << level;
    }
    out = rows.first;
    MultiplyRow(out.data(), rows.second.data(), out.size(), level);
    for (size_t i = 0; i < out.size(); ++i) {
      // b is the weight of the old byte, held between 1 and 256: every level below 0 acts as 0,
      // every level above 255 as 255. For d = 200, s = 100 at level 0 the product is 20200 >> 8 =
      // 78 and the result (200 + 255 * 78) >> 8 = 78.
      int d = rows.first[i], s = rows.second[i], b = std::clamp(level + 1, 1, 256);
      ASSERT_EQ(out[i], (b * d + (256 - b) * ((d * (s + 1)) >> 8)) >> 8) << "multiply level " << level;
    }
  }
  for (int level = 0; level <= 255; ++level) {  // the whole level range on a short row
    // 4099 is 16 * 256 + 3, so the sources 0 to 15 meet every destination byte, and three pairs
    // with source 16 form a tail after the last full 16-byte step.
    std::vector<uint8_t> d(rows.first.begin(), rows.first.begin() + 4099), s(rows.second.begin(), rows.second.begin() + 4099);
    std::vector<uint8_t> a = d, m = d;
    AddRow(a.data(), s.data(), a.size(), level);
    MultiplyRow(m.data(), s.data(), m.size(), level);
    for (size_t i = 0; i < d.size(); ++i) {
      int want = level == 0 ? std::min(d[i] + s[i], 255) : level == 255 ? d[i] : std::min(d[i] + (((255 - level) * s[i]) >> 8), 255);
      ASSERT_EQ(a[i], want);
      int b = level + 1;
      ASSERT_EQ(m[i], (b * d[i] + (256 - b) * ((d[i] * (s[i] + 1)) >> 8)) >> 8);
    }
  }
}

TEST(BlendModeRows, DocumentedPoints) {
  uint8_t d[3] = {100, 0, 255}, s[3] = {200, 255, 255};
  uint8_t a[3] = {20, 0, 255};
  AddRow(a, s, 3, 1);  // 254/256 of the source
  // Worked out, 50800 >> 8 is 198 and the sum 218. The next byte has 0 as its old value and so
  // shows the scaled source alone, 64770 >> 8 = 253.
  EXPECT_EQ(a[0], 20 + (254 * 200 >> 8));
  EXPECT_EQ(a[1], (254 * 255) >> 8);
  uint8_t l[3] = {100, 0, 255};
  LightenRow(l, s, 3, 128);  // (old + larger) / 2
  EXPECT_EQ(l[0], (100 + 200) / 2);
  EXPECT_EQ(l[1], 255 / 2);
  for (int level : {0, 77, 255}) {  // white multiplies to no change
    uint8_t m[3] = {d[0], d[1], d[2]}, white[3] = {255, 255, 255};
    // The product with white is (d * 256) >> 8 = d, so both weighted parts hold d and the level
    // cancels out.
    MultiplyRow(m, white, 3, level);
    EXPECT_EQ(0, memcmp(m, d, 3));
  }
}

// The level shifts the mask towards the destination. At 154, mask 100 gives a = 255 and keeps d,
// while mask 99 gives a = 254 and still mixes in 3 parts of the source. A very negative level
// pushes a below 3 for every mask byte, so the source is copied.
int MaskRule(int d, int s, int m, int level) {
  if (level >= 255) return d;
  int a = m + level + 1;
  if (a >= 255) return d;
  if (a <= 2) return s;
  return (d * a + s * (257 - a)) >> 8;
}

TEST(MaskRows, BlendAndFillFollowTheMaskForEveryMaskByte) {
  // Pixels: every mask byte against a grid of destination and source values.
  std::vector<uint8_t> dst, src, mask, palette(1024), indices;
  for (int i = 0; i < 256; ++i) {
    palette[4 * i] = static_cast<uint8_t>(i);
    palette[4 * i + 1] = static_cast<uint8_t>(i * 5);
    palette[4 * i + 2] = static_cast<uint8_t>(255 - i);
  }
  for (int m = 0; m < 256; ++m)
    for (int v = 0; v < 256; v += 15) {
      mask.push_back(static_cast<uint8_t>(m));
      indices.push_back(static_cast<uint8_t>(v + m));
      for (int c = 0; c < 3; ++c) {
        dst.push_back(static_cast<uint8_t>(v + c * 40));
        src.push_back(static_cast<uint8_t>(255 - v - c * 20));
      }
    }
  const size_t pixels = mask.size();
  // 253 and 254 lie on either side of an edge: at 253 only mask 0 still blends (a = 254), and from
  // 254 on every mask byte keeps the destination.
  for (int level : {-100000, -3, 0, 1, 100, 154, 253, 254, 255, 400}) {
    std::vector<uint8_t> out = dst, outPal = dst;
    MaskBlendRow24(out.data(), src.data(), pixels, mask.data(), level);
    MaskBlendRowPal(outPal.data(), indices.data(), palette.data(), pixels, mask.data(), level);
    for (size_t p = 0; p < pixels; ++p)
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(out[3 * p + c], MaskRule(dst[3 * p + c], src[3 * p + c], mask[p], level)) << "level " << level;
        ASSERT_EQ(outPal[3 * p + c], MaskRule(dst[3 * p + c], palette[4 * indices[p] + c], mask[p], level));
      }
  }
  const int colour = 0x00102030;  // blue 0x10, green 0x20, red 0x30
  std::vector<uint8_t> out = dst;
  MaskFillRow24(out.data(), mask.data(), pixels, colour);
  const int col[3] = {0x10, 0x20, 0x30};
  for (size_t p = 0; p < pixels; ++p)
    for (int c = 0; c < 3; ++c) {
      int m = mask[p], d = dst[3 * p + c];
      // MaskRule at level 0 with the colour as source, since a is then m + 1: the limits 255 and 2
      // become 254 and 1 for the mask byte.
      int want = m >= 254 ? d : m <= 1 ? col[c] : (col[c] * (256 - m) + d * (m + 1)) >> 8;
      ASSERT_EQ(out[3 * p + c], want);
    }
}

TEST(ByteRows, MultiplyAndReverseMultiply) {
  PairRows rows;
  std::vector<uint8_t> mul = rows.first, rev = rows.first;
  MulRow8(mul.data(), rows.second.data(), mul.size());
  RevMulRow8(rev.data(), rows.second.data(), rev.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    int d = rows.first[i], s = rows.second[i];
    ASSERT_EQ(mul[i], (d * (s + 1)) >> 8);
    // The mirror image of the plain product: both bytes are inverted, multiplied and inverted
    // back. For d = 100, s = 127 the plain row gives 50 and this one 255 - (19995 >> 8) = 177.
    ASSERT_EQ(rev[i], 255 - (((255 - d) * (256 - s)) >> 8));
  }
}

}  // namespace

#ifdef _WIN32
#include "core/platform/syshelpers.h"

namespace {

// Without a test override the cross-fade form follows the processor check.
TEST(CrossFadeRows, FormFollowsTheProcessorCheck) {
  // The override has to be off first, because a forced form would hide what the processor check
  // answers. The same pixel is then blended under both answers, and its value shows that the row
  // code follows them, not just RowBlendUsesMmx.
  SetRowBlendMmxOverride(-1);
  OverrideHasMmx(0);
  EXPECT_EQ(RowBlendUsesMmx(), 0);
  uint8_t first[3] = {3, 3, 3}, second[3] = {1, 1, 1}, out[3];
  BlendRow24(out, first, second, 1, 127);  // tables: (384 >> 8) + (129 >> 8) = 1; exact: 513 >> 8 = 2
  EXPECT_EQ(out[0], 1);
  OverrideHasMmx(1);
  EXPECT_EQ(RowBlendUsesMmx(), 1);
  BlendRow24(out, first, second, 1, 127);
  EXPECT_EQ(out[0], 2);
  OverrideHasMmx(-1);
}

}  // namespace
#endif
