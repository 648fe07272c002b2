// The rasteriser on the real GDI under Wine. A tiny box font made at test time gives
// exact masks and advances: the glyphs as the cache stores them are compared with the
// reduction of boxes placed where TA_CENTER at (4a + 1, 1) must put them. The user's
// font options come from the registry. The IPA faces that stand in for the Japanese
// system faces get structural checks: ink only inside the drawn box, and the advance
// rule against GDI's own extents. Font files are added privately and removed again.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/datafs/datafile.h"
#include "graphics/font_builtins.h"
#include "graphics/font_files.h"
#include "graphics/font_host.h"
#include "graphics/font_render.h"
#include "graphics/font_style.h"
#include "graphics/glyph_cache.h"
#include "graphics/glyph_cache_build.h"
#include "graphics/glyph_cache_file.h"
#include "graphics/glyph_file_io.h"
#include "graphics/glyph_reduce.h"
#include "graphics/page.h"

namespace {

const char kGlobal[] = "DorvakFontsTest";  // its own key: suites run side by side in one Wine bed
const char kLocal[] = "FontsTest";

class FontsGdi : public testing::Test {
 protected:
  void SetUp() override {
    FreeConfig();
    const std::string text = std::string("REG_GLOBAL ") + kGlobal + "\nREG_LOCAL " + kLocal + "\n";
    ParseConfigText(text.data(), text.size());
    ResetConfigKeyCache();
    FontHooks() = FontHost();
    InstallFontHooks();
    SetGlyphDevice(nullptr);
    ASSERT_EQ(LoadFontFile("DorvakTest.ttf"), 0);
    MakeGlyphFolder("savedata");
  }
  void TearDown() override {
    FontHooks().loadSaveDisabled = [] { return int32_t(1); };
    SaveGlyphCache();
    ReleaseTextFont();
    ReleaseTextMask();
    RemoveFont();
    SetTextRenderMode(1);
    while (FirstPage()) ReleasePage(FirstPage(), 1);
    HKEY software;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &software) == ERROR_SUCCESS) {
      RegDeleteKeyTree(software, kGlobal);
      RegCloseKey(software);
    }
    FontHooks() = FontHost();
    FreeConfig();
    ResetConfigKeyCache();
  }
  static TextStyle Test(int32_t x, int32_t y, int32_t edge = -1) {
    TextStyle s = DefaultTextStyle();
    SetTextStyleFace(&s, "DorvakTest");
    s.cursorX = x;
    s.cursorY = y;
    s.edgeColour = edge;
    return s;
  }
  static int32_t Pixel(const PageRecord *p, int32_t x, int32_t y) {
    const uint8_t *q = p->bits + y * p->stride + x * 3;
    return q[2] | (q[1] << 8) | (q[0] << 16);
  }
};

// The mask of a box [x0, x1) x [y0, y1) of the drawing page, reduced as a glyph of advance a.
std::vector<uint8_t> BoxMask(int32_t a, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t rows) {
  const int32_t w = 6 * a + 8, h = 4 * rows;
  std::vector<uint8_t> page(static_cast<size_t>(w) * h, 255);
  for (int32_t y = y0; y < y1 && y < h; ++y)
    for (int32_t x = x0; x < x1; ++x) page[y * w + x] = 0;
  const GlyphSurface s = {page.data(), w, h, w};
  std::vector<uint8_t> mask(static_cast<size_t>(a) * rows);
  ReduceGlyph4(s, 2 * a, rows, a, mask.data(), a);
  return mask;
}

std::vector<uint8_t> Cached(uint32_t code, int32_t a, int32_t rows) {
  std::vector<uint8_t> out(static_cast<size_t>(a) * rows, 7);
  CopyCachedGlyph(code, out.data(), a);
  return out;
}

