// Alpha-page, glyph-mask and blend-mode draws on real pages, to the byte, with the
// destination's alpha page combined and the depth refusals.
#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "graphics/blend.h"
#include "tests/graphics/kernels/pixel_fixture.h"

namespace {

// The mask byte and the level add up to one weight a for the destination, and the source gets 257
// - a. With d = 100, s = 200, m = 50 and level = 100, a is 151 and the result is (15100 + 21200)
// >> 8 = 141. As the two weights sum to 257, the largest result is (255 * 257) >> 8 = 255, which
// still fits a byte.
int MaskRule(int d, int s, int m, int level) {
  if (level >= 255) return d;
  int a = m + level + 1;
  return a >= 255 ? d : a <= 2 ? s : (d * a + s * (257 - a)) >> 8;
}

TEST(AlphaDraws, ThroughTheSourceAlphaPageAndIntoTheDestinationAlpha) {
  Pages pages;
  for (int srcPal = 0; srcPal <= 1; ++srcPal)
    for (int level : {0, 100, 154, 255}) {
      PageRecord *s = pages.Make(20, 10, srcPal, 1), *sa = pages.Make(20, 10, 1, 2);
      PageRecord *d = pages.Make(24, 12, 0, 3), *da = pages.Make(24, 12, 1, 4);
      ASSERT_EQ(SetPageAlpha(s, sa, 1), 0);
      ASSERT_EQ(SetPageAlpha(d, da, 1), 0);
      // Both snapshots must come before the draw, because one call changes the picture and its
      // alpha page, and the rules below start from the old bytes of each.
      std::vector<uint8_t> old = Snapshot(d), oldAlpha = Snapshot(da);
      Rect rs = {3, 1, 16, 8}, rd = {6, 4, 16, 8};
      ASSERT_EQ(AlphaBlendByPage(s, &rs, d, &rd, level), 0);
      EXPECT_EQ(Snapshot(d), ExpectPerPixel(old, d, rd, [&](uint8_t *o, int x, int y) {
        const uint8_t *sp = Px(s, rs.x + x, rs.y + y);
        int m = *Px(sa, rs.x + x, rs.y + y);
        for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(MaskRule(o[c], srcPal ? s->palette[4 * sp[0] + c] : sp[c], m, level));
      })) << "level " << level;
      // Combined whatever the level, also when 255 drew nothing.
      EXPECT_EQ(Snapshot(da), ExpectPerPixel(oldAlpha, da, rd, [&](uint8_t *o, int x, int y) {
        // Mask 255 keeps the old alpha, as (o * 256) >> 8 = o, and mask 0 clears it. An alpha of
        // 200 under mask 127 becomes (200 * 128) >> 8 = 100. The level has no part in this
        // product.
        o[0] = static_cast<uint8_t>((o[0] * (*Px(sa, rs.x + x, rs.y + y) + 1)) >> 8);
      }));
    }
}

TEST(AlphaDraws, MaskEndsAndRefusals) {
  Pages pages;
  PageRecord *s = pages.Make(8, 8, 0, 1), *sa = pages.Make(8, 8, 1, 0), *d = pages.Make(8, 8, 0, 2);
  SetPageAlpha(s, sa, 1);
  Rect r = {0, 0, 8, 8};
  std::vector<uint8_t> old = Snapshot(d);
  std::fill_n(sa->bits, sa->stride * 8, 255);  // all transparent
  AlphaBlendByPage(s, &r, d, &r, 0);
  EXPECT_EQ(Snapshot(d), old);
  std::fill_n(sa->bits, sa->stride * 8, 0);  // all opaque: an exact copy
  AlphaBlendByPage(s, &r, d, &r, 0);
  EXPECT_EQ(Snapshot(d), Snapshot(s));

  PageRecord *d8 = pages.Make(8, 8, 1, 5), *plain = pages.Make(8, 8, 0, 6);
  std::vector<uint8_t> old8 = Snapshot(d8);
  EXPECT_EQ(AlphaBlendByPage(s, &r, d8, &r, 0), -1);     // never 24-bit pixels into an 8-bit page
  EXPECT_EQ(AlphaBlendByPage(plain, &r, d, &r, 0), -1);  // no alpha page
  EXPECT_EQ(Snapshot(d8), old8);
  // The mask is measured against the source rectangle, not the source page: 4 x 4 is refused for
  // the 8 x 8 rectangle and accepted for the 4 x 4 one.
  PageRecord *small = pages.Make(4, 4, 1, 7);
  EXPECT_EQ(AlphaBlendThroughMask(s, &r, small, d, &r, 0), -1);  // mask does not cover the source
  Rect part = {0, 0, 4, 4};
  EXPECT_EQ(AlphaBlendThroughMask(s, &part, small, d, &part, 0), 0);
}

TEST(AlphaDraws, ColourThroughAGlyphMask) {
  Pages pages;
  PageRecord *mask = pages.Make(16, 16, 1, 8), *d = pages.Make(20, 20, 0, 9), *da = pages.Make(20, 20, 1, 10);
  SetPageAlpha(d, da, 1);
  // This row puts both thresholds into the test whatever else the mask holds: 0 and 1 give the
  // plain colour, 2 to 7 and 248 to 253 blend, 254 and 255 keep the destination.
  for (int i = 0; i < 16; ++i) *Px(mask, i, 0) = static_cast<uint8_t>(i < 8 ? i : 255 - (i - 8));  // 0,1,2.. and 255,254..
  std::vector<uint8_t> old = Snapshot(d), oldAlpha = Snapshot(da);
  Rect rm = {0, 0, 16, 16}, rd = {2, 3, 16, 16};
  const int colour = 0x00336699, col[3] = {0x33, 0x66, 0x99};
  ASSERT_EQ(FillColorThroughMask(mask, &rm, d, &rd, colour), 0);
  EXPECT_EQ(Snapshot(d), ExpectPerPixel(old, d, rd, [&](uint8_t *o, int x, int y) {
    int m = *Px(mask, x, y);
    // Same arithmetic as MaskRule at level 0 with the colour as source. Colour byte 51 over 100
    // under mask 127 gives (51 * 129 + 100 * 128) >> 8 = 75.
    for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(m >= 254 ? o[c] : m <= 1 ? col[c] : (col[c] * (256 - m) + o[c] * (m + 1)) >> 8);
  }));
  EXPECT_EQ(Snapshot(da), ExpectPerPixel(oldAlpha, da, rd, [&](uint8_t *o, int x, int y) {
    o[0] = static_cast<uint8_t>((o[0] * (*Px(mask, x, y) + 1)) >> 8);
  }));
  PageRecord *d8 = pages.Make(20, 20, 1, 11);
  EXPECT_EQ(FillColorThroughMask(mask, &rm, d8, &rd, colour), -1);
}

TEST(BlendModes, RectangleDrawsFollowTheRowRulesAndRefuse8Bit) {
  Pages pages;
  typedef int32_t (*Draw)(const PageRecord *, const Rect *, PageRecord *, const Rect *, int32_t);
  struct Case {
    Draw draw;
    int (*rule)(int d, int s, int level);
  };
  // Level 255 keeps the destination in all three rules. For d = 100, s = 200 at level 128, adding
  // gives 100 + ((127 * 200) >> 8) = 199 and lightening gives (100 * 128 + 200 * 128) >> 8 = 150.
  static const Case cases[] = {
      {AddBlend24, [](int d, int s, int l) { return l == 255 ? d : l == 0 ? std::min(d + s, 255) : std::min(d + (((255 - l) * s) >> 8), 255); }},
      {LightenBlend24, [](int d, int s, int l) { return l == 255 ? d : l == 0 ? std::max(d, s) : (d * l + std::max(d, s) * (256 - l)) >> 8; }},
      {MultiplyBlend24, [](int d, int s, int l) { return ((l + 1) * d + (255 - l) * ((d * (s + 1)) >> 8)) >> 8; }},
  };
  for (const Case &c : cases)
    for (int level : {0, 1, 128, 255}) {
      PageRecord *s = pages.Make(15, 6, 0, 12), *d = pages.Make(15, 6, 0, 13);
      std::vector<uint8_t> old = Snapshot(d);
      // The source starts at the first pixel and the destination at the second, so the 42-byte
      // rows begin at different offsets within their pages, and column 0 of the destination has to
      // stay as it was.
      Rect rs = {0, 0, 14, 6}, rd = {1, 0, 14, 6};
      ASSERT_EQ(c.draw(s, &rs, d, &rd, level), 0);
      EXPECT_EQ(Snapshot(d), ExpectPerPixel(old, d, rd, [&](uint8_t *o, int x, int y) {
        for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(c.rule(o[k], Px(s, x, y)[k], level));
      }));
      PageRecord *p8 = pages.Make(15, 6, 1, 14);
      EXPECT_EQ(c.draw(p8, &rs, d, &rd, level), -1);
      EXPECT_EQ(c.draw(s, &rs, p8, &rd, level), -1);
    }
}

}  // namespace
