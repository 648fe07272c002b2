// DrawTextRun and MeasureText on the box device: the scale-4 advances and reduction
// as they land on the page, edge passes with both settings of the user's options, the
// bold pass, the full-line request, the scale choice, font reuse and pitch, serif
// thickening, and the script-reachable bounds (clipping, the mask's right edge,
// 8-bit pages, characters of extent 0).
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "core/interp/interp_hooks.h"
#include "tests/graphics/glyphs/text_fixture.h"

namespace {

const int32_t kWhite = 0xFFFFFF, kRed = 0x0000FF;

class TextRun : public TextTest {};

TEST_F(TextRun, AdvancesAndTheReducedGlyphOnThePage) {
  TextStyle s = Style(10, 5);
  int32_t widths[4] = {-1, -1, -1, -1}, h = 0;
  EXPECT_EQ(MeasureText(&s, "Aあ|", widths, 4, &h), 29);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(widths[0], 9);   // one-byte: (40 + 3) / 4 - 1
  EXPECT_EQ(widths[1], 20);  // two-byte: (80 + 3) / 4
  EXPECT_EQ(widths[2], 0);   // extent 0: advance 0, never -1
  EXPECT_EQ(widths[3], -1);

  PageRecord *p = CreatePage24Clear(100, 40, 0);
  Rect r;
  EXPECT_EQ(DrawTextRun(&s, p, "Aあ", &r, nullptr, 0), 29);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 5);
  EXPECT_EQ(r.w, 29);
  EXPECT_EQ(r.h, 20);
  // "A": its first mask row is 51 (the drawing starts one row down), the rest full ink;
  // mask 51 blends white over black as (255 * 205) >> 8.
  EXPECT_EQ(Pixel(p, 10, 5), 0xCCCCCC);
  EXPECT_EQ(Pixel(p, 18, 6), kWhite);
  EXPECT_EQ(Pixel(p, 18, 24), kWhite);
  EXPECT_EQ(Pixel(p, 10, 25), 0);
  // "あ" at 19: the block column left of the glyph reads one blank column (51), its
  // corner block seven blank samples (89, drawn as (255 * 167) >> 8).
  EXPECT_EQ(Pixel(p, 19, 5), 0xA6A6A6);
  EXPECT_EQ(Pixel(p, 20, 5), 0xCCCCCC);
  EXPECT_EQ(Pixel(p, 19, 6), 0xCCCCCC);
  EXPECT_EQ(Pixel(p, 20, 6), kWhite);
  EXPECT_EQ(Pixel(p, 38, 24), kWhite);
  EXPECT_EQ(Pixel(p, 39, 10), 0);

  // A blank takes its advance and draws nothing.
  PageRecord *q = CreatePage24Clear(100, 40, 0);
  TextStyle t = Style(0, 0);
  EXPECT_EQ(DrawTextRun(&t, q, " |A", nullptr, nullptr, 0), 18);
  EXPECT_EQ(Pixel(q, 5, 10), 0);
  EXPECT_EQ(Pixel(q, 10, 10), kWhite);
}

TEST_F(TextRun, EdgeStylesDrawBeforeTheTextAndGrowTheRectangle) {
  PageRecord *p = CreatePage24Clear(100, 40, 0);
  TextStyle s = Style(10, 5, 0x000000FF);  // style 0: a red shadow at (E, J) = (2, 1)
  Rect r;
  DrawTextRun(&s, p, "A", &r, nullptr, 0);
  EXPECT_EQ(r.w, 9 + 3);
  EXPECT_EQ(r.h, 21);
  EXPECT_EQ(Pixel(p, 19, 10), kRed);    // shadow beyond the glyph's right edge
  EXPECT_EQ(Pixel(p, 12, 25), kRed);    // and below it
  EXPECT_EQ(Pixel(p, 11, 25), 0);
  EXPECT_EQ(Pixel(p, 10, 10), kWhite);  // the text on top

  PageRecord *q = CreatePage24Clear(100, 40, 0);
  TextStyle o = Style(10, 5, 0x01000000 | kRed);  // outline
  DrawTextRun(&o, q, "A", &r, nullptr, 0);
  EXPECT_EQ(Pixel(q, 9, 10), kRed);
  EXPECT_EQ(Pixel(q, 19, 10), kRed);
  EXPECT_EQ(Pixel(q, 20, 10), 0);
  EXPECT_EQ(Pixel(q, 15, 25), kRed);

  TextStyle none = Style(10, 5, -1);
  PageRecord *n = CreatePage24Clear(100, 40, 0);
  DrawTextRun(&none, n, "A", &r, nullptr, 0);
  EXPECT_EQ(r.w, 9);
  EXPECT_EQ(Pixel(n, 9, 10), 0);
}

