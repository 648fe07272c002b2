// Presentation state: cell marks and invalidated window rectangles through a recorder,
// the coordinate transforms, front-buffer changes, the visible rectangle and hostile
// layouts.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "graphics/presentation.h"

namespace {

// Drives the presentation state without a real window: callbacks record what would be invalidated,
// and the tests compare those records, the cell marks and the state itself with worked values.
// Layout changes can mark cells and report rectangles of their own, so tests that count either one
// clear them just before the call under test. WinRect holds edges, unlike Rect, which holds a
// position and a size.
struct WinRect {
  int32_t left, top, right, bottom;
  bool operator==(const WinRect &o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// The recorders are at file scope because the callbacks are lambdas without captures; SetUp
// empties them for each test.
std::vector<WinRect> g_rects;
int g_clientInvalidations;
int g_paintRegistrations;

class Present : public ::testing::Test {
 protected:
  PageRecord *front = nullptr;
  void SetUp() override {
    ResetPresentationForTests();
    g_rects.clear();
    g_clientInvalidations = g_paintRegistrations = 0;
    SetPresentationWindow(PresentationWindow{
        [](int32_t l, int32_t t, int32_t r, int32_t b) { g_rects.push_back(WinRect{l, t, r, b}); },
        [](int32_t) { ++g_clientInvalidations; }, [] { ++g_paintRegistrations; }});
    // Lets the presentation drop a front buffer that is freed while still shown, which
    // AFreedFrontBufferIsNoLongerShown depends on.
    SetPageFreeHook(PresentationPageFreed);
  }
  void TearDown() override {
    SetFrontBuffer(nullptr);
    // The release comes while the free hook is still installed; the hook and the callbacks are
    // removed after it.
    if (front) ReleasePage(front, 1);
    SetPageFreeHook(nullptr);
    SetPresentationWindow(PresentationWindow{});
  }
  void Show(int32_t w, int32_t h) {
    front = CreatePage24Clear(w, h, 1);
    SetFrontBuffer(front);
  }
  // Sums the marks, which equals the number of marked cells as long as a mark is stored as 1.
  int MarkCount() {
    int n = 0;
    for (auto &row : Presentation().cellMarks)
      for (uint8_t m : row) n += m;
    return n;
  }
  void ClearMarks() { memset(Presentation().cellMarks, 0, sizeof Presentation().cellMarks); }
};

TEST_F(Present, CellMarksTakeTheFarEdgeAndWindowRectsGrowByTheMargin) {
  Show(800, 600);  // columns of 50, rows at 0, 66, 133, ...
  EXPECT_EQ(g_paintRegistrations, 1);
  SetScreenScale(1280, 960, 1.6, 1.6);
  ASSERT_NE(Presentation().scaledPage, nullptr);
  EXPECT_EQ(MarkCount(), 16 * 9);  // a new scaled page is rescaled whole
  ClearMarks();
  SetScreenOffset(10, 20);
  ClearMarks();
  g_rects.clear();
  Rect r{0, 0, 50, 66};  // ends exactly on the boundaries of column 1 and row 1
  // The far edges, 50 and 66, count as touched, so the rectangle reaches into column 1 and row 1
  // and marks 2 x 2 cells.
  InvalidateScreenRect(&r);
  EXPECT_EQ(MarkCount(), 4);
  EXPECT_TRUE(Presentation().cellMarks[0][0] && Presentation().cellMarks[0][1] && Presentation().cellMarks[1][0] &&
              Presentation().cellMarks[1][1]);
  // trunc(50 * 1.6) = 80, trunc(66 * 1.6) = 105; 1 pixel further left and up, 2 right and down.
  ASSERT_EQ(g_rects.size(), 1u);
  EXPECT_EQ(g_rects[0], (WinRect{-1 + 10, -1 + 20, 82 + 10, 107 + 20}));

  ClearMarks();
  // It ends at x 51 + 48 = 99 and y 67 + 65 = 132, just short of the next boundaries at 100 and
  // 133.
  Rect inner{51, 67, 48, 65};  // strictly inside cell (1, 1)
  InvalidateScreenRect(&inner);
  EXPECT_EQ(MarkCount(), 1);
  EXPECT_TRUE(Presentation().cellMarks[1][1]);
  ClearMarks();
  // Its far edges, 800 and 600, lie on the end of the page, where no further column or row exists,
  // so just the last cell is marked.
  Rect last{799, 599, 1, 1};
  InvalidateScreenRect(&last);
  EXPECT_EQ(MarkCount(), 1);
  EXPECT_TRUE(Presentation().cellMarks[8][15]);
}

TEST_F(Present, UnscaledRectsAreMovedByOffsetShiftAndMenu) {
  Show(640, 480);
  SetScreenOffset(5, 7);
  SetScreenShift(-3, 4);
  SetMenuOffset(30);
  g_rects.clear();
  Rect r{10, 20, 30, 40};
  InvalidateScreenRect(&r);
  ASSERT_EQ(g_rects.size(), 1u);
  // Offset and shift add up to 5 - 3 = 2 across and 7 + 4 = 11 down, less the menu's 30, which
  // gives (12, 1, 42, 41). Without a scaled page no margin is added.
  EXPECT_EQ(g_rects[0], (WinRect{10 + 2, 20 + 11 - 30, 40 + 2, 60 + 11 - 30}));
  EXPECT_EQ(MarkCount(), 0);  // no scaled page, no cells
  g_rects.clear();
  InvalidateScreenRect(10, 20, 30, 40);  // the sprites' door reaches the same place
  ASSERT_EQ(g_rects.size(), 1u);
  EXPECT_EQ(GetFrontBuffer(), front);
}

TEST_F(Present, NothingIsReportedWithoutAFrontBuffer) {
  Rect r{0, 0, 10, 10};
  InvalidateScreenRect(&r);
  InvalidateScreenRect(nullptr);
  SetScreenLayout(0, 0, 100, 100, 2.0, 2.0);
  EXPECT_TRUE(g_rects.empty());
  EXPECT_EQ(Presentation().scaledPage, nullptr);
  // The layout call asked for a width of 100, but without a front buffer the width after a reset
  // stays.
  EXPECT_EQ(Presentation().destWidth, 800);
  EXPECT_EQ(ClearFrontBuffer(), 0);
}

TEST_F(Present, TransformsRoundTripAndScaleZeroNeverDivides) {
  Show(800, 600);
  struct Case {
    double scale;
    int32_t offX, offY, shiftX, shiftY, menu;
  } cases[] = {{1.0, 0, 0, 0, 0, 0}, {1.0, 112, 84, -7, 13, 0}, {1.0, 112, 84, 9, -20, 38},
               {2.0, 0, 0, 0, 0, 0}, {2.0, -40, 30, 5, 5, 38},  {2.0, 17, -3, -11, 2, 19}};
  for (const Case &c : cases) {
    SetScreenScale(int32_t(800 * c.scale), int32_t(600 * c.scale), c.scale, c.scale);
    SetScreenOffset(c.offX, c.offY);
    SetScreenShift(c.shiftX, c.shiftY);
    SetMenuOffset(c.menu);
    // With zooms of 1 and 2 these whole coordinates map to whole client positions, so the round
    // trip must be exact, also for -5, which lies off the page.
    for (int32_t v : {0, 1, 37, 399, 799, -5}) {
      EXPECT_EQ(ClientToPageX(PageToClientX(v)), v) << c.scale << " " << c.offX << " " << v;
      EXPECT_EQ(ClientToPageY(PageToClientY(v)), v) << c.scale << " " << c.menu << " " << v;
    }
    // The paint puts pixel (x, y) at the picture origin plus x * scale.
    EXPECT_EQ(PageToClientX(10), PictureOriginX() + int32_t(10 * c.scale));
    EXPECT_EQ(PageToClientY(10), PictureOriginY() + int32_t(10 * c.scale));
  }
  EXPECT_EQ(PageToClientY(0), -3 + 2 - 19);  // the menu offset counts both ways
  SetScreenScale(0, 0, 0.0, 0.0);
  SetScreenOffset(3, 4);
  EXPECT_EQ(ClientToPageX(500), 0);
  EXPECT_EQ(ClientToPageY(500), 0);
  // The shift of -11 is left over from the last case in the table; the new offset of 3 replaced
  // only the old offset.
  EXPECT_EQ(PageToClientX(500), 3 - 11);  // offset and shift only
}

TEST_F(Present, SetFrontBufferKeepsLayoutForTheSameSizeAndResetsForAnother) {
  Show(800, 600);
  SetScreenScale(1600, 1200, 2.0, 2.0);
  SetScreenOffset(12, 34);
  SetScreenShift(5, 6);
  PageRecord *same = CreatePage24Clear(800, 600, 1);
  SetFrontBuffer(same);
  EXPECT_EQ(Presentation().scaleX, 2.0);
  EXPECT_EQ(Presentation().offsetX, 12);
  EXPECT_EQ(Presentation().shiftY, 6);
  EXPECT_NE(Presentation().scaledPage, nullptr);
  PageRecord *other = CreatePage24Clear(640, 480, 1);
  SetFrontBuffer(other);
  EXPECT_EQ(Presentation().scaleX, 1.0);
  EXPECT_EQ(Presentation().offsetX, 0);
  EXPECT_EQ(Presentation().shiftY, 0);
  EXPECT_EQ(Presentation().sourceWidth, 640);
  EXPECT_EQ(Presentation().destHeight, 480);
  EXPECT_EQ(Presentation().scaledPage, nullptr);
  // Three front buffers have been set by now, yet the paint was registered just for the first.
  EXPECT_EQ(g_paintRegistrations, 1);
  // Detach before releasing, since other is the page on show; the first page stays in front for
  // TearDown.
  SetFrontBuffer(nullptr);
  ReleasePage(same, 1);
  ReleasePage(other, 1);
}

TEST_F(Present, AFreedFrontBufferIsNoLongerShown) {
  Show(320, 240);
  SetScreenScale(640, 480, 2.0, 2.0);
  ReleasePage(front, 1);
  // The page is gone already, and a null pointer keeps TearDown from releasing it again.
  front = nullptr;
  EXPECT_EQ(GetFrontBuffer(), nullptr);
  g_rects.clear();
  InvalidateScreenRect(nullptr);
  EXPECT_TRUE(g_rects.empty());
}

TEST_F(Present, LayoutEndsAtOffsetZeroAndVisibleRectFollowsTheShift) {
  Show(800, 600);
  SetScreenLayout(30, 40, 1000, 750, 1.25, 1.25);
  // The call passed offsets of 30 and 40, but a layout change leaves both at zero.
  EXPECT_EQ(Presentation().offsetX, 0);
  EXPECT_EQ(Presentation().offsetY, 0);
  EXPECT_EQ(Presentation().destWidth, 1000);
  SetScreenScale(800, 600, 1.0, 1.0);
  Rect v;
  // Moving the picture up by 20 hides its top 20 rows, so the visible part starts at y 20 and is
  // 600 - 20 = 580 high.
  SetScreenShift(0, -20);
  GetVisiblePageRect(&v);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 20);
  EXPECT_EQ(v.w, 800);
  EXPECT_EQ(v.h, 580);
  SetScreenShift(0, 20);
  GetVisiblePageRect(&v);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.h, 600);
  SetScreenShift(-5000, -5000);  // beyond the picture: nothing visible, never a negative size
  GetVisiblePageRect(&v);
  EXPECT_EQ(v.w, 0);
  EXPECT_EQ(v.h, 0);
}

TEST_F(Present, HostileSizesAndScalesMakeNoHugePageAndDrawNothingWrong) {
  Show(800, 600);
  // The expected flag follows the size alone: zero, negative or enormous sizes get no scaled page,
  // while a usable size gets one even if its zoom is negative, NaN or 1e300.
  struct Case {
    int32_t w, h;
    double sx, sy;
    bool scaled;
  } cases[] = {{-1, -1, -1.0, -1.0, false},  {800, 600, -1.0, -1.0, true},     {0, 600, 2.0, 2.0, false},
               {100000, 100000, 2.0, 2.0, false}, {INT32_MAX, 2, 3.0, 3.0, false}, {400, 300, NAN, NAN, true},
               {1000, 1000, 1e300, -1e300, true}, {800, 600, 1000.0, 1000.0, true}};
  for (const Case &c : cases) {
    SetScreenScale(c.w, c.h, c.sx, c.sy);
    EXPECT_EQ(Presentation().scaledPage != nullptr, c.scaled) << c.w << "x" << c.h;
    EXPECT_GE(Presentation().destWidth, 0);
    EXPECT_GE(Presentation().destHeight, 0);
    if (PageRecord *s = Presentation().scaledPage) {
      EXPECT_EQ(s->width, c.w);
      EXPECT_EQ(s->height, c.h);
    }
    RescaleMarkedCells();  // negative, huge and NaN zooms draw nothing and end
    // The results are ignored: these calls need only return when the zoom or the coordinate is
    // extreme.
    ClientToPageX(123456);
    ClientToPageY(-123456);
    PageToClientX(INT32_MAX);
    PageToClientY(INT32_MIN);
    // Adding x and width here would overflow 32 bits. The rectangle starts far right of the page,
    // so it must mark no cell, which the count after the loop confirms.
    InvalidateScreenRect(INT32_MAX - 5, INT32_MIN + 5, INT32_MAX, INT32_MAX);
  }
  EXPECT_EQ(MarkCount(), 0);
}

TEST_F(Present, RescaleFillsTheScaledPageAndClearsTheMarks) {
  Show(160, 90);
  for (int32_t y = 0; y < 90; ++y)
    for (int32_t x = 0; x < 160; ++x) {
      uint8_t *p = front->bits + y * front->stride + 3 * x;
      // Blue changes halfway across and green halfway down, so a swapped axis or a misplaced cell
      // shows up in the samples; red is the same everywhere.
      p[0] = uint8_t(x < 80 ? 200 : 10), p[1] = uint8_t(y < 45 ? 100 : 50), p[2] = 7;
    }
  SetScreenScale(320, 180, 2.0, 2.0);
  // The new scaled page starts with its cells marked, so this call fills all of it without an
  // invalidation first.
  RescaleMarkedCells();
  EXPECT_EQ(MarkCount(), 0);
  PageRecord *s = Presentation().scaledPage;
  auto px = [s](int32_t x, int32_t y) { return s->bits + y * s->stride + 3 * x; };
  // At zoom 2 the samples come from around source pixels (10, 10), (150, 10), (10, 85) and (158,
  // 88), one or more on each side of both colour changes.
  EXPECT_EQ(px(20, 20)[0], 200);
  EXPECT_EQ(px(300, 20)[0], 10);
  EXPECT_EQ(px(20, 170)[1], 50);
  EXPECT_EQ(px(317, 177)[2], 7);
}

}  // namespace
