// The full-screen mode search by aspect class over a fake mode list, its fallback and
// caching, the current folder it keeps, and the display change that is always undone.
#include <gtest/gtest.h>

#include "core/platform/process_exit.h"
#include "fake_display.h"
#include "graphics/display_modes.h"
#include "tests/support/test_main.h"

namespace {

class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDisplayModesForTests();
    InstallFakeDisplay();
  }
  void Modes(std::initializer_list<DisplayModeInfo> list) { Fake().modes = list; }
};

TEST_F(Search, AspectClassesSplitAt135And175) {
  struct {
    int32_t w, h, cls;
  } cases[] = {{800, 600, 0}, {1280, 1024, 0}, {1350, 1000, 0}, {1360, 1000, 1}, {1280, 800, 1},
               {1740, 1000, 1}, {1750, 1000, 2}, {1280, 720, 2}, {1920, 1080, 2}, {100, 0, 2}};
  for (auto &c : cases) EXPECT_EQ(AspectClassOf(c.w, c.h), c.cls) << c.w << "x" << c.h;
}

TEST_F(Search, SmallestLargeEnoughModeOfTheFirstClassThatHasOne) {
  Modes({{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}});
  struct {
    int32_t row, wide, w, h, width, height, found;
  } cases[] = {
      {0, 0, 800, 600, 800, 600, 1},     // 4:3 row, exact
      {0, 0, 640, 480, 800, 600, 1},     // the smallest that holds it
      {2, 0, 1280, 720, 1280, 720, 1},   // 16:9 first
      {1, 0, 1280, 720, 1280, 720, 1},   // no 16:10 mode: 16:9 next
      {2, 0, 800, 600, 1280, 720, 1},    // 16:9 tried before 4:3
      {0, 0, 1600, 900, 1600, 900, 0},   // nothing large enough: the asked size
      {0, 1, 1600, 900, 1024, 768, 0},   // WideMode 1 falls back to 1024 x 576
      {0, 2, 1600, 900, 800, 600, 0},    // WideMode 2 to 800 x 450
  };
  for (auto &c : cases) {
    DisplayModes().aspectPreference = c.row;
    SetWideMode(c.wide);
    EXPECT_EQ(SearchFullScreenWidth(c.w, c.h), c.width) << c.row << " " << c.w;
    EXPECT_EQ(SearchFullScreenHeight(c.w, c.h), c.height) << c.row << " " << c.w;
    DisplayModes().aspectPreference = c.row;
    FindFullScreenWidth(c.w, c.h);
    EXPECT_EQ(DisplayModes().found, c.found) << c.row << " " << c.w;
  }
}

TEST_F(Search, EightBitModesAreNeverChosenFifteenBitOnesAre) {
  Modes({{800, 600, 8, 60}, {1024, 768, 15, 60}, {1280, 960, 32, 60}});
  EXPECT_EQ(FindFullScreenWidth(800, 600), 1024);
  EXPECT_EQ(FindFullScreenHeight(800, 600), 768);
}

TEST_F(Search, ChooseKeepsTheFirstAnswerAndTheFolderIsPutBackOnlyWhenRead) {
  Modes({{1024, 768, 32, 60}});
  EXPECT_EQ(ChooseFullScreenWidth(800, 600), 1024);
  EXPECT_EQ(ChooseFullScreenWidth(1, 1), 1024);
  EXPECT_EQ(ChooseFullScreenHeight(5000, 5000), 5000);  // nothing found: the asked height, kept
  EXPECT_EQ(ChooseFullScreenHeight(800, 600), 5000);
  EXPECT_EQ(DisplayModes().frameWidth, 960);  // the frame size is not touched
  EXPECT_EQ(Fake().lastDir, "C:\\game");
  EXPECT_EQ(Fake().dirWrites, Fake().dirReads);
  Fake().dirFails = 1;
  const int writes = Fake().dirWrites;
  FindFullScreenWidth(800, 600);
  EXPECT_EQ(Fake().dirWrites, writes);
}

TEST_F(Search, AChangedDisplayIsRestoredOnceAtProcessEnd) {
  Modes({{1024, 768, 32, 60}});
  DisplaySettings s{1024, 768, 32, 0, DISPLAY_FIELD_WIDTH | DISPLAY_FIELD_HEIGHT | DISPLAY_FIELD_BITS};
  EXPECT_EQ(ApplyDisplayMode(&s, DISPLAY_CHANGE_TEST), 0);
  EXPECT_EQ(IsDisplayModeChanged(), 0);  // a test changes nothing
  EXPECT_EQ(ApplyDisplayMode(&s, 0), 0);
  EXPECT_EQ(IsDisplayModeChanged(), 1);
  Fake().calls.clear();
  RunProcessEndHandlersInTest();  // what EndProcessNow runs on the quit message and a fatal Cancel
  EXPECT_EQ(IsDisplayModeChanged(), 0);
  ASSERT_EQ(Fake().calls.size(), 1u);
  EXPECT_EQ(Fake().calls[0], "reset");
  Fake().calls.clear();
  EXPECT_EQ(RestoreDisplayMode(), 0);  // nothing changed any more: the display is left alone
  EXPECT_TRUE(Fake().calls.empty());
}

}  // namespace
