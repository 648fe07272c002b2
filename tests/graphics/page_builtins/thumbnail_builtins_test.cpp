// The thumbnail built-ins from an assembled script: the four-pixel cell sampling of
// capture_thumbnail and make_thumbnail against a reference, the front buffer as the
// default page, clipping of sources and destinations, 8-bit pages refused, hostile
// sizes, and the thumbnail of the snapshot and of a slot's file drawn into pages.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "core/save/save_file.h"
#include "core/save/save_host.h"
#include "graphics/presentation_seam.h"
#include "tests/graphics/page_builtins/builtin_env.h"
#include "tests/support/test_files.h"

namespace {

PageRecord *g_front;

uint8_t *At(PageRecord *p, int32_t x, int32_t y) { return p->bits + y * p->stride + x * 3; }

// A 24-bit page whose every pixel differs from its neighbours in each channel.
PageRecord *Pattern(int32_t w, int32_t h, int seed = 0) {
  PageRecord *p = CreatePage24Clear(w, h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *q = At(p, x, y);
      q[0] = uint8_t(x * 7 + y * 3 + seed);
      q[1] = uint8_t(x * 5 + y * 11 + seed);
      q[2] = uint8_t(x * 13 + y * 17 + seed);
    }
  return p;
}

// The thumbnail pixel (ox, oy) of an ow x oh sampling of rectangle r of the page: the
// mean of the cell's pixels at (row, column) fifths (1, 1), (2, 4), (3, 2), (4, 3).
void Expected(PageRecord *p, Rect r, int32_t ow, int32_t oh, int32_t ox, int32_t oy, uint8_t out[3]) {
  const int64_t cw = r.w / ow, ch = r.h / oh;
  static const int kRow[4] = {1, 2, 3, 4}, kCol[4] = {1, 4, 2, 3};
  for (int c = 0; c < 3; ++c) {
    int sum = 0;
    for (int k = 0; k < 4; ++k)
      sum += At(p, int32_t(r.x + ox * cw + kCol[k] * cw / 5), int32_t(r.y + oy * ch + kRow[k] * ch / 5))[c];
    out[c] = uint8_t(sum >> 2);
  }
}

// Every pixel of an ow x oh sampling of r, as packed rows.
std::string Sampled(PageRecord *p, Rect r, int32_t ow, int32_t oh) {
  std::string s(size_t(ow) * size_t(oh) * 3, '\0');
  for (int32_t y = 0; y < oh; ++y)
    for (int32_t x = 0; x < ow; ++x) Expected(p, r, ow, oh, x, y, reinterpret_cast<uint8_t *>(&s[(y * ow + x) * 3]));
  return s;
}

std::string Thumb() {
  int32_t w = 0, h = 0;
  const uint8_t *t = SnapshotThumbnail(&w, &h);
  return t ? std::to_string(w) + "x" + std::to_string(h) + ":" + std::string(reinterpret_cast<const char *>(t), size_t(w) * size_t(h) * 3)
           : "none";
}

class Thumbnails : public PageBuiltins {
 protected:
  void SetUp() override {
    PageBuiltins::SetUp();
    SetPresentationSeam({[] { return g_front; }, nullptr});
    SaveHostRecord().loadSaveDisabled = [] { return int32_t(0); };
    SetSnapshotThumbnail(nullptr, 0, 0);
  }
  void TearDown() override {
    g_front = nullptr;
    FreeSnapshot();
    PageBuiltins::TearDown();
  }
};

TEST_F(Thumbnails, CaptureSamplesFourPixelsOfEveryCell) {
  g_front = Pattern(640, 480);
  EXPECT_EQ(Call("capture_thumbnail", {160, 120}), 0);
  EXPECT_EQ(Errors(), 0) << Message();
  // Cells of 4 x 4: the pixels at (row, column) (0, 0), (1, 3), (2, 1) and (3, 2).
  int32_t w = 0, h = 0;
  const uint8_t *t = SnapshotThumbnail(&w, &h);
  ASSERT_TRUE(t && w == 160 && h == 120);
  for (int c = 0; c < 3; ++c) {
    const int x = 37 * 4, y = 21 * 4;
    const int sum = At(g_front, x, y)[c] + At(g_front, x + 3, y + 1)[c] + At(g_front, x + 1, y + 2)[c] +
                    At(g_front, x + 2, y + 3)[c];
    EXPECT_EQ(t[(21 * 160 + 37) * 3 + c], sum >> 2) << c;
  }
  EXPECT_TRUE(Thumb() == "160x120:" + Sampled(g_front, {0, 0, 640, 480}, 160, 120));

  // A named page, sizes that do not divide it, and one larger than the page.
  PageRecord *p = Pattern(50, 33, 9);
  struct { int32_t w, h; } sizes[] = {{7, 5}, {50, 33}, {64, 40}, {1, 1}};
  for (auto s : sizes) {
    EXPECT_EQ(Call("capture_thumbnail", {s.w, s.h, p}), 0);
    EXPECT_TRUE(Thumb() == std::to_string(s.w) + "x" + std::to_string(s.h) + ":" + Sampled(p, {0, 0, 50, 33}, s.w, s.h))
        << s.w << "x" << s.h;
  }
  // A 0 side: no thumbnail, and a save file without one.
  EXPECT_EQ(Call("capture_thumbnail", {0, 30}), 0);
  EXPECT_EQ(Thumb(), "none");
}

TEST_F(Thumbnails, CaptureRefusals) {
  g_front = Pattern(64, 48);
  PageRecord *grey = CreatePage8Clear(64, 48, 0);
  ASSERT_EQ(Call("capture_thumbnail", {8, 6}), 0);
  const std::string kept = Thumb();
  struct Case {
    std::vector<Arg> args;
    const char *message;
  } cases[] = {
      {{8, 6, grey}, "capture_thumbnail: 24Bitのみのサポートです"},
      {{8, 6, 4242}, "capture_thumbnail: 作成元ページが存在しません"},
      {{-1, 6}, "capture_thumbnail: サムネイルの大きさが不正です"},
      {{8, 1025}, "capture_thumbnail: サムネイルの大きさが不正です"},
      {{INT_MAX, INT_MAX}, "capture_thumbnail: サムネイルの大きさが不正です"},
      {{INT_MIN, 6}, "capture_thumbnail: サムネイルの大きさが不正です"},
  };
  for (auto &c : cases) {
    EXPECT_EQ(Call("capture_thumbnail", c.args), 0);
    EXPECT_NE(Message().find(c.message), std::string::npos) << c.message << " / " << Message();
    EXPECT_TRUE(Thumb() == kept) << c.message;
  }
  // Without a front buffer the default page is missing.
  g_front = nullptr;
  EXPECT_EQ(Call("capture_thumbnail", {8, 6}), 0);
  EXPECT_NE(Message().find("作成元ページが存在しません"), std::string::npos);
  EXPECT_TRUE(Thumb() == kept);
}

// The thumbnail drawn at (x, y) of a 24-bit page: what landed and what stayed.
void ExpectDrawn(PageRecord *page, const std::string &pixels, int32_t w, int32_t h, int32_t x, int32_t y) {
  for (int32_t py = 0; py < page->height; ++py)
    for (int32_t px = 0; px < page->width; ++px) {
      const bool inside = px >= x && px < x + w && py >= y && py < y + h;
      const uint8_t *q = At(page, px, py);
      for (int c = 0; c < 3; ++c) {
        const int want = inside ? uint8_t(pixels[((py - y) * w + (px - x)) * 3 + c]) : 0;
        ASSERT_EQ(q[c], want) << px << "," << py;
      }
    }
}

TEST_F(Thumbnails, SnapshotAndSlotThumbnailsDrawnClipped) {
  g_front = Pattern(120, 90);
  PageRecord *page = CreatePage24Clear(10, 8, 0);
  EXPECT_EQ(Call("copy_current_thumbnail", {page, 0, 0}), -1);  // none yet
  ASSERT_EQ(Call("capture_thumbnail", {12, 9}), 0);
  const std::string pixels = Sampled(g_front, {0, 0, 120, 90}, 12, 9);
  EXPECT_EQ(Call("copy_current_thumbnail", {page, -3, 2}), 0);
  ExpectDrawn(page, pixels, 12, 9, -3, 2);
  struct { int32_t x, y; } outside[] = {{10, 0}, {0, 8}, {-12, 0}, {0, -9}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  for (auto o : outside) EXPECT_EQ(Call("copy_current_thumbnail", {page, o.x, o.y}), -1) << o.x << "," << o.y;
  PageRecord *grey = CreatePage8Clear(10, 8, 0);
  EXPECT_EQ(Call("copy_current_thumbnail", {grey, 0, 0}), -1);
  EXPECT_NE(Message().find("copy_current_thumbnail: 24Bitのみのサポートです"), std::string::npos) << Message();
  EXPECT_EQ(Call("copy_current_thumbnail", {777, 0, 0}), -1);
  EXPECT_NE(Message().find("copy_current_thumbnail: 転送先ページが存在しません"), std::string::npos) << Message();

  // The slot's file carries the thumbnail; damaged ones draw nothing.
  MakeFolder("savedata");
  ASSERT_EQ(WriteSaveFile("savedata\\dorvak_0007.sav"), 0);
  const std::string file = ReadWholeFile("savedata/dorvak_0007.sav");
  ASSERT_GT(file.size(), size_t(SAVE_HEADER_BYTES));
  PageRecord *slot = CreatePage24Clear(20, 20, 0);
  EXPECT_EQ(Call("copy_thumbnail", {7, slot, 5, 6}), 0);
  ExpectDrawn(slot, pixels, 12, 9, 5, 6);
  EXPECT_EQ(Call("copy_thumbnail", {8, slot, 0, 0}), -1);  // no such file
  auto with = [&](size_t at, uint32_t v) {
    std::string t = file;
    memcpy(&t[at], &v, 4);
    return t;
  };
  const std::string damaged[] = {
      file.substr(0, SAVE_HEADER_BYTES + 12 * 9 * 3 - 1),  // cut inside the pixels
      with(0, 0x21212121),                                  // another magic
      with(148, 0x7FFFFFFF), with(152, 0x7FFFFFFF),         // huge sides
      with(148, 0xFFFFFFFF), with(148, 1025),
  };
  for (const std::string &d : damaged) {
    ASSERT_TRUE(WriteWholeFile("savedata/dorvak_0009.sav", d));
    EXPECT_EQ(Call("copy_thumbnail", {9, slot, 0, 0}), -1);
    EXPECT_EQ(Errors(), 0);
  }
  remove("savedata/dorvak_0007.sav");
  remove("savedata/dorvak_0009.sav");
}

TEST_F(Thumbnails, MakeThumbnailScalesClipsAndMakesAlphaOpaque) {
  PageRecord *src = Pattern(80, 60, 3);
  PageRecord *dst = CreatePage24Clear(30, 20, 0);
  PageRecord *alpha = CreatePage8Clear(30, 20, 0);
  memset(alpha->bits, 200, size_t(alpha->stride) * 20);
  ASSERT_EQ(SetPageAlpha(dst, alpha, 1), 0);
  // A source rectangle reaching past the page samples only its part on the page; the
  // destination rectangle reaching past its page is cut there.
  EXPECT_EQ(Call("make_thumbnail", {src, 40, 30, 100, 100, dst, 20, 12, 16, 12}), 0);
  EXPECT_EQ(Errors(), 0) << Message();
  const std::string want = Sampled(src, {40, 30, 40, 30}, 16, 12);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 30; ++x) {
      const bool inside = x >= 20 && y >= 12;
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(At(dst, x, y)[c], inside ? uint8_t(want[((y - 12) * 16 + (x - 20)) * 3 + c]) : 0) << x << "," << y;
      EXPECT_EQ(alpha->bits[y * alpha->stride + x], inside ? 0 : 200) << x << "," << y;
    }

  // One page as source and destination reads the source before it is overwritten.
  PageRecord *self = Pattern(40, 40, 5);
  PageRecord *copy = Pattern(40, 40, 5);
  EXPECT_EQ(Call("make_thumbnail", {self, 0, 0, 40, 40, self, 5, 5, 20, 20}), 0);
  const std::string once = Sampled(copy, {0, 0, 40, 40}, 20, 20);
  for (int32_t y = 0; y < 20; ++y) ASSERT_EQ(memcmp(At(self, 5, 5 + y), &once[size_t(y) * 60], 60), 0) << y;

  // Refusals draw nothing; hostile sizes stay inside the pages.
  PageRecord *grey = CreatePage8Clear(30, 20, 0);
  const std::string before(reinterpret_cast<char *>(dst->bits), size_t(dst->stride) * 20);
  struct Case {
    std::vector<Arg> args;
    const char *message;  // null: silently nothing
  } cases[] = {
      {{src, 0, 0, 80, 60, grey, 0, 0, 10, 10}, "make_thumbnail: 24Bitのみのサポートです"},
      {{grey, 0, 0, 30, 20, dst, 0, 0, 10, 10}, "make_thumbnail: 24Bitのみのサポートです"},
      {{999, 0, 0, 30, 20, dst, 0, 0, 10, 10}, "make_thumbnail: 作成元ページが存在しません"},
      {{src, 0, 0, 30, 20, 999, 0, 0, 10, 10}, "make_thumbnail: 作成元ページが存在しません"},
      {{src, 0, 0, 0, 20, dst, 0, 0, 10, 10}, "make_thumbnail: 大きさが０以下です"},
      {{src, 0, 0, 30, 20, dst, 0, 0, 10, -1}, "make_thumbnail: 大きさが０以下です"},
      {{src, 0, 0, 30, 20, dst, 0, 0, INT_MIN, 10}, "make_thumbnail: 大きさが０以下です"},
      {{src, 80, 0, 30, 20, dst, 0, 0, 10, 10}, nullptr},             // source off its page
      {{src, 0, 0, 30, 20, dst, 30, 0, 10, 10}, nullptr},             // destination off its page
      {{src, INT_MAX, INT_MAX, INT_MAX, INT_MAX, dst, 0, 0, 5, 5}, nullptr},
  };
  for (auto &c : cases) {
    EXPECT_EQ(Call("make_thumbnail", c.args), 0);
    if (c.message) EXPECT_NE(Message().find(c.message), std::string::npos) << c.message << " / " << Message();
    else EXPECT_EQ(Errors(), 0) << Message();
    EXPECT_TRUE(std::string(reinterpret_cast<char *>(dst->bits), before.size()) == before) << (c.message ? c.message : "");
  }
  // Huge destination sizes: cells of 0 pixels, only the page's part computed.
  EXPECT_EQ(Call("make_thumbnail", {src, 0, 0, 80, 60, dst, -5, -5, INT_MAX, INT_MAX}), 0);
  EXPECT_EQ(Errors(), 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(At(dst, 29, 19)[c], At(src, 0, 0)[c]);
}

}  // namespace
