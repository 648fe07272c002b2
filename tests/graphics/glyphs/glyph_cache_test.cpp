// Glyph cache files: the worked example byte for byte, write and read round trip,
// no rewrite without a new glyph, saving disabled, file names, a corpus of damaged
// files each giving an empty cache, the glyph store's growth and limits, and the
// builders with their character list.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/config/config.h"
#include "core/platform/file_io.h"
#include "graphics/glyph_cache_build.h"
#include "graphics/glyph_cache_file.h"
#include "graphics/glyph_file_io.h"
#include "tests/graphics/glyphs/text_fixture.h"

namespace {

const char kFace[] = "ＭＳ ゴシック";
const uint32_t kA = 0xA082;  // あ: bytes 82 A0

std::vector<uint8_t> ReadAll(const std::string &path) {
  std::vector<uint8_t> bytes;
  if (FILE *f = FileOpen(path.c_str(), "rb")) {
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
  }
  return bytes;
}

void WriteAll(const std::string &path, const std::vector<uint8_t> &bytes) {
  FILE *f = FileOpen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

bool Exists(const std::string &path) {
  FILE *f = FileOpen(path.c_str(), "rb");
  if (f) fclose(f);
  return f != nullptr;
}

void PutI32(std::vector<uint8_t> &b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
}

// The file of face ＭＳ ゴシック, width 10, size 20 holding あ alone, as the box device
// draws it: its reduced mask is 89 in the corner, 51 along the top row and the left
// column, full ink elsewhere.
std::vector<uint8_t> WorkedExample() {
  std::vector<uint8_t> b(327960 + 404, 0);
  memcpy(b.data(), kFace, strlen(kFace));
  PutI32(b, 260, 40);
  PutI32(b, 264, 80);
  b[268 + kA] = 20;
  PutI32(b, 65804 + 4 * kA, 4);
  PutI32(b, 327948, 0x80000);
  PutI32(b, 327952, 404);
  PutI32(b, 327956, 0);
  uint8_t *glyph = b.data() + 327960 + 4;
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) glyph[r * 20 + c] = (r == 0 && c == 0) ? 89 : (r == 0 || c == 0) ? 51 : 0;
  return b;
}

class GlyphCache : public TextTest {
 protected:
  std::string path;
  void SetUp() override {
    TextTest::SetUp();
    MakeGlyphFolder("savedata");
    char p[GLYPH_PATH_BYTES];
    ASSERT_EQ(GlyphCacheUserPath(kFace, 40, 80, p), 0);
    path = p;
    FileRemove(path.c_str());
  }
  void TearDown() override {
    TextTest::TearDown();
    FileRemove(path.c_str());
    FreeConfig();
  }
  int32_t DrawA(PageRecord *page) {
    TextStyle s = Style(0, 0);
    return DrawTextRun(&s, page, "あ", nullptr, nullptr, 0);
  }
};

TEST_F(GlyphCache, WorkedExampleByteForByteAndRoundTrip) {
  EXPECT_EQ(path, "savedata\\fc_ＭＳ ゴシック_040x080.fcd");
  OpenGlyphCache(kFace, 20, 10);
  ASSERT_TRUE(GlyphCacheIsOpen());
  PageRecord *first = CreatePage24Clear(40, 30, 0);
  EXPECT_EQ(DrawA(first), 20);
  EXPECT_EQ(CachedAdvance(kA), 20);
  SaveGlyphCache();
  EXPECT_FALSE(GlyphCacheIsOpen());
  const std::vector<uint8_t> file = ReadAll(path);
  ASSERT_EQ(file.size(), 328364u);
  EXPECT_TRUE(file == WorkedExample());
  EXPECT_FALSE(Exists(path + ".tmp"));

  // Read back: the glyph and its advance come from the cache, the device draws nothing.
  OpenGlyphCache(kFace, 20, 10);
  EXPECT_EQ(CachedAdvance(kA), 20);
  const int draws = FakeGlyphs().draws;
  PageRecord *second = CreatePage24Clear(40, 30, 0);
  EXPECT_EQ(DrawA(second), 20);
  EXPECT_EQ(FakeGlyphs().draws, draws);
  EXPECT_EQ(memcmp(first->bits, second->bits, static_cast<size_t>(first->stride) * first->height), 0);
  // A run that added no glyph does not write the file again.
  FileRemove(path.c_str());
  SaveGlyphCache();
  EXPECT_FALSE(Exists(path));

  // The cache serves only styles of its face and size at scale 4.
  OpenGlyphCache(kFace, 20, 10);
  TextStyle s = Style(0, 0);
  EXPECT_EQ(SelectTextFont(&s, 4), 1);
  EXPECT_EQ(SelectTextFont(&s, 1), 0);
  s.width = 11;
  EXPECT_EQ(SelectTextFont(&s, 4), 0);
  OpenGlyphCache("", 20, 10);  // an empty face leaves no cache open
  EXPECT_FALSE(GlyphCacheIsOpen());
}

TEST_F(GlyphCache, SavingDisabledKeepsGlyphsInMemoryOnly) {
  FontHooks().loadSaveDisabled = [] { return int32_t(1); };
  OpenGlyphCache(kFace, 20, 10);
  DrawA(CreatePage24Clear(40, 30, 0));
  EXPECT_EQ(CachedAdvance(kA), 20);
  SaveGlyphCache();
  EXPECT_FALSE(Exists(path));
  const char config[] = "FC_NAME x\nFC_HEIGHT 20\nFC_WIDTH 10\n";
  ParseConfigText(config, sizeof config - 1);
  BuildFontCache();
  EXPECT_EQ(FakeGlyphs().opens, 1);  // the text font only: the builder made none
}

TEST_F(GlyphCache, DamagedFilesGiveAnEmptyCache) {
  const std::vector<uint8_t> good = WorkedExample();
  struct Damage {
    const char *what;
    void (*apply)(std::vector<uint8_t> &);
  } corpus[] = {
      {"short", [](std::vector<uint8_t> &b) { b.resize(1000); }},
      {"header cut", [](std::vector<uint8_t> &b) { b.resize(327959); }},
      {"data cut", [](std::vector<uint8_t> &b) { b.resize(b.size() - 1); }},
      {"other face", [](std::vector<uint8_t> &b) { b[0] = 'X'; }},
      {"face unended", [](std::vector<uint8_t> &b) { memset(b.data(), 'A', 260); }},
      {"cell width", [](std::vector<uint8_t> &b) { PutI32(b, 260, 44); }},
      {"cell height", [](std::vector<uint8_t> &b) { PutI32(b, 264, 84); }},
      {"used below 4", [](std::vector<uint8_t> &b) { PutI32(b, 327952, 3); }},
      {"used huge", [](std::vector<uint8_t> &b) { PutI32(b, 327952, 0x7FFFFFF0); }},
      {"used negative", [](std::vector<uint8_t> &b) { PutI32(b, 327952, -8); }},
      {"offset in reserve", [](std::vector<uint8_t> &b) { PutI32(b, 65804 + 4 * kA, 2); }},
      {"offset past used", [](std::vector<uint8_t> &b) { PutI32(b, 65804 + 4 * kA, 5); }},
      {"offset negative", [](std::vector<uint8_t> &b) { PutI32(b, 65804 + 4 * kA, -400); }},
      {"advance without offset", [](std::vector<uint8_t> &b) { b[268 + 0x41] = 9; }},
      {"stray entry far out", [](std::vector<uint8_t> &b) { PutI32(b, 65804 + 4 * 0xFFFF, 0x40000000); }},
  };
  for (const Damage &d : corpus) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> bytes = good;
    d.apply(bytes);
    WriteAll(path, bytes);
    OpenGlyphCache(kFace, 20, 10);
    EXPECT_TRUE(GlyphCacheIsOpen());
    EXPECT_EQ(CachedAdvance(kA), 0);
    EXPECT_EQ(DrawA(CreatePage24Clear(40, 30, 0)), 20);  // drawn and cached afresh
    EXPECT_EQ(CachedAdvance(kA), 20);
    SaveGlyphCache();
    EXPECT_TRUE(ReadAll(path) == good);  // the damaged file is replaced by a sound one

    GlyphCacheHeader *h = new GlyphCacheHeader;
    uint8_t *data = nullptr;
    EXPECT_EQ(LoadGlyphCacheImage(bytes.data(), bytes.size(), kFace, 40, 80, h, &data), -1);
    EXPECT_EQ(h->used, 4);
    EXPECT_EQ(h->advance[kA], 0);
    free(data);
    delete h;
  }
  // Bytes after the data are allowed.
  std::vector<uint8_t> longer = good;
  longer.resize(longer.size() + 100, 7);
  WriteAll(path, longer);
  OpenGlyphCache(kFace, 20, 10);
  EXPECT_EQ(CachedAdvance(kA), 20);
}

