// Picture layout arithmetic: every full-screen scaling type on 4:3, 16:9 and 16:10
// screens, the windowed fit, and sizes that must not divide.
#include <gtest/gtest.h>

#include "graphics/picture_layout.h"

namespace {

TEST(PictureLayout, EveryTypeOnEveryScreenShape) {
  struct Case {
    int32_t type, sw, sh;
    PictureLayout want;
  } cases[] = {
      // 4:3 screen 1024 x 768, design 800 x 600
      {0, 1024, 768, {800, 600, 1.0, 1.0, 112, 84}},
      {1, 1024, 768, {1024, 768, 1.28, 1.28, 0, 0}},
      {2, 1024, 768, {800, 720, 1.0, 1.2, 112, 24}},
      {3, 1024, 768, {800, 768, 1.0, 1.28, 112, 0}},
      {4, 1024, 768, {800, 768, 1.05, 1.28, 0, 0}},
      // 16:9 screen 1280 x 720
      {0, 1280, 720, {800, 600, 1.0, 1.0, 240, 60}},
      {1, 1280, 720, {960, 720, 1.2, 1.2, 160, 0}},
      {2, 1280, 720, {800, 720, 1.0, 1.2, 240, 0}},
      {3, 1280, 720, {800, 720, 1.0, 1.2, 240, 0}},
      {4, 1280, 720, {800, 720, 1.05, 1.2, 0, 0}},
      // 16:10 screen 1280 x 800
      {0, 1280, 800, {800, 600, 1.0, 1.0, 240, 100}},
      {1, 1280, 800, {1066, 800, 4.0 / 3.0, 4.0 / 3.0, 107, 0}},
      {2, 1280, 800, {800, 720, 1.0, 1.2, 240, 40}},
      {3, 1280, 800, {800, 800, 1.0, 4.0 / 3.0, 240, 0}},
      {4, 1280, 800, {800, 800, 1.05, 4.0 / 3.0, 0, 0}},
  };
  for (const Case &c : cases) {
    PictureLayout l;
    ASSERT_EQ(FullScreenLayoutFor(c.type, c.sw, c.sh, c.sw, c.sh, 800, 600, &l), 0);
    EXPECT_EQ(l.width, c.want.width) << c.type << " " << c.sw << "x" << c.sh;
    EXPECT_EQ(l.height, c.want.height) << c.type << " " << c.sw << "x" << c.sh;
    EXPECT_DOUBLE_EQ(l.scaleX, c.want.scaleX) << c.type << " " << c.sw;
    EXPECT_DOUBLE_EQ(l.scaleY, c.want.scaleY) << c.type << " " << c.sw;
    EXPECT_EQ(l.offsetX, c.want.offsetX) << c.type << " " << c.sw << "x" << c.sh;
    EXPECT_EQ(l.offsetY, c.want.offsetY) << c.type << " " << c.sw << "x" << c.sh;
  }
}

TEST(PictureLayout, WidenedTypeIsCentredOnTheFrameNotTheDesignHeight) {
  // A 1024 x 768 frame with a 600-row design and a 768-row picture: measured from the
  // design height the picture would start 84 rows above the screen.
  PictureLayout l;
  ASSERT_EQ(FullScreenLayoutFor(4, 1024, 768, 1024, 768, 800, 600, &l), 0);
  EXPECT_EQ(l.height, 768);
  EXPECT_EQ(l.offsetY, 0);
  ASSERT_EQ(FullScreenLayoutFor(4, 1280, 1024, 1280, 960, 800, 600, &l), 0);
  EXPECT_EQ(l.offsetY, (1024 - 960) / 2);
}

TEST(PictureLayout, WindowFitKeepsTheAspectAndCentres) {
  double s = 0;
  ASSERT_EQ(FitScaleFor(880, 600, 800, 600, &s), 0);  // 110 per cent wide: the height decides
  EXPECT_DOUBLE_EQ(s, 1.0);
  PictureLayout l;
  ASSERT_EQ(WindowLayoutFor(880, 600, 800, 600, s, s, &l), 0);
  EXPECT_EQ(l.width, 800);
  EXPECT_EQ(l.offsetX, 40);
  EXPECT_EQ(l.offsetY, 0);
  ASSERT_EQ(FitScaleFor(1280, 1200, 800, 600, &s), 0);
  EXPECT_DOUBLE_EQ(s, 1.6);
  ASSERT_EQ(WindowLayoutFor(1280, 1200, 800, 600, s, s, &l), 0);
  EXPECT_EQ(l.height, 960);
  EXPECT_EQ(l.offsetY, 120);
}

TEST(PictureLayout, EmptySizesAndUnknownTypesLayNothingOut) {
  PictureLayout l;
  double s;
  EXPECT_EQ(FitScaleFor(0, 600, 800, 600, &s), -1);
  EXPECT_EQ(FitScaleFor(800, -20, 800, 600, &s), -1);  // a status bar taller than the client
  EXPECT_EQ(FitScaleFor(800, 600, 0, 600, &s), -1);
  EXPECT_EQ(WindowLayoutFor(800, 0, 800, 600, 1.0, 1.0, &l), -1);
  EXPECT_EQ(WindowLayoutFor(800, 600, -800, 600, 1.0, 1.0, &l), -1);
  EXPECT_EQ(FullScreenLayoutFor(5, 1024, 768, 1024, 768, 800, 600, &l), -1);
  EXPECT_EQ(FullScreenLayoutFor(-1, 1024, 768, 1024, 768, 800, 600, &l), -1);
  EXPECT_EQ(FullScreenLayoutFor(1, 1024, 768, 1024, 768, 800, 0, &l), -1);
  // Huge screens saturate instead of wrapping.
  ASSERT_EQ(FullScreenLayoutFor(1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 1, 1, &l), 0);
  EXPECT_EQ(l.width, INT32_MAX);
  EXPECT_EQ(l.offsetX, 0);
}

}  // namespace