TEST_F(FontsGdi, TestFontGivesExactAdvancesAndMasks) {
  TextStyle s = Test(0, 0);
  int32_t widths[6], height = 0;
  EXPECT_EQ(MeasureText(&s, "ABI あ", widths, 6, &height), 9 + 9 + 4 + 9 + 20);
  EXPECT_EQ(height, 20);
  EXPECT_EQ(widths[0], 9);   // 40 pixels: (40 + 3) / 4 - 1
  EXPECT_EQ(widths[2], 4);   // 20 pixels
  EXPECT_EQ(widths[3], 9);   // the blank
  EXPECT_EQ(widths[4], 20);  // 80 pixels, two bytes: (80 + 3) / 4
  // Advances are the characters' own, whatever stands beside them.
  EXPECT_EQ(MeasureText(&s, "AI", nullptr, 0, nullptr), 13);
  EXPECT_EQ(MeasureText(&s, "IA", nullptr, 0, nullptr), 13);

  OpenGlyphCache("DorvakTest", 20, 10);
  PageRecord *p = CreatePage24Clear(200, 40, 0);
  Rect r;
  EXPECT_EQ(DrawTextRun(&s, p, "ABIあ", &r, nullptr, 0), 42);
  EXPECT_EQ(r.h, 20);
  // The drawing starts one pixel down and centred one pixel right of 4a.
  EXPECT_TRUE(Cached('A', 9, 20) == BoxMask(9, 17, 57, 1, 81, 20));
  EXPECT_TRUE(Cached('B', 9, 20) == BoxMask(9, 25, 41, 33, 65, 20));
  EXPECT_TRUE(Cached('I', 4, 20) == BoxMask(4, 7, 27, 1, 81, 20));
  EXPECT_TRUE(Cached(0xA082, 20, 20) == BoxMask(20, 41, 121, 1, 81, 20));
  EXPECT_EQ(Cached('A', 9, 20)[0], 51);
  EXPECT_EQ(Cached(0xA082, 20, 20)[0], 89);
  EXPECT_EQ(Pixel(p, 1, 1), 0xFFFFFF);
  EXPECT_EQ(Pixel(p, 0, 0), 0xCCCCCC);

  // Scale 1: the 10-pixel box is copied as drawn.
  SetTextRenderMode(0);
  TextStyle one = Test(0, 0);
  EXPECT_EQ(MeasureText(&one, "Aあ", nullptr, 0, nullptr), 30);
  PageRecord *q = CreatePage24Clear(40, 30, 0);
  DrawTextRun(&one, q, "A", nullptr, nullptr, 0);
  EXPECT_EQ(Pixel(q, 0, 0), 0xFFFFFF);
  EXPECT_EQ(Pixel(q, 9, 19), 0xFFFFFF);
  EXPECT_EQ(Pixel(q, 10, 5), 0);
  EXPECT_EQ(Pixel(q, 5, 20), 0);
}

TEST_F(FontsGdi, EdgeStylesAndBoldFollowTheRegistry) {
  const int32_t red = 0x0000FF;
  for (int32_t style = 4; style <= 7; ++style)
    for (int shadow = 0; shadow <= 1; ++shadow)
      for (int outline = 0; outline <= 1; ++outline) {
        RegWriteUserInt(kGlobal, kLocal, "FontShadow", shadow);
        RegWriteUserInt(kGlobal, kLocal, "Fuchidori", outline);
        PageRecord *p = CreatePage24Clear(60, 40, 0);
        TextStyle s = Test(10, 5, (style << 24) | red);
        DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
        SCOPED_TRACE(testing::Message() << "style " << style << " FontShadow " << shadow << " Fuchidori " << outline);
        const int32_t shadowColour = style >= 6 ? red : 0x5050FF;
        EXPECT_EQ(Pixel(p, style == 5 ? 21 : 20, 12), shadow ? shadowColour : 0);
        EXPECT_EQ(Pixel(p, 9, 10), outline ? red : 0);
        EXPECT_EQ(Pixel(p, 12, 12), 0xFFFFFF);
        ReleasePage(p, 1);
      }
  // Styles 0 to 3 ignore both values.
  RegWriteUserInt(kGlobal, kLocal, "FontShadow", 0);
  RegWriteUserInt(kGlobal, kLocal, "Fuchidori", 0);
  PageRecord *p = CreatePage24Clear(60, 40, 0);
  TextStyle s = Test(10, 5, 0x01000000 | red);
  DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
  EXPECT_EQ(Pixel(p, 9, 10), red);

  // FontBold: the soft first row takes the ink below it.
  for (int bold = 0; bold <= 1; ++bold) {
    RegWriteUserInt(kGlobal, kLocal, "FontBold", bold);
    PageRecord *b = CreatePage24Clear(60, 40, 0);
    TextStyle t = Test(0, 0);
    DrawTextRun(&t, b, "A", nullptr, nullptr, 0);
    EXPECT_EQ(Pixel(b, 0, 0), bold ? 0xFFFFFF : 0xCCCCCC) << bold;
  }
}