TEST_F(GlyphCache, FileNames) {
  char name[GLYPH_PATH_BYTES];
  EXPECT_EQ(GlyphCacheFileName("ＭＳ 明朝", 48, 96, 0, name, sizeof name), 0);
  EXPECT_STREQ(name, "fc_ＭＳ 明朝_048x096.fcd");
  EXPECT_EQ(GlyphCacheFileName("ＭＳ 明朝", 48, 96, 1, name, sizeof name), 0);
  EXPECT_STREQ(name, "fca_ＭＳ 明朝_048x096.fcd");
  for (const char *ok : {"ソフト", "表示", "IPAGothic"}) EXPECT_EQ(GlyphCacheFileName(ok, 40, 80, 0, name, sizeof name), 0) << ok;
  for (const char *bad : {"", "a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb", "..\\x"})
    EXPECT_EQ(GlyphCacheFileName(bad, 40, 80, 0, name, sizeof name), -1) << bad;
  EXPECT_EQ(GlyphCacheFileName(std::string(259, 'f').c_str(), 40, 80, 0, name, sizeof name), 0);
  EXPECT_EQ(GlyphCacheFileName(std::string(260, 'f').c_str(), 40, 80, 0, name, sizeof name), -1);
  EXPECT_EQ(GlyphCacheFileName("face", 40, 80, 0, name, 10), -1);
  // A face that cannot name a file opens no cache.
  OpenGlyphCache("a/b", 20, 10);
  EXPECT_FALSE(GlyphCacheIsOpen());
  OpenGlyphCache(kFace, 0, 10);
  EXPECT_FALSE(GlyphCacheIsOpen());
}