// The user's FontShadow and Fuchidori values decide styles 4 to 7; styles 0 to 3 ignore them.
int32_t g_shadow, g_outline, g_bold;
int32_t Setting(const char *name, int32_t def) {
  if (!strcmp(name, "FontShadow")) return g_shadow;
  if (!strcmp(name, "Fuchidori")) return g_outline;
  if (!strcmp(name, "FontBold")) return g_bold;
  return def;
}

TEST_F(TextRun, LateEdgeStylesFollowTheUsersSettings) {
  FontHooks().userSetting = Setting;
  g_bold = 0;
  struct Case {
    int32_t style, shadow, outline;
    int32_t atShadow;   // (20, 12): only a shadow at (2J, 2J) reaches it
    int32_t atOutline;  // (9, 10): only the outline reaches it
  } cases[] = {
      {4, 1, 1, 0x5050FF, kRed}, {4, 0, 1, 0, kRed}, {4, 1, 0, 0x5050FF, 0}, {4, 0, 0, 0, 0},
      {5, 1, 1, 0x5050FF, kRed}, {6, 1, 1, kRed, kRed}, {7, 1, 0, kRed, 0}, {1, 0, 0, 0, kRed},
  };
  for (const Case &c : cases) {
    g_shadow = c.shadow, g_outline = c.outline;
    PageRecord *p = CreatePage24Clear(100, 40, 0);
    TextStyle s = Style(10, 5, (c.style << 24) | kRed);
    Rect r;
    DrawTextRun(&s, p, "A", &r, nullptr, 0);
    SCOPED_TRACE(testing::Message() << "style " << c.style << " shadow " << c.shadow << " outline " << c.outline);
    EXPECT_EQ(Pixel(p, 20, 12), c.atShadow);
    EXPECT_EQ(Pixel(p, 9, 10), c.atOutline);
    EXPECT_EQ(r.w, c.style == 1 ? 12 : 9 + 5);
    ReleasePage(p, 1);
  }
  // Style 5 moves the shadow one pixel further right.
  g_shadow = 1, g_outline = 0;
  PageRecord *p = CreatePage24Clear(100, 40, 0);
  TextStyle s = Style(10, 5, 0x05000000 | kRed);
  DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(Pixel(p, 21, 12), 0x5050FF);
  EXPECT_EQ(Pixel(p, 12, 12), kWhite);
}

TEST_F(TextRun, BoldWidensStrokesInsideTheMask) {
  FontHooks().userSetting = Setting;
  g_bold = 1;
  PageRecord *p = CreatePage24Clear(100, 40, 0);
  TextStyle s = Style(10, 5);
  DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(Pixel(p, 10, 5), kWhite);     // the soft first row took the ink below it
  EXPECT_EQ(Pixel(p, 18, 5), 0xCCCCCC);   // the last column is left as it was
  g_bold = 0;
  // At the mask's right edge the pass stops inside it.
  FontHooks().userSetting = Setting;
  g_bold = 1;
  FontHooks().clientWidth = [] { return int32_t(12); };
  TextStyle t = Style(0, 0);
  EXPECT_EQ(DrawTextRun(&t, p, "AAAA", nullptr, nullptr, 0), 36);
}

TEST_F(TextRun, FullLineRequestWidensOneRunOnly) {
  PageRecord *p = CreatePage24Clear(200, 40, 0);
  TextStyle s = Style(0, 0, 0x01000000);
  RequestFullLineWidth(100);
  Rect r;
  EXPECT_EQ(DrawTextRun(&s, p, "A", &r, nullptr, 0), 101);
  EXPECT_EQ(r.w, 101 + 3);
  EXPECT_EQ(DrawTextRun(&s, p, "A", &r, nullptr, 0), 9);
}

