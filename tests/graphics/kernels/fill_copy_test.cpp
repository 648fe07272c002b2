// Fills, tints, copies, exchanges and cross-fades on real pages, to the byte: inside
// the clipped rectangle by the rule, everywhere else (row padding included) unchanged.
#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "graphics/fill_copy.h"
#include "graphics/kernel_rows.h"
#include "tests/graphics/kernels/pixel_fixture.h"

namespace {

const int kColour = 0x00A05010;  // blue 0xA0, green 0x50, red 0x10

TEST(Fills, FillClipsAndWritesTheColourInEachDepth) {
  Pages pages;
  for (int paletted = 0; paletted <= 1; ++paletted) {
    PageRecord *p = pages.Make(13, 9, paletted, 5);
    std::vector<uint8_t> old = Snapshot(p);
    // On the 13 x 9 page, columns -3 to 4 shrink to 0 to 4 and rows 4 to 103 shrink to 4 to 8. The
    // call writes the clipped rectangle back into r, so a caller that needs the original must keep
    // a copy.
    Rect r = {-3, 4, 8, 100};
    EXPECT_EQ(FillPageRect(p, &r, kColour), 0);
    const Rect want = {0, 4, 5, 5};
    EXPECT_EQ(r.x, want.x); EXPECT_EQ(r.y, want.y); EXPECT_EQ(r.w, want.w); EXPECT_EQ(r.h, want.h);
    // An 8-bit page takes the low byte of the colour, 0x10, as its pixel value. A 24-bit pixel
    // stores the colour from its high byte down: blue, green, red.
    auto expected = ExpectPerPixel(old, p, want, [&](uint8_t *o, int, int) {
      if (paletted) o[0] = 0x10;
      else { o[0] = 0xA0; o[1] = 0x50; o[2] = 0x10; }
    });
    EXPECT_EQ(Snapshot(p), expected);
    // x = 13 equals the page width, so nothing is left after clipping. That returns 1, apart from
    // both success (0) and a refusal (-1), and the page must still equal the result of the first
    // fill.
    Rect off = {13, 0, 5, 5};
    EXPECT_EQ(FillPageRect(p, &off, kColour), 1);
    EXPECT_EQ(Snapshot(p), expected);
  }
}

TEST(Fills, TintRulesMatchTheirFormulas) {
  Pages pages;
  const int col[3] = {0xA0, 0x50, 0x10};
  // Each case pairs a page call with the same rule for one byte, where d is the old byte and c the
  // matching colour byte. The lambdas capture nothing, which is what lets them convert to these
  // plain function pointers.
  struct Case {
    const char *name;
    int32_t (*run)(PageRecord *, Rect *);
    int (*rule)(int d, int c);
  };
  // Overlay darkens below 128 and lightens from there on. With c = 80, d = 100 gives 16000 / 255 =
  // 62, while d = 200 gives 2 * (280 - 62) - 255 = 181. Multiplying 100 by c = 80 gives (100 * 81)
  // >> 8 = 31. Reverse ignores the colour.
  static const Case cases[] = {
      {"mul", [](PageRecord *p, Rect *r) { return MulFillPageRect(p, r, kColour); },
       [](int d, int c) { return (d * (c + 1)) >> 8; }},
      {"overlay", [](PageRecord *p, Rect *r) { return OverlayFillPageRect(p, r, kColour); },
       [](int d, int c) { return d < 128 ? (2 * d * c) / 255 : 2 * (d + c - (d * c) / 255) - 255; }},
      {"reverse", [](PageRecord *p, Rect *r) { return ReversePageRect(p, r); }, [](int d, int) { return 255 - d; }},
  };
  for (const Case &c : cases) {
    PageRecord *p = pages.Make(90, 40, 0, 11);
    std::vector<uint8_t> old = Snapshot(p);
    // The rectangle ends at column 87 and row 38, inside the page, so clipping leaves r as it is
    // and a border on every side checks that nothing outside is touched.
    Rect r = {3, 2, 85, 37};
    ASSERT_EQ(c.run(p, &r), 0) << c.name;
    auto expected = ExpectPerPixel(old, p, r, [&](uint8_t *o, int, int) {
      for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(c.rule(o[k], col[k]));
    });
    EXPECT_EQ(Snapshot(p), expected) << c.name;
    PageRecord *p8 = pages.Make(4, 4, 1, 1);
    std::vector<uint8_t> old8 = Snapshot(p8);
    Rect all = {0, 0, 4, 4};
    EXPECT_EQ(c.run(p8, &all), -1) << c.name;  // 24-bit only
    EXPECT_EQ(Snapshot(p8), old8);
  }
  // Overlay with black: d < 128 to 0, d >= 128 to 2d - 255.
  PageRecord *p = pages.Make(256, 1, 0, 0);
  // A ramp with one column for each byte value, equal in all three channels, so checking the green
  // byte of each column covers every possible d.
  for (int x = 0; x < 256; ++x) Px(p, x, 0)[0] = Px(p, x, 0)[1] = Px(p, x, 0)[2] = static_cast<uint8_t>(x);
  Rect r = {0, 0, 256, 1};
  OverlayFillPageRect(p, &r, 0);
  for (int x = 0; x < 256; ++x) ASSERT_EQ(Px(p, x, 0)[1], x < 128 ? 0 : 2 * x - 255);
}

TEST(Fills, BlendFillWeightsAndClampsItsFactor) {
  Pages pages;
  for (int paletted = 0; paletted <= 1; ++paletted) {
    for (int k : {-5, 1, 2, 100, 200, 256, 300}) {
      PageRecord *p = pages.Make(21, 7, paletted, 3 + k);
      std::vector<uint8_t> old = Snapshot(p);
      Rect r = {1, 1, 19, 5};
      ASSERT_EQ(BlendFillPageRect(p, &r, kColour, k), 0);
      // The destination weighs kk and the colour 257 - kk. At 1 the result is exactly the colour,
      // (d + 256 * c) >> 8 = c, and at 256 exactly the destination, so -5 acts as 1 and 300 as
      // 256. In between, d = 200 and c = 80 with k = 100 give (20000 + 12560) >> 8 = 127.
      const int kk = std::clamp(k, 1, 256);
      // On an 8-bit page the stored index itself is blended with 0x10; the palette takes no part.
      auto expected = ExpectPerPixel(old, p, r, [&](uint8_t *o, int, int) {
        if (paletted) o[0] = static_cast<uint8_t>((o[0] * kk + 0x10 * (257 - kk)) >> 8);
        else
          for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((o[c] * kk + (c == 0 ? 0xA0 : c == 1 ? 0x50 : 0x10) * (257 - kk)) >> 8);
      });
      EXPECT_EQ(Snapshot(p), expected) << "k " << k;
    }
  }
}

TEST(Fills, SepiaRecoloursByBrightness) {
  Pages pages;
  const int dark = 0x00204060, light = 0x00E0D0C0;
  const int dk[3] = {0x20, 0x40, 0x60}, lt[3] = {0xE0, 0xD0, 0xC0};
  // Brightness l weighs green 4, red 2 and blue 1, plus 1, so it runs from 1 to 1786. Black gives
  // the dark colour exactly, since the light part adds less than 1. White stops short of the light
  // one: in blue, (263 * 0x20 + 1786 * 0xE0) / 2048 = 199, not 224.
  auto sepia = [&](const uint8_t *px, int c) {
    int l = px[0] + 4 * px[1] + 2 * px[2] + 1;
    return ((2049 - l) * dk[c] + l * lt[c]) / 2048;
  };
  for (int withLevel = 0; withLevel <= 1; ++withLevel) {
    PageRecord *p = pages.Make(30, 12, 0, 21);
    std::vector<uint8_t> old = Snapshot(p);
    Rect r = {5, -2, 20, 10};
    ASSERT_EQ(SepiaPageRect(p, &r, dark, light, withLevel, 90), 0);
    auto expected = ExpectPerPixel(old, p, r, [&](uint8_t *o, int, int) {
      // The pixel is copied first because o is overwritten channel by channel, while the
      // brightness needs all three old bytes each time. With a level of 90 the old byte weighs 91
      // and the sepia byte 166, in the 257 sum used by the other blends.
      uint8_t px[3] = {o[0], o[1], o[2]};
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(withLevel ? (px[c] * 91 + sepia(px, c) * 166) / 256 : sepia(px, c));
    });
    EXPECT_EQ(Snapshot(p), expected);
  }
  // dark = light: the colour itself whatever the brightness.
  PageRecord *p = pages.Make(16, 16, 0, 2);
  Rect r = {0, 0, 16, 16};
  // The two weights sum to 2049, so equal colours give c * 2049 / 2048, which is c again for any
  // byte: 0xA0 yields 327840 / 2048 = 160.
  SepiaPageRect(p, &r, kColour, kColour, 0, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_TRUE(Px(p, x, y)[0] == 0xA0 && Px(p, x, y)[1] == 0x50 && Px(p, x, y)[2] == 0x10);
  // 8-bit: the palette is recoloured, the indices stay.
  PageRecord *p8 = pages.Make(8, 8, 1, 4);
  // The old palette is copied because the recolouring happens in place and the expected entries
  // are computed from the values before the call.
  std::vector<uint8_t> indices = Snapshot(p8), palette(p8->palette, p8->palette + 1024);
  // Only pixel (7, 7) of the rectangle lies on the page, yet all 256 entries are expected to
  // change: on an 8-bit page the rectangle decides whether to recolour, not where.
  Rect r8 = {7, 7, 3, 3};
  ASSERT_EQ(SepiaPageRect(p8, &r8, dark, light, 0, 0), 0);
  EXPECT_EQ(Snapshot(p8), indices);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(p8->palette[4 * i + c], sepia(&palette[4 * i], c));
  Rect outside = {8, 0, 3, 3};  // must still clip to something
  std::vector<uint8_t> pal2(p8->palette, p8->palette + 1024);
  // Returning 1 must come before any palette write; otherwise a call that touches no pixel would
  // recolour the whole page.
  EXPECT_EQ(SepiaPageRect(p8, &outside, 0, 0xFFFFFF, 0, 0), 1);
  EXPECT_TRUE(std::equal(pal2.begin(), pal2.end(), p8->palette));
}

// A copy within one page in each direction equals a copy from an untouched snapshot.
TEST(Copies, OverlappingCopiesOnOnePageReadTheUntouchedSource) {
  Pages pages;
  const Rect src = {8, 8, 20, 12};
  // The direction of the move decides which copying order is correct. Moving by {0, 1} from the
  // top row down would overwrite row 9 before it is read, and {1, 0} has the same problem from
  // left to right; the negative moves break in the opposite order. {0, 0} must leave the page
  // unchanged.
  const int moves[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {3, 2}, {-5, -3}, {7, 0}, {0, 0}};
  for (int paletted = 0; paletted <= 1; ++paletted)
    for (auto &m : moves) {
      PageRecord *p = pages.Make(40, 30, paletted, 9);
      std::vector<uint8_t> old = Snapshot(p);
      Rect s = src, d = {src.x + m[0], src.y + m[1], src.w, src.h};
      ASSERT_EQ(PageCopyRect(p, &s, p, &d), 0);
      const int bpp = paletted ? 1 : 3;
      auto expected = ExpectPerPixel(old, p, d, [&](uint8_t *o, int x, int y) {
        // Reads the snapshot with the geometry of p. Reading p itself would compare the copy with
        // bytes it may already have overwritten.
        std::copy_n(Px(old, p, s.x + x, s.y + y), bpp, o);
      });
      ASSERT_EQ(Snapshot(p), expected) << "move " << m[0] << "," << m[1] << " paletted " << paletted;
    }
}

TEST(Copies, DepthCombinations) {
  Pages pages;
  PageRecord *p8 = pages.Make(10, 6, 1, 1), *p24 = pages.Make(12, 8, 0, 2);
  Rect s = {1, 1, 8, 4}, d = {3, 2, 8, 4};
  std::vector<uint8_t> old = Snapshot(p24);
  ASSERT_EQ(PageCopyRect(p8, &s, p24, &d), 0);  // through the source palette
  auto expected = ExpectPerPixel(old, p24, d, [&](uint8_t *o, int x, int y) {
    std::copy_n(p8->palette + 4 * *Px(p8, s.x + x, s.y + y), 3, o);
  });
  EXPECT_EQ(Snapshot(p24), expected);
  std::vector<uint8_t> old8 = Snapshot(p8);
  // Conversion goes one way only: a palette turns an index into a colour, but 24-bit pixels are
  // not reduced to indices. PageCopyRect24 is stricter still and refuses the 8-bit source that
  // PageCopyRect has just accepted.
  EXPECT_EQ(PageCopyRect(p24, &d, p8, &s), -1);  // 24 -> 8: nothing
  EXPECT_EQ(PageCopyRect24(p8, &s, p24, &d), -1);
  EXPECT_EQ(Snapshot(p8), old8);
  // Columns 5 to 12 and rows 5 to 8 leave the 10 x 6 page. Unlike a fill, which clips, the copy
  // refuses the whole rectangle and writes nothing.
  Rect bad = {5, 5, 8, 4};  // reaches outside the 8-bit page
  EXPECT_EQ(PageCopyRect(p8, &bad, p24, &d), -1);
  EXPECT_EQ(Snapshot(p24), expected);
}

TEST(Copies, SwapExchangesAndRefusesMixedDepths) {
  Pages pages;
  for (int paletted = 0; paletted <= 1; ++paletted) {
    PageRecord *a = pages.Make(9, 9, paletted, 3), *b = pages.Make(11, 7, paletted, 4);
    std::vector<uint8_t> oldA = Snapshot(a), oldB = Snapshot(b);
    Rect ra = {1, 2, 6, 5}, rb = {4, 0, 6, 5};
    ASSERT_EQ(PageSwapRect(a, &ra, b, &rb), 0);
    const int bpp = paletted ? 1 : 3;
    // Each page is compared with the snapshot of the other. A swap that wrote one side before
    // saving it would give both pages the same pixels and fail one of the two checks.
    EXPECT_EQ(Snapshot(a), ExpectPerPixel(oldA, a, ra, [&](uint8_t *o, int x, int y) { std::copy_n(Px(oldB, b, rb.x + x, rb.y + y), bpp, o); }));
    EXPECT_EQ(Snapshot(b), ExpectPerPixel(oldB, b, rb, [&](uint8_t *o, int x, int y) { std::copy_n(Px(oldA, a, ra.x + x, ra.y + y), bpp, o); }));
  }
  PageRecord *a = pages.Make(4, 4, 0, 1), *b = pages.Make(4, 4, 1, 2);
  std::vector<uint8_t> oldA = Snapshot(a), oldB = Snapshot(b);
  Rect r = {0, 0, 4, 4};
  EXPECT_EQ(PageSwapRect(a, &r, b, &r), -1);
  // Both sides are the same 8-bit page here, so this refusal is about the depth itself and not
  // about a mixture of depths.
  EXPECT_EQ(PageSwapRect24(b, &r, b, &r), -1);
  EXPECT_EQ(Snapshot(a), oldA);
  EXPECT_EQ(Snapshot(b), oldB);
}

TEST(CrossFades, PageBlendInEachDepthAndForm) {
  Pages pages;
  for (int mmx = 0; mmx <= 1; ++mmx) {
    // Forces one of the two cross-fade forms: 1 for the exact sum, 0 for the tables. The setting
    // outlives the call, hence the -1 after the loop, which gives the choice back to the processor
    // check.
    SetRowBlendMmxOverride(mmx);
    for (int level : {0, 1, 100, 254, 255}) {
      for (int combo = 0; combo < 3; ++combo) {  // 24->24, 8->8, 8->24
        int srcPal = combo != 0, dstPal = combo == 1;
        PageRecord *s = pages.Make(17, 9, srcPal, 30 + level), *d = pages.Make(19, 11, dstPal, 40 + level);
        std::vector<uint8_t> old = Snapshot(d);
        Rect rs = {2, 1, 15, 8}, rd = {1, 3, 15, 8};
        ASSERT_EQ(PageBlendRect(s, &rs, d, &rd, level), 0);
        auto expected = ExpectPerPixel(old, d, rd, [&](uint8_t *o, int x, int y) {
          const uint8_t *sp = Px(s, rs.x + x, rs.y + y);
          for (int c = 0; c < (dstPal ? 1 : 3); ++c) {
            int second = srcPal && !dstPal ? s->palette[4 * sp[0] + c] : sp[c];
            // Only 24 to 24 depends on the form. An 8-bit destination uses the exact sum in both,
            // and a palette source drawn on 24 bits uses the tables in both.
            bool tabled = (combo == 0 && !mmx) || combo == 2;
            // The tables shift each product on its own and so lose two fractions. For 10 over 10
            // at level 100 the exact sum is (1010 + 1560) >> 8 = 10, but the tables give 3 + 6 =
            // 9.
            o[c] = static_cast<uint8_t>(tabled ? ((o[c] * (level + 1)) >> 8) + ((second * (256 - level)) >> 8)
                                               : (o[c] * (level + 1) + second * (256 - level)) >> 8);
          }
        });
        ASSERT_EQ(Snapshot(d), expected) << "mmx " << mmx << " level " << level << " combo " << combo;
      }
    }
    // Level 0 is the source exactly, 255 the destination exactly.
    PageRecord *s = pages.Make(8, 8, 0, 1), *d = pages.Make(8, 8, 0, 2);
    std::vector<uint8_t> old = Snapshot(d);
    Rect r = {0, 0, 8, 8};
    PageBlendRect(s, &r, d, &r, 255);
    EXPECT_EQ(Snapshot(d), old);
    PageBlendRect(s, &r, d, &r, 0);
    EXPECT_EQ(Snapshot(d), Snapshot(s));
  }
  SetRowBlendMmxOverride(-1);
  PageRecord *s24 = pages.Make(4, 4, 0, 1), *d8 = pages.Make(4, 4, 1, 2);
  Rect r = {0, 0, 4, 4};
  EXPECT_EQ(PageBlendRect(s24, &r, d8, &r, 0), -1);
}

TEST(CrossFades, SameRowOverlapBlendsWithTheUntouchedSource) {
  Pages pages;
  for (int mmx = 0; mmx <= 1; ++mmx) {
    SetRowBlendMmxOverride(mmx);
    // Writing column 9 at shift 1 changes the source of column 10, so a plain left-to-right blend
    // would feed on its own output; at shift -3 a right-to-left one would. Both forms must
    // therefore work as if the source had been read first.
    for (int shift : {-3, 1, 5}) {
      PageRecord *p = pages.Make(40, 6, 1, 77);
      std::vector<uint8_t> old = Snapshot(p);
      Rect s = {8, 1, 24, 4}, d = {8 + shift, 1, 24, 4};
      ASSERT_EQ(PageBlendRect(p, &s, p, &d, 60), 0);
      auto expected = ExpectPerPixel(old, p, d, [&](uint8_t *o, int x, int y) {
        o[0] = static_cast<uint8_t>((o[0] * 61 + *Px(old, p, s.x + x, s.y + y) * 196) >> 8);
      });
      EXPECT_EQ(Snapshot(p), expected) << "shift " << shift;
    }
  }
  SetRowBlendMmxOverride(-1);
}

TEST(ByteRules, MaskMultipliesAndTableMaps) {
  Pages pages;
  PageRecord *s = pages.Make(12, 5, 1, 8), *d = pages.Make(10, 7, 1, 9);
  Rect rs = {2, 0, 9, 5}, rd = {0, 2, 9, 5};
  for (int reverse = 0; reverse <= 1; ++reverse) {
    // Taken anew in each pass, because the reverse pass starts from the page that the first
    // multiplication has already changed.
    std::vector<uint8_t> old = Snapshot(d);
    ASSERT_EQ(reverse ? RevMulCopyMask8(s, &rs, d, &rd) : MulCopyMask8(s, &rs, d, &rd), 0);
    EXPECT_EQ(Snapshot(d), ExpectPerPixel(old, d, rd, [&](uint8_t *o, int x, int y) {
      int sv = *Px(s, rs.x + x, rs.y + y);
      // Source 255 keeps the byte in the plain rule and 0 clears it. In the reverse rule 0 keeps
      // the byte and 255 gives 255, as (255 - o) * 1 >> 8 is 0.
      o[0] = static_cast<uint8_t>(reverse ? 255 - (((255 - o[0]) * (256 - sv)) >> 8) : (o[0] * (sv + 1)) >> 8);
    }));
  }
  PageRecord *d24 = pages.Make(10, 7, 0, 1);
  EXPECT_EQ(MulCopyMask8(s, &rs, d24, &rd), -1);
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  std::vector<uint8_t> old = Snapshot(d);
  ASSERT_EQ(PageMapByTable(s, d, table), 0);  // common area 10 x 5 from the top left
  EXPECT_EQ(Snapshot(d), ExpectPerPixel(old, d, Rect{0, 0, 10, 5}, [&](uint8_t *o, int x, int y) { o[0] = table[*Px(s, x, y)]; }));
  // Unlike PageMapByTable, which writes only the area common to both pages, this returns a page of
  // the source's own size, so every pixel is mapped.
  PageRecord *m = MakeMappedPage(s, table);
  pages.made.push_back(m);
  ASSERT_EQ(m->width, 12);
  ASSERT_EQ(m->height, 5);
  EXPECT_EQ(m->keep, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(*Px(m, x, y), table[*Px(s, x, y)]);
}

}  // namespace