TEST_F(GlyphCache, GlyphStoreGrowsAndRefusesWideGlyphs) {
  GlyphCacheHeader *h = new GlyphCacheHeader;
  ResetGlyphCacheHeader(h, "f", 4 * 255, 4 * 255);
  uint8_t *data = static_cast<uint8_t *>(malloc(GLYPH_DATA_STEP));
  std::vector<uint8_t> rows(255 * 255);
  for (int i = 0; i < 20; ++i) {
    memset(rows.data(), i, rows.size());
    ASSERT_EQ(StoreGlyph(h, &data, 0x100 + i, 255, rows.data(), 255), 0);
  }
  EXPECT_EQ(h->used, 4 + 20 * 255 * 255);
  EXPECT_EQ(h->capacity % GLYPH_DATA_STEP, 0);
  EXPECT_GE(h->capacity, h->used);
  EXPECT_EQ(data[h->offset[0x100 + 19] + 255 * 255 - 1], 19);
  EXPECT_EQ(StoreGlyph(h, &data, 0x41, 256, rows.data(), 256), -1);
  EXPECT_EQ(StoreGlyph(h, &data, 0x42, 0, rows.data(), 1), -1);
  EXPECT_EQ(h->advance[0x41], 0);
  free(data);
  delete h;

  // At run time a glyph wider than 255 pixels is drawn but not cached.
  OpenGlyphCache(kFace, 20, 200);
  TextStyle s = Style(0, 0);
  s.width = 200;
  EXPECT_EQ(DrawTextRun(&s, CreatePage24Clear(40, 30, 0), "あ", nullptr, nullptr, 0), 400);
  EXPECT_EQ(CachedAdvance(kA), 0);
}

