// The rotating, stretching, mosaic and outline kernels against references written in
// the test from the documented formulas, the documented edge cases, and hostile
// angles, zooms and rectangles.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "core/util/random.h"
#include "graphics/page.h"
#include "graphics/transform_copy.h"
#include "tests/graphics/kernels/pixel_fixture.h"

namespace {

// The nearest-sampling path: expected destination (and destination alpha) bytes.
void RefGeneral(const PageRecord *src, Rect sr, const PageRecord *dst, Rect dr, double angle, double zx, double zy,
                std::vector<uint8_t> *out, std::vector<uint8_t> *alphaOut) {
  // The centres are taken before clipping cuts the rectangles, so a partly visible destination
  // shows the same part of the picture as a whole one would.
  const int64_t cx = sr.x + sr.w / 2, cy = sr.y + sr.h / 2, ex = dr.x + dr.w / 2, ey = dr.y + dr.h / 2;
  if (ClipRectToPage(src, &sr) || ClipRectToPage(dst, &dr)) return;
  // The mapping runs from destination to source, hence the negated angle; the factor is pi / 180.
  // ux and vx are the source movement, in 1/65536 pixel, for one column to the right, uy and vy
  // for one row down. Dividing u by zx and v by zy zooms along the source's own axes, and a
  // negative zoom mirrors.
  const double t = -angle * 0.017453292519444445;
  const int64_t ux = int64_t(cos(t) * 65536 / zx), vx = int64_t(sin(t) * 65536 / zy);
  const int64_t uy = int64_t(-sin(t) * 65536 / zx), vy = int64_t(cos(t) * 65536 / zy);
  const int dbpp = dst->paletted ? 1 : 3, sbpp = src->paletted ? 1 : 3;
  for (int64_t y = 0; y < dr.h; ++y) {
    bool seen = false;
    for (int64_t x = 0; x < dr.w; ++x) {
      // Destination pixel (ex, ey) lands exactly on (cx, cy); the other pixels are whole steps
      // away from it, so no rounding error builds up along a row.
      const int64_t u = cx * 65536 - ux * (ex - dr.x) - uy * (ey - dr.y) + y * uy + x * ux;
      const int64_t v = cy * 65536 - vx * (ex - dr.x) - vy * (ey - dr.y) + y * vy + x * vx;
      const bool inside = u >= int64_t(sr.x) * 65536 && u < int64_t(sr.x + sr.w) * 65536 &&
                          v >= int64_t(sr.y) * 65536 && v < int64_t(sr.y + sr.h) * 65536;
      if (!inside) {
        // A straight line crosses a rectangle in one unbroken run, so once the row has left the
        // source it cannot come back.
        if (seen) break;
        continue;
      }
      seen = true;
      const int64_t px = u >> 16, py = v >> 16;
      const uint8_t *in = src->bits + py * src->stride + px * sbpp;
      uint8_t *o = out->data() + (dr.y + y) * dst->stride + (dr.x + x) * dbpp;
      // 8-bit onto 24-bit goes through the palette, four bytes an entry, and 8-bit onto 8-bit
      // copies the index. The caller must not pass 24-bit onto 8-bit, as this branch writes three
      // bytes.
      if (sbpp == 3) memcpy(o, in, 3);
      else if (dbpp == 3) memcpy(o, src->palette + 4 * *in, 3);
      else *o = *in;
      if (alphaOut) {
        const PageRecord *sa = src->alphaPage;
        (*alphaOut)[(dr.y + y) * dst->alphaPage->stride + dr.x + x] = sa ? sa->bits[py * sa->stride + px] : 0;
      }
    }
  }
}

struct Transforms : ::testing::Test {
  Pages pages;
  PageRecord *WithAlpha(PageRecord *p, uint32_t seed) {
    PageRecord *a = pages.Make(p->width, p->height, 1, seed);
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(0, SetPageAlpha(p, a, 0));
    return a;
  }
};

TEST_F(Transforms, RotationAndMirrorMatchTheReference) {
  // Whole turns are left out, because they take the unrotated path with its own centring.
  const double angles[] = {90, 45, 30, -17.5, 180, 1000.25};
  const double zooms[][2] = {{1, 1}, {-1, 1}, {1.5, 0.7}, {-0.6, -1.3}, {2.5, 2.5}};
  const int depths[][2] = {{0, 0}, {1, 0}, {1, 1}};
  for (const auto &dp : depths)
    for (double a : angles)
      for (const auto &z : zooms) {
        PageRecord *src = pages.Make(23, 17, dp[0], 3), *dst = pages.Make(29, 31, dp[1], 4);
        WithAlpha(src, 5);
        WithAlpha(dst, 6);
        const Rect s = {2, 1, 19, 15}, d = {-3, 2, 30, 27};
        std::vector<uint8_t> want = Snapshot(dst), wantAlpha = Snapshot(dst->alphaPage);
        RefGeneral(src, s, dst, d, a, z[0], z[1], &want, &wantAlpha);
        PageModifyCopy(src, &s, dst, &d, a, z[0], z[1]);
        EXPECT_EQ(Snapshot(dst), want) << "angle " << a << " zoom " << z[0] << "," << z[1] << " depths " << dp[0] << dp[1];
        EXPECT_EQ(Snapshot(dst->alphaPage), wantAlpha) << "angle " << a;
      }
  // A quarter turn about the centres: destination (x, y) shows source (y, 4 - x).
  PageRecord *src = pages.Make(5, 5, 0, 8), *dst = pages.Make(5, 5, 0, 9);
  const Rect r = {0, 0, 5, 5};
  // With both centres at (2, 2), uy is 65536 and vx is -65536, so u = y and v = 4 - x: the top
  // right pixel (4, 0) shows source (0, 0).
  PageModifyCopy(src, &r, dst, &r, 90.0, 1.0, 1.0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(0, memcmp(Px(dst, x, y), Px(src, y, 4 - x), 3)) << x << "," << y;
}

TEST_F(Transforms, UnrotatedCopiesCentreAndIgnoreWholeTurns) {
  PageRecord *src = pages.Make(4, 4, 0, 1);
  WithAlpha(src, 2);
  std::vector<uint8_t> first;
  // These angles must all give the same bytes; 0.0004 degrees is small enough to count as no
  // rotation.
  for (double angle : {0.0, 360.0, 0.0004, -720.0}) {
    PageRecord *dst = pages.Make(9, 9, 0, 3);
    PageRecord *da = WithAlpha(dst, 4);
    const std::vector<uint8_t> old = Snapshot(dst);
    const Rect s = {0, 0, 4, 4}, d = {1, 1, 7, 7};
    PageModifyCopy(src, &s, dst, &d, angle, 1.0, 1.0);
    // (7 - 4 + 1) / 2 = 2: the extra pixel of an odd difference lies left and top.
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        // The picture starts at 1 + 2 = 3. RefGeneral would match centre 4 with source centre 2
        // and start at 2, so it cannot serve as the reference here.
        const bool in = x >= 3 && x < 7 && y >= 3 && y < 7;
        EXPECT_EQ(0, memcmp(Px(dst, x, y), in ? Px(src, x - 3, y - 3) : Px(old, dst, x, y), 3)) << x << "," << y;
        if (in) {
          EXPECT_EQ(*Px(da, x, y), *Px(src->alphaPage, x - 3, y - 3));
        }
      }
    if (first.empty()) first = Snapshot(dst);
    else EXPECT_EQ(Snapshot(dst), first) << angle;
  }
  // Without a source alpha page the destination rectangle's alpha becomes opaque.
  PageRecord *plain = pages.Make(4, 4, 0, 1), *dst = pages.Make(9, 9, 0, 3);
  PageRecord *da = WithAlpha(dst, 4);
  const Rect s = {0, 0, 4, 4}, d = {1, 1, 7, 7};
  // At zoom 2 the source becomes 8 by 8 and covers the whole 7 by 7 rectangle, so each alpha byte
  // in it must be 0.
  PageModifyCopy(plain, &s, dst, &d, 0, 2.0, 2.0);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      if (InRect(d, x, y)) {
        EXPECT_EQ(*Px(da, x, y), 0) << x << "," << y;
      }
  // Zooms within 0.002 of 0, and 24-bit onto 8-bit, draw nothing.
  PageRecord *dst8 = pages.Make(9, 9, 1, 5);
  const std::vector<uint8_t> before = Snapshot(dst), before8 = Snapshot(dst8);
  PageModifyCopy(src, &s, dst, &d, 0, 0.002, 1.0);
  PageModifyCopy(src, &s, dst, &d, 30, 1.0, -0.002);
  PageModifyCopy(src, &s, dst8, &d, 30, 1.0, 1.0);
  EXPECT_EQ(Snapshot(dst), before);
  EXPECT_EQ(Snapshot(dst8), before8);
}

TEST_F(Transforms, HostileRotationArgumentsEnd) {
  PageRecord *src = pages.Make(64, 48, 0, 1), *dst = pages.Make(70, 50, 0, 2);
  WithAlpha(dst, 3);
  // The values serve as angles and as zooms. 0.0021 lies just above the 0.002 that draws nothing
  // and gives a step of about 31 million, some 476 source pixels per destination pixel.
  const double values[] = {NAN, INFINITY, -INFINITY, 1e30, -1e30, 3e38, 0.0021, -0.0021, 1e-30};
  const Rect rects[] = {{0, 0, 64, 48}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, {-5, -5, 0, -1}};
  for (double v : values)
    for (const Rect &s : rects)
      for (const Rect &d : rects) {
        PageModifyCopy(src, &s, dst, &d, v, 1.0, 1.0);
        PageModifyCopy(src, &s, dst, &d, 30.0, v, 1.0);
        PageModifyCopy(src, &s, dst, &d, 0.0, v, v);
        PageModifyCopy(src, &s, dst, &d, 45.0, -1.0, v);
        PageStretchCopy(src, &s, dst, &d);
      }
}

TEST_F(Transforms, StretchDocumentedCases) {
  PageRecord *src = pages.Make(10, 3, 0, 1);
  // 10 columns onto 20: every source pixel twice.
  PageRecord *wide = pages.Make(20, 3, 0, 2);
  Rect s = {0, 0, 10, 3}, d = {0, 0, 20, 3};
  PageStretchCopy(src, &s, wide, &d);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(0, memcmp(Px(wide, x, 1), Px(src, x / 2, 1), 3)) << x;
  // Onto 5: source pixels 1, 3, 5, 7 and 9.
  PageRecord *narrow = pages.Make(5, 3, 0, 3);
  d = {0, 0, 5, 3};
  PageStretchCopy(src, &s, narrow, &d);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(0, memcmp(Px(narrow, x, 2), Px(src, 2 * x + 1, 2), 3)) << x;
  // A source starting 5 left of its page, 20 wide, onto 40 at x 10: the 15 visible
  // columns fill destination columns 20 to 49 at the scale of 2.
  PageRecord *src20 = pages.Make(20, 3, 0, 9), *big = pages.Make(60, 3, 0, 4);
  const std::vector<uint8_t> old = Snapshot(big);
  s = {-5, 0, 20, 3};
  d = {10, 0, 40, 3};
  // The 5 hidden source columns still take up 10 destination columns at scale 2, so drawing starts
  // at 10 + 10 = 20, and 15 * 2 columns end before 50.
  PageStretchCopy(src20, &s, big, &d);
  for (int x = 0; x < 60; ++x)
    EXPECT_EQ(0, memcmp(Px(big, x, 0), x >= 20 && x < 50 ? Px(src20, (x - 20) / 2, 0) : Px(old, big, x, 0), 3)) << x;
  // Rows: 3 onto 7 stretch (each repeated row a copy), 7 onto 3 shrink; 8-bit onto
  // 24-bit through the palette.
  PageRecord *tall = pages.Make(4, 7, 1, 5), *flat = pages.Make(4, 3, 0, 6), *rows = pages.Make(4, 7, 0, 7);
  s = {0, 0, 4, 7};
  d = {0, 0, 4, 3};
  PageStretchCopy(tall, &s, flat, &d);
  // A source row is written when A falls below 0, and then 7 is added. A runs 0, -3 (row 1, back
  // to 4), 1, -2 (row 3, back to 5), 2, -1 (row 5).
  const int shrinkRows[] = {1, 3, 5};  // A = 3, minus 3 per source row
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(0, memcmp(Px(flat, x, y), tall->palette + 4 * *Px(tall, x, shrinkRows[y]), 3)) << x << "," << y;
  PageRecord *three = pages.Make(4, 3, 0, 8);
  s = {0, 0, 4, 3};
  d = {0, 0, 4, 7};
  PageStretchCopy(three, &s, rows, &d);
  // A runs 3, 0, -3 after the first three rows, so the source steps on and A becomes 4; then 1, -2
  // moves to source row 2 with A at 5.
  const int stretchRows[] = {0, 0, 0, 1, 1, 2, 2};  // A = 6, minus 3 per row, plus 7 on a step
  for (int y = 0; y < 7; ++y) EXPECT_EQ(0, memcmp(Px(rows, 0, y), Px(three, 0, stretchRows[y]), 12)) << y;
}

TEST_F(Transforms, MosaicCellsFromSeededDraws) {
  PageRecord *src = pages.Make(11, 8, 0, 1);
  // Block 1 (and anything below it) gives the picture itself.
  for (int block : {1, 0, -7}) {
    PageRecord *dst = pages.Make(11, 8, 0, 2);
    Rect drawn;
    // Cells of one pixel draw the same pixel three times, and a third of that sum is the pixel
    // itself.
    ASSERT_EQ(0, PageMosaic(src, 0, 0, 11, 8, dst, 0, 0, block, &drawn));
    for (int y = 0; y < 8; ++y) EXPECT_EQ(0, memcmp(Px(dst, 0, y), Px(src, 0, y), 33)) << block;
  }
  // Block 3 on 11 x 8 from (1, 0) onto (2, 1) of a 12 x 8 page: clipped to 10 x 7;
  // columns start at 2 + 1 / 2 - 3, rows at 1 + 1 / 2 - 3; cells row by row.
  PageRecord *dst = pages.Make(12, 8, 0, 3);
  std::vector<uint8_t> want = Snapshot(dst);
  // The same seed is set again before PageMosaic, so the loop below must use up random numbers in
  // the same order: three draws a cell, row before column.
  RandSeed(1234);
  const int X = 2, Y = 1, W = 10, H = 7, SX = 1, SY = 0, b = 3;
  // Here the first row start is 1 + 0 - 3 = -2 and the first column start is -1. Both cells end
  // where the area begins, so they are empty; the real columns start at 2, 5, 8 and 11, the last
  // one pixel wide.
  for (int gy = Y + (H % b) / 2 - b; gy < Y + H; gy += b) {
    const int y0 = gy < Y ? Y : gy, y1 = gy + b < Y + H ? gy + b : Y + H;
    for (int gx = X + (W % b) / 2 - b; gx < X + W; gx += b) {
      const int x0 = gx < X ? X : gx, x1 = gx + b < X + W ? gx + b : X + W;
      // An empty cell must be skipped before any draw, or all later cells would get other random
      // numbers.
      if (x1 <= x0 || y1 <= y0) continue;
      int sum[3] = {0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        const int r = RandNext() % (y1 - y0), c = RandNext() % (x1 - x0);
        for (int ch = 0; ch < 3; ++ch) sum[ch] += Px(src, SX + x0 - X + c, SY + y0 - Y + r)[ch];
      }
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int ch = 0; ch < 3; ++ch) want[size_t(y * dst->stride + x * 3 + ch)] = uint8_t(sum[ch] / 3);
    }
  }
  RandSeed(1234);
  Rect drawn;
  ASSERT_EQ(0, PageMosaic(src, 1, 0, 11, 8, dst, 2, 1, 3, &drawn));
  EXPECT_EQ(Snapshot(dst), want);
  EXPECT_EQ(drawn.w, 10);
  EXPECT_EQ(drawn.h, 7);
  // Refused depths, nothing left after clipping, and huge blocks.
  PageRecord *p8 = pages.Make(5, 5, 1, 4);
  // The return value is -1 for a refused depth, 1 when clipping leaves nothing and 0 when
  // something was drawn.
  EXPECT_EQ(-1, PageMosaic(p8, 0, 0, 5, 5, dst, 0, 0, 2, &drawn));
  EXPECT_EQ(1, PageMosaic(src, 50, 0, 5, 5, dst, 0, 0, 2, &drawn));
  for (int block : {INT32_MAX, 1 << 30, 13})
    EXPECT_EQ(0, PageMosaic(src, -3, -2, INT32_MAX, INT32_MAX, dst, 0, 0, block, &drawn));
}