TEST_F(FontsGdi, CacheFileOfTheRealRasteriserAndTheBuilder) {
  // set_font_cache, one glyph, saved: the worked example's 328,364 bytes.
  char path[GLYPH_PATH_BYTES];
  ASSERT_EQ(GlyphCacheUserPath("DorvakTest", 40, 80, path), 0);
  remove(path);
  OpenGlyphCache("DorvakTest", 20, 10);
  TextStyle s = Test(0, 0);
  PageRecord *p = CreatePage24Clear(40, 30, 0);
  DrawTextRun(&s, p, "あ", nullptr, nullptr, 0);
  SaveGlyphCache();
  FILE *f = fopen(path, "rb");
  ASSERT_TRUE(f);
  fseek(f, 0, SEEK_END);
  EXPECT_EQ(ftell(f), 328364);
  fclose(f);

  // A cache among the data files is read from there, and written only to the user-data
  // folder: the data file keeps its size when a glyph is added.
  CreateDirectoryA("gamedata", nullptr);
  const std::string shipped = std::string("gamedata\\") + (strrchr(path, '\\') + 1);
  ASSERT_TRUE(MoveFileExA(path, shipped.c_str(), MOVEFILE_REPLACE_EXISTING));
  SetDataFolder("gamedata");
  OpenGlyphCache("DorvakTest", 20, 10);
  EXPECT_EQ(CachedAdvance(0xA082), 20);
  DrawTextRun(&s, p, "A", nullptr, nullptr, 0);
  SaveGlyphCache();
  SetDataFolder("");
  WIN32_FILE_ATTRIBUTE_DATA shippedInfo, savedInfo;
  ASSERT_TRUE(GetFileAttributesExA(shipped.c_str(), GetFileExInfoStandard, &shippedInfo));
  ASSERT_TRUE(GetFileAttributesExA(path, GetFileExInfoStandard, &savedInfo));
  EXPECT_EQ(shippedInfo.nFileSizeLow, 328364u);
  EXPECT_EQ(savedInfo.nFileSizeLow, 328364u + 9 * 20);
  DeleteFileA(shipped.c_str());

  // The builder makes the same あ from the list through its own font.
  remove(path);
  const char config[] = "FC_NAME DorvakTest\nFC_HEIGHT 20\nFC_WIDTH 10\n";
  ParseConfigText(config, sizeof config - 1);
  BuildFontCache();
  OpenGlyphCache("DorvakTest", 20, 10);
  EXPECT_EQ(CachedAdvance(0xA082), 20);
  EXPECT_TRUE(Cached(0xA082, 20, 20) == BoxMask(20, 41, 121, 1, 81, 20));
  // Every listed character got an entry (the characters the font lacks come from a
  // substitute face or as blanks, all with an advance).
  int entries = 0;
  for (const char *c = GlyphBuilderCharacters(); *c; c += 2)
    entries += CachedAdvance(uint8_t(c[0]) | (uint32_t(uint8_t(c[1])) << 8)) != 0;
  EXPECT_EQ(entries, 2222);
  remove(path);
}

TEST_F(FontsGdi, IpaFacesDrawInsideTheirBox) {
  for (const char *face : {"ＭＳ ゴシック", "ＭＳ 明朝"}) {
    SCOPED_TRACE(face);
    TextStyle s = DefaultTextStyle();
    SetTextStyleFace(&s, face);
    s.size = 24;
    s.width = 12;
    s.cursorX = 7;
    s.cursorY = 9;
    s.edgeColour = 0x01000000 | 0x00FF00;
    const char text[] = "漢字とかな、A";
    int32_t widths[8];
    const int32_t w = MeasureText(&s, text, widths, 8, nullptr);
    // The advance rule against GDI's own extent of each character at four times the size.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(96, 48, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, DEFAULT_PITCH, face);
    HGDIOBJ old = SelectObject(dc, font);
    int32_t sum = 0, k = 0;
    for (const char *c = text; *c; ++k) {
      const int n = (uint8_t(*c) >= 0x81 && uint8_t(*c) <= 0x9F) || uint8_t(*c) >= 0xE0 ? 2 : 1;
      SIZE size;
      GetTextExtentPoint32A(dc, c, n, &size);
      EXPECT_EQ(widths[k], (size.cx + 3) / 4 - (n == 1 ? 1 : 0)) << k;
      if (n == 2) {
        EXPECT_EQ(widths[k], 24) << k;  // full width at size 24
      }
      sum += widths[k];
      c += n;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    EXPECT_EQ(w, sum);

    PageRecord *p = CreatePage24Clear(300, 50, 0);
    Rect r;
    EXPECT_EQ(DrawTextRun(&s, p, text, &r, nullptr, 0), w);
    // The outline reaches one pixel left of and above the rectangle's origin.
    int inside = 0, outside = 0;
    for (int32_t y = 0; y < p->height; ++y)
      for (int32_t x = 0; x < p->width; ++x) {
        if (!Pixel(p, x, y)) continue;
        const bool in = x >= r.x - 1 && x < r.x + r.w && y >= r.y - 1 && y < r.y + r.h;
        ++(in ? inside : outside);
      }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    ReleasePage(p, 1);
  }
}

TEST_F(FontsGdi, FontFilesArePrivateAndRemoved) {
  // Loaded: the box face measures as designed. RemoveFont takes the file out again, so
  // that nothing is left for a further removal.
  TextStyle s = Test(0, 0);
  EXPECT_EQ(MeasureText(&s, "I", nullptr, 0, nullptr), 4);
  EXPECT_EQ(AddedFontCount(), 1);
  ReleaseTextFont();
  RemoveFont();
  EXPECT_EQ(AddedFontCount(), 0);
  EXPECT_EQ(RemoveFontResourceExA("DorvakTest.ttf", FR_PRIVATE, nullptr), 0);
  EXPECT_EQ(LoadFontFile("..\\DorvakTest.ttf"), -1);
  EXPECT_EQ(LoadFontFile("\\\\server\\share\\x.ttf"), -1);
  EXPECT_EQ(LoadFontFile("C:\\x.ttf"), -1);
  EXPECT_EQ(LoadFontFile("nothing.ttf"), -2);
}

}  // namespace
