// Finding pictures by bare name: the format order, folders and extensions that play
// no part, archive and loose groups, alpha companions, the cache and the search memo.

#include "core/platform/file_io.h"
#include "graphics/page.h"
#include "graphics/picture_cache.h"
#include "tests/graphics/pictures/pictures_fixture.h"
#include "tests/support/test_files.h"

namespace {

TEST_F(Pictures, SearchOrderByBareName) {
  struct Case { const char *asked, *found; };
  const Case cases[] = {
      {"order", "order.png"},     {"order.jpg", "order.png"}, {"cg\\sub\\order.rc8", "order.png"},
      {"o2", "o2.bmp"},           {"O3.PNG", "O3.jpg"},       {"o4", "o4.rct"},
      {"o5.bmp", "o5.rc8"},       {"arcpic", "arcpic.png"},   {"bgforest.png", "bgforest.rct"},
      {"forest", "-forest"},      {"x\\nothing.png", "-nothing"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.found, Found(c.asked)) << c.asked;
  EXPECT_EQ(0, BoxCount("retry"));
}

TEST_F(Pictures, AlphaCompanionNames) {
  struct Case { const char *asked, *found; };
  const Case cases[] = {
      {"a32_", "a32_.bmp"}, {"z32_", "-z32_"}, {"p8_", "-p8_"},    {"rgba_", "rgba_.png"},
      {"key_", "key_.png"}, {"rgb_", "-rgb_"}, {"j_", "-j_"},      {"own_", "own_.png"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.found, Found(c.asked)) << c.asked;
}

TEST_F(Pictures, CachedPicturesAnswerFirstThenTheMemo) {
  ReleasePage(LoadPictureCopy("o3.jpg"), 0);
  EXPECT_EQ("o3.jpg", Found("pics\\o3.rct"));
  // The memo answers a repeated search without looking at the files again.
  EXPECT_EQ("o4.rct", Found("o4"));
  ASSERT_EQ(0, FileReplace(GamePath("o4.rct").c_str(), GamePath("o4.tmp").c_str()));
  EXPECT_EQ("o4.rct", Found("o4.png"));
  EXPECT_EQ("o5.rc8", Found("o5"));
  EXPECT_EQ("o4.rc8", Found("o4"));
  ASSERT_EQ(0, FileReplace(GamePath("o4.tmp").c_str(), GamePath("o4.rct").c_str()));
  // A failed search leaves no memo behind: asked again it searches again.
  EXPECT_EQ("-late", Found("late"));
  EXPECT_EQ("-late", Found("late"));
  ASSERT_TRUE(WriteWholeFile(GamePath("late.rct"), ReadWholeFile(GamePath("o4.rct"))));
  EXPECT_EQ("late.rct", Found("late"));
  FileRemove(GamePath("late.rct").c_str());
}

}  // namespace
