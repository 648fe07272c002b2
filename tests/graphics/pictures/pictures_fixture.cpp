// The picture tests' shared set-up and page helpers.
#include "tests/graphics/pictures/pictures_fixture.h"

#include "core/datafs/datafile.h"
#include "core/platform/file_io.h"
#include "tests/support/box_script.h"
#include "graphics/picture_cache.h"
#include "graphics/picture_formats.h"

// Mounts the "game" folder with its two groups once for the suite and gives each test an empty
// cache and readers that remember no file. The free helpers turn a search answer, a page pixel or
// the message box log into a value that a test can compare.
std::string GamePath(const char *name) {
  char full[260] = "";
  FullPathOf("game", full, sizeof full);
  return std::string(full) + "\\" + name;
}

void Pictures::SetUpTestSuite() {
  SetDataFolder(GamePath("").c_str());
  ASSERT_EQ(GROUP_ARCHIVE, OpenArchiveGroup("gfx", 0));
  ASSERT_EQ(GROUP_FOLDER, OpenArchiveGroup("loose", 0));
}

void Pictures::SetUp() {
  ClearPictureCache();
  ForgetPictureFiles();
  SetPictureCacheBudget(1 << 20);
  BoxScriptClear();
  BoxScriptSetAnswers("");
}

void Pictures::TearDown() {
  ClearPictureCache();
  EXPECT_EQ(0, PictureCacheCount()) << "a shared load was not handed back";
}

std::string Found(const char *name) {
  char out[260];
  int r = FindPictureFile(name, out);
  // The buffer is read on failure too, so the search must leave the bare name in it even then.
  return r == 0 ? std::string(out) : "-" + std::string(out);
}

std::array<int, 3> Pixel(const PageRecord *page, int x, int y) {
  // Palette entries are four bytes wide, so index 9 reads its colour from byte 36.
  const uint8_t *p = page->paletted ? page->palette + 4 * page->bits[y * page->stride + x]
                                    : page->bits + y * page->stride + 3 * x;
  return {p[0], p[1], p[2]};
}

int Index(const PageRecord *page, int x, int y) { return page->bits[y * page->stride + x]; }

int BoxCount(const char *kind) {
  int n = 0;
  for (const BoxLogEntry &e : BoxScriptLog()) n += e.kind == kind;
  return n;
}
