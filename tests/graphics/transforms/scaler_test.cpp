// The bilinear scaler against a scalar reference written from the documented set-up
// (trims taken one sample at a time) and per-pixel formula; the row split; results
// bit for bit the same whatever the thread count or failed thread starts; and hostile
// zooms and rectangles that must neither hang nor write outside the pages.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "graphics/hq_scaler.h"
#include "graphics/page.h"
#include "tests/graphics/kernels/pixel_fixture.h"

namespace {

// Checks the page scaler byte for byte against a slow model that works in 14-bit fixed point.
// RefSetUp turns two rectangles and two zooms into a Ref: the trimmed destination area, the first
// sample position and the step on each axis. RefScale walks that area over a snapshot of the
// destination and returns the expected bytes. Some tests build these bytes before drawing, so that
// stray writes show up too; others read the numbers of ScalerSetUp or the row split directly.
// Processor count and thread failures are set outside the test objects, so the fixture resets them
// after each test.
struct Ref {
  int64_t x0, y0, w0, h0, X, Y, W, H, F, PX, K, PY;
  bool empty;
};

Ref RefSetUp(const PageRecord *src, Rect s, const PageRecord *dst, Rect d, double zx, double zy) {
  Ref r{};
  // The centres come from the rectangles as passed in, because ClipRectToPage then cuts both in
  // place. A destination cut by the page edge thus keeps the sampling of the uncut one.
  const int64_t cx = s.x + s.w / 2, cy = s.y + s.h / 2, ex = d.x + d.w / 2, ey = d.y + d.h / 2;
  r.empty = ClipRectToPage(src, &s) || ClipRectToPage(dst, &d);
  if (r.empty) return r;
  r.x0 = s.x, r.y0 = s.y, r.w0 = s.w, r.h0 = s.h, r.X = d.x, r.Y = d.y, r.W = d.w, r.H = d.h;
  // F is the source step per destination column with 14 fraction bits: 8192, half a pixel, at zoom
  // 2. The zoom must be positive and the quotient must fit an int64_t.
  r.F = int64_t(16384 / zx);
  r.K = int64_t(16384 / zy);
  // Ten columns onto twenty at zoom 2 give 5 * 16384 + 4096 - 8192 * 10 - 8192 = -4096, left of
  // the source. The first loop below moves on to column 1 at 4096; the second drops the last
  // column, whose sample at 151552 reaches the limit of 147456. That limit keeps the right-hand
  // neighbour k + 1 inside the source.
  r.PX = cx * 16384 + r.F / 2 - r.F * (ex - r.X) - 8192;
  r.PY = cy * 16384 + r.K / 2 - r.K * (ey - r.Y) - 8192;
  while (r.W > 0 && r.PX < r.x0 * 16384) ++r.X, --r.W, r.PX += r.F;
  while (r.W > 0 && r.PX + r.F * (r.W - 1) >= (r.x0 + r.w0) * 16384 - 16384) --r.W;
  while (r.H > 0 && r.PY < r.y0 * 16384) ++r.Y, --r.H, r.PY += r.K;
  while (r.H > 0 && r.PY + r.K * (r.H - 1) >= (r.y0 + r.h0) * 16384 - 16384) --r.H;
  r.empty = r.W <= 0 || r.H <= 0;
  return r;
}

// The expected destination bytes after a scaled copy.
std::vector<uint8_t> RefScale(const PageRecord *src, Rect s, const PageRecord *dst, Rect d, double zx, double zy) {
  std::vector<uint8_t> out = Snapshot(dst);
  const Ref r = RefSetUp(src, s, dst, d, zx, zy);
  if (r.empty) return out;
  const int bpp = src->paletted ? 1 : 3;
  for (int64_t row = 0; row < r.H; ++row) {
    const int64_t py = r.PY + row * r.K, j = py >> 14, v = (py >> 6) & 255;
    for (int64_t i = 0; i < r.W; ++i) {
      const int64_t p = r.PX + i * r.F, k = p >> 14, f = p & 16383;
      for (int c = 0; c < bpp; ++c) {
        auto at = [&](int64_t x, int64_t y) { return int64_t(src->bits[y * src->stride + x * bpp + c]); };
        const int64_t upper = (at(k, j) * (16384 - f) + at(k + 1, j) * f) >> 14;
        const int64_t lower = (at(k, j + 1) * (16384 - f) + at(k + 1, j + 1) * f) >> 14;
        // The weights add up to 257, yet the result fits a byte: 255 * 257 >> 8 is 255. With v =
        // 0, upper 100 and lower 50 give 25650 >> 8 = 100, so a row that is hit exactly comes
        // through unchanged.
        out[(r.Y + row) * dst->stride + (r.X + i) * bpp + c] = uint8_t((lower * (v + 1) + upper * (256 - v)) >> 8);
      }
    }
  }
  return out;
}

class Scaler : public ::testing::Test {
 protected:
  void TearDown() override {
    SetScalerProcessorCount(-1);
    SetScalerThreadStartFailures(0);
  }
  Pages pages;
};

TEST_F(Scaler, MatchesTheReferenceAboveAtAndBelowOne) {
  struct Case {
    int sw, sh, dw, dh;
    double zx, zy;
  };
  const Case cases[] = {
      {10, 10, 20, 20, 2.0, 2.0},   {17, 13, 40, 9, 2.37, 0.61}, {31, 7, 31, 7, 1.0, 1.0},
      {33, 21, 16, 10, 0.5, 0.5},   {9, 15, 45, 30, 5.0, 1.0},   {25, 25, 7, 50, 0.3, 2.0},
      {12, 11, 12, 33, 1.0, 3.0},   {40, 30, 13, 11, 0.33, 0.37},
  };
  for (int paletted = 0; paletted < 2; ++paletted) {
    for (const Case &k : cases) {
      // The pages are larger than the rectangles on every side, so a write outside the destination
      // rectangle, or a sample from outside the source one, changes the comparison.
      PageRecord *src = pages.Make(k.sw + 3, k.sh + 2, paletted, 7);
      PageRecord *dst = pages.Make(k.dw + 5, k.dh + 4, paletted, 9);
      const Rect s = {1, 1, k.sw, k.sh}, d = {2, 1, k.dw, k.dh};
      const std::vector<uint8_t> want = RefScale(src, s, dst, d, k.zx, k.zy);
      EXPECT_NE(want, Snapshot(dst)) << "the case draws something";
      HQGrpModifyCopy(src, &s, dst, &d, k.zx, k.zy);
      EXPECT_EQ(Snapshot(dst), want) << k.sw << "x" << k.sh << " -> " << k.dw << "x" << k.dh << " zoom " << k.zx
                                     << "," << k.zy << (paletted ? " 8-bit" : " 24-bit");
    }
  }
}

TEST_F(Scaler, DocumentedColumnsAndRows) {
  // Zoom 1: an exact copy, but the last source column and row are never sampled.
  PageRecord *src = pages.Make(8, 6, 0, 1), *dst = pages.Make(8, 6, 0, 2);
  const std::vector<uint8_t> before = Snapshot(dst);
  Rect all = {0, 0, 8, 6};
  // Column 7 would be sampled at 7 * 16384, which is already the limit, so the width drops from 8
  // to 7; the height drops from 6 to 5 likewise.
  HQGrpModifyCopy(src, &all, dst, &all, 1.0, 1.0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Px(dst, x, y)[c], x == 7 || y == 5 ? Px(before, dst, x, y)[c] : Px(src, x, y)[c]) << x << "," << y;

  // 10 columns zoomed 2x onto 20 at the same centre: columns 1 to 18 only.
  PageRecord *narrow = pages.Make(10, 4, 0, 3), *wide = pages.Make(20, 8, 0, 4);
  const std::vector<uint8_t> old = Snapshot(wide);
  Rect s = {0, 0, 10, 4}, d = {0, 0, 20, 8};
  HQGrpModifyCopy(narrow, &s, wide, &d, 2.0, 2.0);
  for (int x = 0; x < 20; ++x) {
    // Only the two edge columns are asserted, since an inner pixel may by chance get the colour it
    // had before.
    const bool changed = memcmp(Px(wide, x, 3), Px(old, wide, x, 3), 3) != 0;
    if (x == 0 || x == 19) {
      EXPECT_FALSE(changed) << x;
    }
  }
  // The model runs on the page already drawn. That works because drawn pixels do not depend on the
  // old destination and the others are carried over from the snapshot.
  EXPECT_EQ(Snapshot(wide), RefScale(narrow, s, wide, d, 2.0, 2.0));
  ScalerJob job;
  ASSERT_EQ(0, ScalerSetUp(narrow, &s, wide, &d, 2.0, 2.0, &job));
  EXPECT_EQ(job.X, 1);
  EXPECT_EQ(job.W, 18);

  // A destination partly off the page keeps the sampling of a page large enough for
  // all of it: the visible pixels are those of the uncut copy.
  PageRecord *big = pages.Make(40, 40, 0, 5), *cut = pages.Make(20, 20, 0, 6), *whole = pages.Make(60, 60, 0, 6);
  Rect bs = {3, 2, 30, 30}, bd = {-10, -7, 45, 45}, wd = {0, 0, 45, 45};
  const std::vector<uint8_t> want = RefScale(big, bs, cut, bd, 1.5, 1.5);
  HQGrpModifyCopy(big, &bs, cut, &bd, 1.5, 1.5);
  HQGrpModifyCopy(big, &bs, whole, &wd, 1.5, 1.5);
  EXPECT_EQ(Snapshot(cut), want);
  ScalerJob cj, wj;
  ASSERT_EQ(0, ScalerSetUp(big, &bs, cut, &bd, 1.5, 1.5, &cj));
  ASSERT_EQ(0, ScalerSetUp(big, &bs, whole, &wd, 1.5, 1.5, &wj));
  for (int y = cj.Y; y < cj.Y + cj.H; ++y)
    for (int x = cj.X; x < cj.X + cj.W; ++x) {
      // The two destination rectangles differ by (10, 7), so pixel (x, y) of the cut page must
      // equal (x + 10, y + 7) of the whole one.
      ASSERT_TRUE(InRect(Rect{wj.X, wj.Y, wj.W, wj.H}, x + 10, y + 7)) << x << "," << y;
      ASSERT_EQ(0, memcmp(Px(cut, x, y), Px(whole, x + 10, y + 7), 3)) << x << "," << y;
    }
}

TEST_F(Scaler, RowSplitCoversEveryRowOnce) {
  SetScalerProcessorCount(4);
  EXPECT_EQ(ScalerPartCount(99), 1);
  EXPECT_EQ(ScalerPartCount(100), 4);
  // The part count is the processor count rounded down to a power of two, 8 at most; 3 processors
  // give 2 parts.
  const int counts[][2] = {{1, 1}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {64, 8}};
  for (const auto &c : counts) {
    SetScalerProcessorCount(c[0]);
    EXPECT_EQ(ScalerPartCount(500), c[1]) << c[0] << " processors";
  }
  for (int H : {1, 7, 99, 100, 101, 599, 1200}) {
    for (int parts : {1, 2, 4, 8}) {
      std::vector<int> hits(size_t(H), 0);
      for (int i = 0; i < parts; ++i) {
        int32_t first, end;
        ScalerPartRows(H, parts, i, &first, &end);
        // The last part takes the remainder: 101 rows in 4 parts start at 0, 25, 50 and 75, and
        // the last has 26. With 7 rows in 8 parts, H / parts is 0 and a single part gets all the
        // rows.
        EXPECT_EQ(first, i * (H / parts));
        for (int r = first; r < end; ++r) ++hits[size_t(r)];
      }
      for (int r = 0; r < H; ++r) ASSERT_EQ(hits[size_t(r)], 1) << H << " rows, " << parts << " parts, row " << r;
    }
  }
}

TEST_F(Scaler, SameResultWhateverTheThreadCount) {
  PageRecord *src = pages.Make(203, 151, 0, 11);
  PageRecord *src8 = pages.Make(203, 151, 1, 12);
  const double zooms[][2] = {{2.0, 2.0}, {0.8, 0.8}, {1.0, 1.7}, {3.1, 0.9}};
  for (const auto &z : zooms) {
    for (PageRecord *s : {src, src8}) {
      std::vector<uint8_t> first;
      for (int threads : {1, 2, 4, 8, 3, 5}) {
        SetScalerProcessorCount(threads);
        // The counts 3 and 5 run with 1 and 3 failed thread starts, and the rows of those threads
        // must still be drawn. Even zoom 0.8 leaves about 120 rows, above the 100 needed for a
        // split.
        SetScalerThreadStartFailures(threads == 3 || threads == 5 ? threads - 2 : 0);
        PageRecord *dst = pages.Make(347, 263, s->paletted, 13);
        Rect sr = {0, 0, s->width, s->height}, dr = {0, 0, dst->width, dst->height};
        HQGrpModifyCopy(s, &sr, dst, &dr, z[0], z[1]);
        if (first.empty()) {
          first = Snapshot(dst);
          EXPECT_EQ(first, RefScale(s, sr, pages.Make(347, 263, s->paletted, 13), dr, z[0], z[1]));
        } else {
          EXPECT_EQ(Snapshot(dst), first) << threads << " threads, zoom " << z[0] << "," << z[1];
        }
      }
    }
  }
}

TEST_F(Scaler, HostileZoomsAndRectanglesEnd) {
  PageRecord *src = pages.Make(120, 110, 0, 21), *dst = pages.Make(130, 120, 0, 22);
  PageRecord *dst8 = pages.Make(130, 120, 1, 23);
  const double zooms[] = {0.0, -1.0, NAN, INFINITY, -INFINITY, 1e-300, 1e-9, 2e-6, 16384.5, 1e9, 1e300};
  const Rect rects[] = {{0, 0, 120, 110},
                        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                        {INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX},
                        {-1000000, 5, 2000000, 100},
                        {10, 10, 0, 0},
                        {10, 10, -50, -50}};
  for (int threads : {1, 8}) {
    SetScalerProcessorCount(threads);
    for (double zx : zooms)
      for (double zy : {1.0, 2.0, 1e9})
        for (const Rect &s : rects)
          for (const Rect &d : rects) {
            // No pixels are compared here: the calls only have to return. Swapping the zooms tries
            // each hostile value on both axes.
            HQGrpModifyCopy(src, &s, dst, &d, zx, zy);
            HQGrpModifyCopy(src, &s, dst, &d, zy, zx);
          }
  }
  // 24-bit onto 8-bit draws nothing.
  const std::vector<uint8_t> before = Snapshot(dst8);
  Rect all = {0, 0, 120, 110};
  HQGrpModifyCopy(src, &all, dst8, &all, 1.5, 1.5);
  EXPECT_EQ(Snapshot(dst8), before);
  // A zoom so large that the step is 0: every column samples the same place.
  ScalerJob job;
  Rect d = {0, 0, 130, 120};
  // The step 16384 / 1e9 truncates to 0, so each column samples 60 * 16384 - 8192. That lies
  // inside the source, so nothing is trimmed and all 130 columns stay.
  ASSERT_EQ(0, ScalerSetUp(src, &all, dst, &d, 1e9, 1e9, &job));
  EXPECT_EQ(job.F, 0);
  EXPECT_EQ(job.W, 130);
}

}  // namespace