TEST_F(GlyphCache, BuilderCharacterList) {
  const char *list = GlyphBuilderCharacters();
  EXPECT_EQ(strlen(list), 4444u);
  EXPECT_EQ(list[4444], 0);
  int hiragana = 0, katakana = 0, level1 = 0, level2 = 0;
  uint32_t previous = 0;
  for (const char *p = list; *p; p += 2) {
    const uint32_t code = (uint8_t(p[0]) << 8) | uint8_t(p[1]);
    ASSERT_GT(code, previous) << std::hex << code;
    previous = code;
    hiragana += code >= 0x829F && code <= 0x82F1;
    katakana += code >= 0x8340 && code <= 0x8396;
    level1 += code >= 0x889F && code <= 0x9872;
    level2 += code >= 0x989F;
  }
  EXPECT_EQ(hiragana, 79);
  EXPECT_EQ(katakana, 81);
  EXPECT_EQ(level1, 1883);
  EXPECT_EQ(level2, 146);
  EXPECT_EQ(std::string(list, 6), "　、。");
  EXPECT_NE(std::string(list).find("〝〟亜"), std::string::npos);
  EXPECT_EQ(std::string(list).substr(4444 - 2), "靡");
  EXPECT_NE(std::string(list).find("丼"), std::string::npos);
}

TEST_F(GlyphCache, StartUpBuilder) {
  const char config[] = "FC_NAME ＭＳ|ゴシック\nFC_HEIGHT 20\nFC_WIDTH 10\nFC_NAME2 two\nFC_HEIGHT2 21\nFC_WIDTH2 0\n";
  ParseConfigText(config, sizeof config - 1);
  BuildFontCache();
  ASSERT_EQ(FakeGlyphs().opens, 1);
  EXPECT_EQ(FakeGlyphs().specs[0].height, 80);
  EXPECT_EQ(FakeGlyphs().specs[0].width, 40);
  EXPECT_EQ(FakeGlyphs().specs[0].charset, GLYPH_CHARSET_SHIFTJIS);
  EXPECT_EQ(FakeGlyphs().specs[0].pitch, GLYPH_PITCH_DEFAULT);
  const std::vector<uint8_t> file = ReadAll(path);
  ASSERT_EQ(file.size(), 327960u + 4 + 2222u * 400);
  // The built あ is the glyph the rasteriser makes.
  const std::vector<uint8_t> worked = WorkedExample();
  int32_t offset;
  memcpy(&offset, file.data() + 65804 + 4 * kA, 4);
  EXPECT_EQ(file[268 + kA], 20);
  EXPECT_EQ(memcmp(file.data() + 327960 + offset, worked.data() + 327960 + 4, 400), 0);
  // An existing file is left alone; width 0 builds nothing.
  BuildFontCache();
  BuildFontCache2();
  EXPECT_EQ(FakeGlyphs().opens, 1);

  // The installer's entry point: its own font choice, any path, odd heights unpadded.
  GlyphBuildOptions o = EngineGlyphBuildOptions();
  o.oddExtraWidth = 0;
  o.pitch = GLYPH_PITCH_FIXED;
  ASSERT_EQ(BuildGlyphCacheFile("ＭＳ 明朝", 21, 10, o, "built.fcd"), 0);
  EXPECT_EQ(FakeGlyphs().specs.back().width, 40);
  EXPECT_EQ(FakeGlyphs().specs.back().pitch, GLYPH_PITCH_FIXED);
  EXPECT_EQ(ReadAll("built.fcd").size(), 327960u + 4 + 2222u * 21 * 20);
  FileRemove("built.fcd");
  EXPECT_EQ(BuildGlyphCacheFile("", 21, 10, o, "built.fcd"), -1);
}

}  // namespace