// Expected pixel and alpha of one outline mode.
void OutlineRef(int mode, const uint8_t col[3], const uint8_t *s, uint8_t *d, uint8_t sa, uint8_t *da, bool alpha) {
  uint8_t out[3];
  // Starting from the destination pixel leaves it unchanged for the modes without a branch: 48 to
  // 79, 112 to 127 and 192 up.
  memcpy(out, d, 3);
  for (int c = 0; c < 3; ++c) {
    // From 1 to 15 the mode is the destination's weight: mode 5 with destination 30 and source 150
    // gives (150 + 1500) / 15 = 110. The later ranges add or subtract the table colour, clamped to
    // a byte, or store it as it is.
    if (mode == 0) out[c] = s[c];
    else if (mode <= 15) out[c] = uint8_t((d[c] * mode + s[c] * (15 - mode)) / 15);
    else if (mode <= 31) out[c] = uint8_t(std::min(s[c] + col[c], 255));
    else if (mode <= 47) out[c] = uint8_t(std::max(s[c] - col[c], 0));
    else if (mode >= 80 && mode <= 95) out[c] = uint8_t(std::min(d[c] + col[c], 255));
    else if (mode >= 96 && mode <= 111) out[c] = uint8_t(std::max(d[c] - col[c], 0));
    else if (mode >= 128 && mode <= 191) out[c] = col[c];
  }
  memcpy(d, out, 3);
  if (!alpha) return;
  // Modes 48 to 127 and those above 191 keep the alpha. From 129 to 191 the low four bits set a
  // ceiling: mode 133 gives 5 * 17 = 85, so alphas of 200 and 120 become 85.
  if (mode <= 47) *da = sa;
  else if (mode == 128) *da = uint8_t((*da * sa) >> 8);
  else if (mode >= 129 && mode <= 191) *da = uint8_t(std::min({int(*da), int(sa), (mode & 15) * 17}));
}

