// The font built-ins called from an assembled script: the thread's style made on first
// use, cursor advance, boxes and alignment, invalid and 8-bit output pages, the style
// stack, load_font's name checks, the cache match whatever the order of set_font_cache
// and fontout_font, and sizes clamped from script values.
#include <gtest/gtest.h>

#include "core/interp/interp_hooks.h"
#include "core/interp/script_vars.h"
#include "core/util/crc.h"
#include "graphics/font_builtins.h"
#include "graphics/font_files.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/graphics/glyphs/text_fixture.h"

namespace {

int32_t g_front;

class FontBuiltins : public InterpTest {
 protected:
  PageRecord *page, *page8, *front;
  void SetUp() override {
    InterpTest::SetUp();
    ResetTextLayer();
    InstallFakeGlyphDevice();
    RegisterFontBuiltins();
    Hooks().text.freeFontStates = FreeThreadTextStyles;
    page = CreatePage24Clear(300, 60, 0);
    page8 = CreatePage8Clear(30, 30, 0);
    front = CreatePage24Clear(40, 30, 0);
    g_front = PageHandle(front);
    FontHooks().frontBuffer = [] { return g_front; };
    SetGlobal("@page@GLOBAL", PageHandle(page));
    SetGlobal("@page8@GLOBAL", PageHandle(page8));
  }
  void TearDown() override {
    RemoveFont();
    ResetTextLayer();
    SetGlyphDevice(nullptr);
    InterpTest::TearDown();
  }
  static void SetGlobal(const char *name, int32_t value) {
    Item it = MakeIntItem(value);
    it.hash = Crc32String(name);
    it.scope = SCOPE_GLOBAL;
    FindOrCreateVariable(&it, nullptr);
  }
  void Run(const char *function) {
    StartAt(0, "FONTS", function);
    RunAll(100);
  }
  static int32_t Pixel(const PageRecord *p, int32_t x, int32_t y) {
    const uint8_t *q = p->bits + y * p->stride + x * 3;
    return q[2] | (q[1] << 8) | (q[0] << 16);
  }
};

TEST_F(FontBuiltins, TextAdvancesTheCursor) {
  SetGlobal("@result@GLOBAL", -1);
  Run("$twice@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(IntVar("@result@GLOBAL"), 0);
  EXPECT_EQ(Pixel(page, 10, 10), 0xFFFFFF);
  EXPECT_EQ(Pixel(page, 9, 10), 0x0000FF);   // the outline
  EXPECT_EQ(Pixel(page, 19, 10), 0xFFFFFF);  // the second "A" at 10 + 9
  EXPECT_EQ(Pixel(page, 27, 10), 0xFFFFFF);
  EXPECT_EQ(Pixel(page, 28, 10), 0x0000FF);
  EXPECT_EQ(Pixel(page, 29, 10), 0);
}

TEST_F(FontBuiltins, BoxesAndAlignment) {
  Run("$box@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  // Centred: x (200 - 9) / 2 = 95, y (40 - 20) / 2 = 10; the cursor y comes back.
  EXPECT_EQ(Pixel(page, 95, 11), 0xFFFFFF);
  EXPECT_EQ(Pixel(page, 94, 11), 0);
  EXPECT_EQ(Pixel(page, 95, 9), 0);
  EXPECT_EQ(Pixel(page, 104, 1), 0xFFFFFF);  // then on at 95 + 9, y 0
  EXPECT_EQ(Pixel(page, 104, 21), 0);

  while (FirstPage() != page) ReleasePage(FirstPage(), 1);
  memset(page->bits, 0, static_cast<size_t>(page->stride) * page->height);
  Run("$right@GLOBAL");
  EXPECT_EQ(Pixel(page, 91, 1), 0xFFFFFF);   // 100 - 9
  EXPECT_EQ(Pixel(page, 90, 1), 0);
  EXPECT_EQ(Pixel(page, 100, 1), 0xFFFFFF);  // align -1: at the cursor, 91 + 9
  EXPECT_EQ(Pixel(page, 109, 1), 0);
}

TEST_F(FontBuiltins, InvalidAndEightBitPagesFallBackToTheFrontBuffer) {
  Run("$badpage@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 1);
  EXPECT_NE(LastError().find("fontout_locate: 出力先ページが存在しません"), std::string::npos) << LastError();
  EXPECT_EQ(Pixel(front, 1, 3), 0xFFFFFF);

  Run("$eightbit@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 2);
  EXPECT_NE(LastError().find("fontout_locate: 256色のページには出力できません"), std::string::npos) << LastError();
  for (int32_t i = 0; i < page8->stride * page8->height; ++i) ASSERT_EQ(page8->bits[i], 0);

  // Without a front buffer the text has nowhere to go.
  FontHooks().frontBuffer = nullptr;
  Run("$badpage@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 4);
  EXPECT_NE(LastError().find("fontout: 出力先ページが存在しません"), std::string::npos) << LastError();
}

TEST_F(FontBuiltins, StyleStackAndFontFiles) {
  Run("$stack@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(Pixel(page, 1, 1), 0xFFFFFF);  // the red style was popped again

  Run("$fonts@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 3);
  EXPECT_NE(LastError().find("load_font: ファイル[missing.ttf]が存在しません"), std::string::npos) << LastError();
  ASSERT_EQ(FakeGlyphs().added.size(), 1u);  // the two refused names never reached the system
  EXPECT_EQ(FakeGlyphs().added[0], "font\\tiny.ttf");
  EXPECT_EQ(AddedFontCount(), 1);
  RemoveFont();
  ASSERT_EQ(FakeGlyphs().removed.size(), 1u);
  EXPECT_EQ(FakeGlyphs().removed[0], "font\\tiny.ttf");
  EXPECT_EQ(AddedFontCount(), 0);
}

TEST_F(FontBuiltins, CacheMatchesWhateverTheOrderAndSizesAreClamped) {
  FontHooks().loadSaveDisabled = [] { return int32_t(1); };
  Run("$cache@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(CachedAdvance(0xA082), 20);

  Run("$extreme@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();

  Run("$modes@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(GetTextRenderMode(), 0);
  EXPECT_EQ(FakeGlyphs().specs.back().height, 255);  // scale 1, size clamped to 255
  EXPECT_EQ(FakeGlyphs().specs.back().width, 1);
}

}  // namespace