TEST_F(TextRun, ScriptReachableBounds) {
  // Text wider than the client width is cut at the staging mask's right edge.
  FontHooks().clientWidth = [] { return int32_t(30); };
  PageRecord *p = CreatePage24Clear(100, 40, 0);
  TextStyle s = Style(10, 5, 0x01000000 | kRed);
  EXPECT_EQ(DrawTextRun(&s, p, "ああああ", nullptr, nullptr, 0), 80);
  EXPECT_EQ(Pixel(p, 35, 10), kWhite);
  EXPECT_EQ(Pixel(p, 45, 10), 0);
  FontHooks().clientWidth = nullptr;

  // Runs reaching past every side of the page are clipped.
  PageRecord *q = CreatePage24Clear(30, 12, 0);
  for (int32_t x : {INT32_MIN, -50, -5, 25, 29, 1000, INT32_MAX})
    for (int32_t y : {INT32_MIN, -30, -3, 10, 500, INT32_MAX}) {
      TextStyle t = Style(x, y, 0x04000000);
      DrawTextRun(&t, q, "Aあ", nullptr, nullptr, 0);
      RequestFullLineWidth(INT32_MAX);
      DrawTextRun(&t, q, "A", nullptr, nullptr, 0);
    }
  TextStyle t = Style(-5, -3);
  DrawTextRun(&t, q, "A", nullptr, nullptr, 0);
  EXPECT_EQ(Pixel(q, 0, 0), kWhite);

  // An 8-bit page gets nothing; the advance is still reported.
  PageRecord *g = CreatePage8Clear(50, 30, 0);
  TextStyle u = Style(0, 0, 0x01000000);
  EXPECT_EQ(DrawTextRun(&u, g, "AB", nullptr, nullptr, 0), 18);
  for (int32_t i = 0; i < g->stride * g->height; ++i) ASSERT_EQ(g->bits[i], 0);
  EXPECT_EQ(DrawTextRun(&u, nullptr, "AB", nullptr, nullptr, 0), 18);

  // Empty text draws nothing and gives 0; sizes out of range are clamped.
  EXPECT_EQ(DrawTextRun(&u, p, "", nullptr, nullptr, 0), 0);
  TextStyle big = Style(0, 0);
  big.size = 100000;
  big.width = -7;
  DrawTextRun(&big, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(big.size, 255);
  EXPECT_EQ(big.width, 1);
  // A device's absurd extent is bounded (to 0xFFFF pixels) and the
  // drawing page does not grow for it.
  EXPECT_EQ(DrawTextRun(nullptr, p, "~A", nullptr, nullptr, 0), (0xFFFF + 3) / 4 - 1 + 9);
  // A lead byte at the end of the text is a one-byte character.
  EXPECT_EQ(DrawTextRun(nullptr, p, "A\x82", nullptr, nullptr, 0), 18);
}

TEST_F(TextRun, ScaleFontReusePitchAndSerif) {
  TextStyle s = Style(0, 0);
  PageRecord *p = CreatePage24Clear(100, 40, 0);
  DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
  DrawTextRun(&s, p, "B", nullptr, nullptr, 0);
  ASSERT_EQ(FakeGlyphs().opens, 1);  // the font stays while face and size stay
  EXPECT_EQ(FakeGlyphs().specs[0].height, 80);
  EXPECT_EQ(FakeGlyphs().specs[0].width, 40);
  EXPECT_EQ(FakeGlyphs().specs[0].pitch, GLYPH_PITCH_DEFAULT);
  EXPECT_EQ(FakeGlyphs().specs[0].quality, GLYPH_QUALITY_NONANTIALIASED);
  EXPECT_EQ(FakeGlyphs().faces[0], "ＭＳ ゴシック");

  s.size = 21;  // odd: half the scale more width
  DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(FakeGlyphs().specs.back().width, 42);

  FontHooks().isScriptFontName = [](const char *face) { return int(strcmp(face, "Mine") == 0); };
  SetTextStyleFace(&s, "Mine");
  DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(FakeGlyphs().specs.back().pitch, GLYPH_PITCH_FIXED);
  s.proportional = 1;
  DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(FakeGlyphs().specs.back().pitch, GLYPH_PITCH_VARIABLE);

  // Scale 1: the extent itself is the advance; the glyph is copied as drawn.
  SetTextRenderMode(0);
  TextStyle one = Style(0, 0);
  EXPECT_EQ(MeasureText(&one, "Aあ", nullptr, 0, nullptr), 30);
  EXPECT_EQ(FakeGlyphs().specs.back().height, 20);
  PageRecord *q = CreatePage24Clear(100, 40, 0);
  DrawTextRun(&one, q, "A", nullptr, nullptr, 0);
  EXPECT_EQ(Pixel(q, 0, 0), kWhite);
  EXPECT_EQ(Pixel(q, 9, 19), kWhite);
  EXPECT_EQ(Pixel(q, 10, 0), 0);
  // Mode 2: scale 1 only while skipping.
  SetTextRenderMode(2);
  EXPECT_EQ(TextRenderScale(), 4);
  Hooks().skip.shouldSkip = [] { return 1; };
  EXPECT_EQ(TextRenderScale(), 1);
  Hooks().skip.shouldSkip = HookNothing;
  SetTextRenderMode(5);
  EXPECT_EQ(TextRenderScale(), 4);

  // A serif face is drawn four times per glyph, once with FONTCACHESMART.
  SetTextRenderMode(1);
  TextStyle m = Style(0, 0);
  SetTextStyleFace(&m, "ＭＳ 明朝");
  EXPECT_EQ(m.serif, 1);
  int before = FakeGlyphs().draws;
  DrawTextRun(&m, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(FakeGlyphs().draws - before, 4);
  FontHooks().fontCacheSmart = [] { return int32_t(1); };
  before = FakeGlyphs().draws;
  DrawTextRun(&m, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(FakeGlyphs().draws - before, 1);
  // "明朝" is found on character boundaries only; a face is cut to 31 bytes.
  SetTextStyleFace(&m, "\x88\x96\xBE\x92\xA9");  // 芭 then the bytes BE 92 A9: no 明朝
  EXPECT_EQ(m.serif, 0);
  SetTextStyleFace(&m, std::string(40, 'x').c_str());
  EXPECT_EQ(strlen(m.face), 31u);
}

}  // namespace