TEST_F(Transforms, OutlineModesWithAndWithoutAlpha) {
  for (int alpha = 0; alpha < 2; ++alpha) {
    PageRecord *src = pages.Make(16, 16, 0, 1), *dst = pages.Make(20, 18, 0, 2), *code = pages.Make(16, 16, 1, 3);
    if (alpha) {
      WithAlpha(src, 4);
      WithAlpha(dst, 5);
    }
    // The 256 pixels hold each code once, and the table puts the code in its top byte, so every
    // mode is tried on exactly one pixel.
    for (int i = 0; i < 256; ++i) code->bits[(i / 16) * code->stride + i % 16] = uint8_t(i);
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = uint32_t(i) << 24 | uint32_t(i * 37 % 256) << 16 | uint32_t(255 - i) << 8 | uint32_t(i * 11 % 256);
    std::vector<uint8_t> want = Snapshot(dst), wantAlpha = alpha ? Snapshot(dst->alphaPage) : std::vector<uint8_t>();
    const Rect s = {0, 0, 16, 16}, d = {3, 1, 16, 16};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int e = *Px(code, x, y);
        const uint8_t col[3] = {uint8_t(table[e] >> 16), uint8_t(table[e] >> 8), uint8_t(table[e])};
        OutlineRef(int(table[e] >> 24), col, Px(src, x, y), want.data() + (y + 1) * dst->stride + (x + 3) * 3,
                   alpha ? *Px(src->alphaPage, x, y) : 0,
                   alpha ? wantAlpha.data() + (y + 1) * dst->alphaPage->stride + x + 3 : nullptr, alpha);
      }
    ASSERT_EQ(0, PageOutlineCopyAlpha(src, dst, code, &s, &d, table));
    EXPECT_EQ(Snapshot(dst), want) << (alpha ? "with" : "without") << " alpha pages";
    if (alpha) {
      EXPECT_EQ(Snapshot(dst->alphaPage), wantAlpha);
    }
    EXPECT_EQ(-1, PageOutlineCopy(code, dst, code, &s, &d, table));  // 8-bit source refused
  }
}

}  // namespace
