// Loading pictures into pages: every format with its depth and palette, transparency
// planes under alpha-companion names, differential pictures and their bases, damaged
// files, and the size queries that read a file once.
#include <string.h>

#include "core/platform/box_seam.h"
#include "core/platform/file_io.h"
#include "tests/support/box_script.h"
#include "graphics/picture_cache.h"
#include "graphics/picture_formats.h"
#include "tests/graphics/pictures/pictures_fixture.h"
#include "tests/support/test_files.h"

namespace {

typedef std::array<int, 3> Bgr;
const Bgr kRed = {0, 0, 255};

struct Loaded {
  PageRecord *page;
  explicit Loaded(const char *file) : page(LoadPictureCopy(file)) {}
  ~Loaded() { ReleasePage(page, 0); }
};

TEST_F(Pictures, EveryFormatLoadsWithItsDepth) {
  struct Case { const char *file; int w, h, paletted; Bgr first; };
  const Case cases[] = {
      {"order.png", 3, 2, 0, {1, 1, 0}}, {"o2.bmp", 3, 2, 0, {2, 1, 0}}, {"o4.rct", 3, 2, 0, {4, 1, 0}},
      {"o5.rc8", 3, 2, 1, {5, 250, 7}},  {"arcpic.png", 2, 1, 0, {6, 5, 4}}, {"bgforest.rct", 2, 2, 0, {50, 1, 0}},
      {"p8.bmp", 5, 3, 1, {2, 2, 200}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    Loaded l(c.file);
    ASSERT_EQ(c.w, l.page->width);
    ASSERT_EQ(c.h, l.page->height);
    EXPECT_EQ(c.paletted, l.page->paletted);
    EXPECT_EQ(0, l.page->keep);
    EXPECT_EQ(c.first, Pixel(l.page, 1, 0));
  }
  Loaded jpeg("o3.jpg");
  EXPECT_EQ(3, jpeg.page->width);
  EXPECT_NEAR(3, Pixel(jpeg.page, 2, 1)[0], 3);
  EXPECT_EQ(0, BoxCount("retry"));
}

TEST_F(Pictures, TransparencyPlanesUnderCompanionNames) {
  struct Case { const char *file; int plane[4]; };
  const Case cases[] = {
      {"a32_.bmp", {0, 40, 80, 120}}, {"rgba_.png", {255, 195, 135, 75}}, {"key_.png", {255, 0, 255, 0}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    Loaded l(c.file);
    ASSERT_EQ(1, l.page->paletted);
    ASSERT_EQ(4, l.page->width);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(c.plane[x], Index(l.page, x, 1)) << x;
    const uint8_t *grey = l.page->palette + 4 * 9;
    EXPECT_EQ((Bgr{9, 9, 9}), (Bgr{grey[0], grey[1], grey[2]})) << "grey palette";
  }
  Loaded own("own_.png");  // a companion that is a file of its own is that file
  EXPECT_EQ(0, own.page->paletted);
  EXPECT_EQ(8, Pixel(own.page, 0, 0)[0]);
}

// diff.rct is 8x5, pure red where x + y is even; base.png is 6x4 with (10x, 10y, 100).
Bgr DiffPixel(int x, int y, int baseW, int baseH) {
  if ((x + y) % 2) return {1, 2, 3};
  if (x < baseW && y < baseH) return {x * 10, y * 10, 100};
  return kRed;
}

TEST_F(Pictures, DifferentialTakesBasePixelsWhereBothOverlap) {
  Loaded l("diff.rct");  // its base is stored as ..\cg\base.png
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(DiffPixel(x, y, 6, 4), Pixel(l.page, x, y)) << x << "," << y;
  EXPECT_EQ(2, PictureCacheCount());  // the base stays cached too
  EXPECT_EQ(0, BoxCount("retry"));
}

TEST_F(Pictures, DifferentialBasesThatGiveNothing) {
  struct Case { const char *file; int missingBox; };
  const Case cases[] = {{"diff8.rct", 0}, {"diffmiss.rct", 1}, {"self.rct", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    BoxScriptClear();
    Loaded l(c.file);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(DiffPixel(x, y, 0, 0), Pixel(l.page, x, y));
    ASSERT_EQ(c.missingBox, BoxCount("retry"));
    if (c.missingBox) {
      EXPECT_EQ(std::string("差分元画像[missing.png]が存在しません"), BoxScriptLog()[0].text);
    }
  }
}

TEST_F(Pictures, DifferentialChainsAndCycles) {
  {
    // chain2 (red where x < 3, else grey 40) completes from base.png first.
    Loaded l("chain1.rct");
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 8; ++x) {
        Bgr two = x >= 3 ? Bgr{40, 40, 40} : y < 4 ? Bgr{x * 10, y * 10, 100} : kRed;
        EXPECT_EQ(((x + y) % 2 ? Bgr{1, 2, 3} : two), Pixel(l.page, x, y)) << x << "," << y;
      }
  }
  // cyca and cycb name each other: cycb completes without its base, cyca from cycb.
  Loaded l("cyca.rct");
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) {
      Bgr b = x == 0 ? Bgr{50, 60, 70} : kRed;
      EXPECT_EQ(((x + y) % 2 ? Bgr{1, 2, 3} : b), Pixel(l.page, x, y)) << x << "," << y;
    }
}

TEST_F(Pictures, DamagedFilesGiveTheNeutralPageAndAreNotCached) {
  struct Case { const char *file; int paletted; };
  const Case cases[] = {{"cut.rct", 0}, {"bad_.rct", 1}, {"wrong.rct", 0}, {"bad.jpg", 0},
                        {"cmyk.jpg", 0}, {"deep.png", 0}, {"trunc.bmp", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    for (int shared = 0; shared < 2; ++shared) {
      PageRecord *page = shared ? LoadPictureShared(c.file) : LoadPictureCopy(c.file);
      EXPECT_EQ(1, page->width);
      EXPECT_EQ(1, page->height);
      EXPECT_EQ(c.paletted, page->paletted);
      if (shared) ReleasePictureShared(page);
      else ReleasePage(page, 0);
    }
  }
  EXPECT_EQ(0, PictureCacheCount());
  // The PNG reader reports its failure once for the path.
  ASSERT_EQ(1u, BoxScriptLog().size());
  EXPECT_EQ(std::string("PNG エラー"), BoxScriptLog()[0].text);
  EXPECT_EQ(std::string("PNG エラー"), BoxScriptLog()[0].caption);
  EXPECT_EQ(unsigned(BOX_OK | BOX_ICONERROR), BoxScriptLog()[0].type);
}

// Decodes land in the page handed out: the PNG reader gives its fresh colour page
// away and decodes again when the colour is asked for once more, while the plane of
// the same decode stays cached; no decode leaves a page behind.
TEST_F(Pictures, DecodedPagesAreHandedOutWhole) {
  const int32_t pages = CountPages();
  const struct {
    const char *file;
    PageRecord *(*load)(const char *);
  } loaders[] = {{"rgba.png", LoadPngPage}, {"o3.jpg", LoadJpegPage}, {"o4.rct", LoadRctFile}, {"o5.rc8", LoadRc8File}};
  for (const auto &l : loaders) {
    SCOPED_TRACE(l.file);
    ForgetPictureFiles();
    PageRecord *first = l.load(l.file);
    PageRecord *second = l.load(l.file);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    ASSERT_EQ(first->width, second->width);
    ASSERT_EQ(first->paletted, second->paletted);
    EXPECT_EQ(0, memcmp(first->bits, second->bits, size_t(first->stride) * first->height));
    if (first->paletted) {
      EXPECT_EQ(0, memcmp(first->palette, second->palette, 1024));
    }
    EXPECT_EQ(pages + 2, CountPages());
    ReleasePage(first, 0);
    ReleasePage(second, 0);
    EXPECT_EQ(pages, CountPages());
  }
  ForgetPictureFiles();
  PageRecord *colour = LoadPngPage("rgba.png");
  PageRecord *plane = LoadPngPage("rgba_.png");
  PageRecord *again = LoadPngPage("rgba.png");
  ASSERT_TRUE(colour && plane && again);
  EXPECT_EQ(1, plane->paletted);
  EXPECT_EQ(75, Index(plane, 3, 1));
  EXPECT_EQ(Pixel(colour, 3, 1), Pixel(again, 3, 1));
  EXPECT_EQ(0, colour->keep);
  for (PageRecord *p : {colour, plane, again}) ReleasePage(p, 0);
  EXPECT_EQ(pages, CountPages());
}

TEST_F(Pictures, SizeQueriesReadAFileOnce) {
  EXPECT_EQ(10, RctWidth("c0.rct"));
  EXPECT_EQ(2, RctHeight("o5.rc8"));
  EXPECT_EQ(0, RctWidth("wrong.rct"));
  EXPECT_EQ(4, PngWidth("rgba_.png"));
  EXPECT_EQ(0, PngWidth("rgb_.png"));
  EXPECT_EQ(2, PngHeight("rgb.png"));
  EXPECT_EQ(5, BmpWidth("p8.bmp"));
  EXPECT_EQ(2, BmpHeight("a32_.bmp"));
  EXPECT_EQ(0, BmpWidth("z32_.bmp"));
  EXPECT_EQ(4, JpegImageWidth("j.jpg"));
  // A second query of the same path answers from the reader's memory: the file is gone.
  struct Case { const char *from, *copy; int32_t (*query)(const char *); int expected; };
  const Case cases[] = {{"c8.rc8", "once.rc8", RctWidth, 10}, {"rgb.png", "once.png", PngWidth, 4},
                        {"p8.bmp", "once.bmp", BmpHeight, 3}, {"j.jpg", "once.jpg", JpegGetHeight, 2}};
  for (const Case &c : cases) {
    ASSERT_TRUE(WriteWholeFile(GamePath(c.copy), ReadWholeFile(GamePath(c.from))));
    EXPECT_EQ(c.expected, c.query(c.copy)) << c.copy;
    FileRemove(GamePath(c.copy).c_str());
    EXPECT_EQ(c.expected, c.query(c.copy)) << c.copy;
  }
  EXPECT_EQ(0, BoxCount("retry"));
}

}  // namespace
