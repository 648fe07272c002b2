// The main window's opening place: the saved position kept, moved or dropped for the
// system's default by the rules of the screens' bounds.
#include <gtest/gtest.h>

#include "shell/window_placement.h"

namespace {

const int32_t D = PLACEMENT_DEFAULT;

TEST(WindowPlacement, SavedPositionRules) {
  // Screen 0,0 - 1024,768; client 640 x 480 in a 646 x 520 frame: left limit
  // 0 - 512, right limit 1024 - 128, lowest top 768 - 160.
  const PlacementScreen screen = PlacementScreenFrom(0, 0, 1024, 768, 1024, 768);
  struct Case {
    int32_t x, y, saveScreenpos, statusBar;
    Placement expected;
  } cases[] = {
      {-9999, -9999, 1, 0, {D, D, 646, 520, 1}},  // first start: no saved place
      {100, 50, 1, 0, {100, 50, 646, 520, 0}},
      {-512, 50, 1, 0, {-512, 50, 646, 520, 0}},
      {-513, 50, 1, 0, {D, D, 646, 520, 1}},
      {896, 50, 1, 0, {896, 50, 646, 520, 0}},
      {897, 50, 1, 0, {D, D, 646, 520, 1}},
      {100, -300, 1, 0, {100, 0, 646, 520, 0}},   // above the screens: to the top
      {100, 607, 1, 0, {100, 607, 646, 520, 0}},
      {100, 608, 1, 0, {100, 608, 646, 520, 0}},  // at the lowest top: held there
      {100, 2000, 1, 0, {100, 608, 646, 520, 0}},
      {100, 50, 1, 23, {100, 50, 646, 543, 0}},   // development: room for the status bar
      {100, 50, 0, 0, {D, D, 0, 0, 0}},           // SaveScreenpos 0
      {-9999, -9999, 0, 23, {D, D, 0, 0, 1}},
  };
  for (const Case &c : cases) {
    PlacementRequest r = {c.x, c.y, 640, 480, 646, 520, c.statusBar, c.saveScreenpos, screen};
    const Placement p = PlaceMainWindow(r);
    EXPECT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    EXPECT_EQ(p.width, c.expected.width) << c.x << "," << c.y;
    EXPECT_EQ(p.height, c.expected.height) << c.x << "," << c.y;
    EXPECT_EQ(p.positionRejected, c.expected.positionRejected) << c.x << "," << c.y;
  }
}

TEST(WindowPlacement, ScreenBoundsAndTruncatedDivisions) {
  // A second monitor on the left: the virtual screen starts at -1280; the larger of the
  // primary and the virtual size counts.
  const PlacementScreen s = PlacementScreenFrom(-1280, -200, 2304, 1024, 1024, 768);
  EXPECT_EQ(s.left, -1280);
  EXPECT_EQ(s.top, -200);
  EXPECT_EQ(s.right, 1024);
  EXPECT_EQ(s.bottom, 824);
  EXPECT_EQ(PlacementScreenFrom(0, 0, 800, 600, 1024, 768).right, 1024);
  // Client 643 x 481: (4 * 643) / 5 = 514, 643 / 5 = 128, 481 / 3 = 160, all truncated.
  PlacementRequest r = {-1794, -500, 643, 481, 650, 520, 0, 1, s};
  EXPECT_EQ(PlaceMainWindow(r).x, -1794);
  EXPECT_EQ(PlaceMainWindow(r).y, -200);
  r.winPosX = -1795;
  EXPECT_EQ(PlaceMainWindow(r).positionRejected, 1);
  r.winPosX = 896;
  r.winPosY = 700;
  EXPECT_EQ(PlaceMainWindow(r).positionRejected, 0);
  EXPECT_EQ(PlaceMainWindow(r).y, 664);
  r.winPosX = 897;
  EXPECT_EQ(PlaceMainWindow(r).positionRejected, 1);
}

}  // namespace
