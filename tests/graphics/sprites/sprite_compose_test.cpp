// Recomposition of dirty cells: drawing order, the cell that is not cleared, hidden
// and invisible sprites, levels and blend modes on an off-screen page, the frame
// limiter on a driven clock, and the keep and reset lifecycle.
#include <string.h>

#include "tests/graphics/sprites/sprite_fixture.h"

namespace sprite_test {
namespace {

class SpriteCompose : public SpriteTest {};

TEST_F(SpriteCompose, LaterSpritesCoverEarlierOnesAndScreenCellsAreReported) {
  PageRecord *dest = Solid(80, 72, 0);
  Placed(Solid(30, 30, 10), dest, 0, 0);
  Placed(Solid(30, 30, 20), dest, 20, 0);
  InvalidatePageRect(dest, 0, 0, 80, 72);
  ScreenRects().clear();
  UpdateSprites();
  EXPECT_EQ(Blue(dest, 10, 10), 10);
  EXPECT_EQ(Blue(dest, 25, 10), 20);  // the later sprite is on top
  EXPECT_EQ(Blue(dest, 55, 10), 0);
  ASSERT_EQ(ScreenRects().size(), 2u);  // both cells, whichever page was recomposed
  EXPECT_EQ(ScreenRects()[1].x, 40);
  EXPECT_EQ(ScreenRects()[1].w, 40);
  EXPECT_EQ(ScreenRects()[1].h, 72);
}

TEST_F(SpriteCompose, AMovedSpriteLeavesWhatItCoveredUntilSomethingDrawsThere) {
  PageRecord *dest = Solid(120, 72, 7);
  SpriteRecord *s = Placed(Solid(20, 20, 50), dest, 0, 0);
  InvalidatePageRect(dest, 0, 0, 120, 72);
  UpdateSprites();
  EXPECT_EQ(Blue(dest, 5, 5), 50);
  s->x = 60;
  InvalidatePageRect(dest, 0, 0, 120, 72);
  UpdateSprites();
  EXPECT_EQ(Blue(dest, 65, 5), 50);
  EXPECT_EQ(Blue(dest, 5, 5), 50);   // not cleared: the old image stays
  EXPECT_EQ(Blue(dest, 30, 5), 7);   // the page's own pixels stay under the sprites
  // A background sprite below redraws the old place.
  SpriteRecord *back = Placed(Solid(120, 72, 99), dest, 0, 0);
  UnlinkSprite(back);
  InsertSpriteBelow(back, nullptr);
  InvalidatePageRect(dest, 0, 0, 120, 72);
  UpdateSprites();
  EXPECT_EQ(Blue(dest, 5, 5), 99);
  EXPECT_EQ(Blue(dest, 65, 5), 50);
}

TEST_F(SpriteCompose, OnlyDirtyCellsAreRedrawn) {
  PageRecord *dest = Solid(80, 72, 0);
  PageRecord *src = Solid(80, 72, 40);
  Placed(src, dest, 0, 0);
  InvalidatePageRect(dest, 45, 0, 1, 1);
  UpdateSprites();
  EXPECT_EQ(Blue(dest, 10, 10), 0);
  EXPECT_EQ(Blue(dest, 50, 10), 40);
}

// Blocks of dirty cells are drawn at once: the pixels are those of drawing cell by cell.
TEST_F(SpriteCompose, BlocksOfCellsGiveThePixelsOfSingleCells) {
  PageRecord *a = Solid(200, 300, 3), *b = Solid(200, 300, 3);
  PageRecord *soft = Solid(90, 130, 60), *softAlpha = CreatePage8(90, 130, 0);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 90; ++x) Pixel(softAlpha, x, y)[0] = uint8_t(x * 3 + y);
  SetPageAlpha(soft, softAlpha, 1);
  PageRecord *added = Solid(120, 100, 90);
  added->blendMode = BLEND_ADD;
  for (PageRecord *dest : {a, b}) {
    Placed(Solid(150, 200, 20), dest, 10, 15)->level = 100;
    Placed(soft, dest, 35, 60);
    Placed(added, dest, 70, 120);
  }
  const int marks[][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {4, 1}, {0, 3}, {3, 3}, {4, 3}, {1, 4}};
  for (const auto &m : marks) InvalidatePageRect(a, m[0] * 40, m[1] * 72, 1, 1);
  UpdateSprites();
  for (const auto &m : marks) {
    InvalidatePageRect(b, m[0] * 40, m[1] * 72, 1, 1);
    RecomposePageCells(FindPageDirtyRecord(b));
  }
  for (int y = 0; y < 300; ++y)
    ASSERT_EQ(memcmp(Pixel(a, 0, y), Pixel(b, 0, y), 600), 0) << "row " << y;
  EXPECT_NE(Blue(a, 45, 65), 3);
}

TEST_F(SpriteCompose, HiddenAndInvisibleSpritesAreSkippedButStillAnimate) {
  PageRecord *dest = Solid(40, 40, 0);
  SpriteRecord *hidden = Placed(Solid(10, 10, 1), dest, 0, 0);
  SpriteRecord *gone = Placed(Solid(10, 10, 2), dest, 20, 0);
  hidden->hide = -1;
  gone->level = 255;
  gone->moveState = MOVE_MOVING;
  gone->moveStart = 1000;
  gone->moveStartX = 20;
  gone->moveDistX = 10;
  gone->moveDuration = 0;
  InvalidatePageRect(dest, 0, 0, 40, 40);
  UpdateSprites();
  EXPECT_EQ(Blue(dest, 5, 5), 0);
  EXPECT_EQ(Blue(dest, 25, 5), 0);
  EXPECT_EQ(gone->x, 30);
  EXPECT_EQ(gone->moveState, MOVE_ARRIVED);
}

// Levels and blend modes on an off-screen 24-bit page against the kernels' formulas.
TEST_F(SpriteCompose, LevelsAndBlendModesFollowTheSourcePage) {
  struct Case {
    int32_t mode, level;
    int expect;  // destination 100, source 60
  } cases[] = {
      {BLEND_NORMAL, 0, 60},
      {BLEND_NORMAL, 128, (100 * 129 + 60 * 128) >> 8},
      {BLEND_ADD, 0, 160},
      {BLEND_MULTIPLY, 0, -1},
      {BLEND_LIGHTEN, 0, 100},
  };
  for (const Case &c : cases) {
    PageRecord *dest = Solid(8, 8, 100);
    PageRecord *src = Solid(4, 4, 60);
    src->blendMode = c.mode;
    SpriteRecord *s = Placed(src, dest, 2, 2);
    s->level = c.level;
    InvalidatePageRect(dest, 0, 0, 8, 8);
    UpdateSprites();
    int got = Blue(dest, 3, 3);
    if (c.expect >= 0) EXPECT_NEAR(got, c.expect, 1) << "mode " << c.mode << " level " << c.level;
    else EXPECT_LT(got, 60) << "multiply darkens";
    EXPECT_EQ(Blue(dest, 0, 0), 100);
    FreeSprite(s);
  }
}

TEST_F(SpriteCompose, AlphaSourcesAndDestinationAlphaPages) {
  PageRecord *dest = Solid(8, 8, 100), *destAlpha = CreatePage8(8, 8, 0);
  FillPage(destAlpha, 200, 0, 0);
  SetPageAlpha(dest, destAlpha, 1);
  // A plain source makes the destination's alpha opaque where it draws.
  Placed(Solid(2, 2, 60), dest, 0, 0);
  // A source with an alpha page: transparent (255) pixels keep the destination.
  PageRecord *src = Solid(2, 2, 30), *srcAlpha = CreatePage8(2, 2, 0);
  FillPage(srcAlpha, 255, 0, 0);
  Pixel(srcAlpha, 0, 0)[0] = 0;
  SetPageAlpha(src, srcAlpha, 1);
  Placed(src, dest, 4, 4);
  InvalidatePageRect(dest, 0, 0, 8, 8);
  UpdateSprites();
  EXPECT_EQ(Blue(dest, 0, 0), 60);
  EXPECT_EQ(Pixel(destAlpha, 0, 0)[0], 0);
  EXPECT_EQ(Pixel(destAlpha, 3, 3)[0], 200);
  EXPECT_EQ(Blue(dest, 4, 4), 30);
  EXPECT_EQ(Blue(dest, 5, 4), 100);
}

TEST_F(SpriteCompose, EightBitDestinationsTakeOnlyEightBitSources) {
  PageRecord *dest = CreatePage8Clear(8, 8, 0);
  PageRecord *src8 = CreatePage8(2, 2, 0);
  FillPage(src8, 77, 0, 0);
  Placed(src8, dest, 0, 0);
  Placed(Solid(2, 2, 5), dest, 4, 0);  // 24-bit: never written into the 8-bit page
  PageRecord *add = Solid(2, 2, 5);
  add->blendMode = BLEND_ADD;
  Placed(add, dest, 0, 4);
  InvalidatePageRect(dest, 0, 0, 8, 8);
  UpdateSprites();
  EXPECT_EQ(Pixel(dest, 0, 0)[0], 77);
  EXPECT_EQ(Pixel(dest, 4, 0)[0], 0);
  EXPECT_EQ(Pixel(dest, 0, 4)[0], 0);
}

TEST_F(SpriteCompose, ClipsAreCutAgainstBothPagesAndTheDestinationMovesWithTheCut) {
  PageRecord *src = Solid(10, 10, 0);
  for (int x = 0; x < 10; ++x) Pixel(src, x, 0)[0] = uint8_t(x + 1);
  PageRecord *dest = Solid(20, 4, 0);
  SpriteRecord *s = CreateSprite(src, -3, 0, 8, 1, dest);  // 3 columns left of the source
  s->x = 5;
  s->y = 0;
  SpriteRecord *edge = CreateSprite(src, 0, 0, 10, 1, dest);
  edge->x = -4;  // left of the destination
  edge->y = 2;
  InvalidatePageRect(dest, 0, 0, 20, 4);
  UpdateSprites();
  EXPECT_EQ(Blue(dest, 7, 0), 0);
  EXPECT_EQ(Blue(dest, 8, 0), 1);  // source column 0 lands 3 to the right of x
  EXPECT_EQ(Blue(dest, 12, 0), 5);
  EXPECT_EQ(Blue(dest, 13, 0), 0);
  EXPECT_EQ(Blue(dest, 0, 2), 5);
  EXPECT_EQ(Blue(dest, 5, 2), 10);
}

TEST_F(SpriteCompose, FrameLimiterOnADrivenClock) {
  static uint32_t now;
  SetSystemClock([] { return now; }, [](int) {});
  struct Case {
    int32_t maxFps;
    uint32_t gap;  // the shortest gap granted
  } cases[] = {{1000, 12}, {80, 12}, {50, 20}, {0, 1000}, {-5, 1000}};
  for (const Case &c : cases) {
    ResetFrameLimiter();
    Config().maxFps = c.maxFps;
    now = 5000;
    EXPECT_EQ(FrameLimiterTick(0), 1);
    now += c.gap - 1;
    EXPECT_EQ(FrameLimiterTick(0), 0) << c.maxFps;
    EXPECT_EQ(FrameLimiterTick(1), 1);  // forced
    now += c.gap - 1;
    EXPECT_EQ(FrameLimiterTick(0), 0);
    now += 1;
    EXPECT_EQ(FrameLimiterTick(0), 1) << c.maxFps;
    DisableInvalidate();
    EXPECT_EQ(FrameLimiterTick(1), 0);
    EnableInvalidate();
  }
  SetSystemClock(nullptr, nullptr);
}

TEST_F(SpriteCompose, KeptSpritesSurviveResetsParkedWithTheirPages) {
  PageRecord *src = Solid(10, 10, 5);
  SpriteRecord *kept = Placed(src, Front(), 10, 10);
  kept->transform = 1;
  SetPageAlpha(src, CreatePage8Clear(10, 10, 0), 1);
  kept->crossfade = 1;
  kept->crossfadePage = CreatePage24(10, 10, 0);
  SetPageAlpha(kept->crossfadePage, CreatePage8(10, 10, 0), 1);
  KeepAllPages();
  KeepAllSprites();
  // After the initialisation run: an unkept sprite and a render into a buffer.
  PageRecord *later = Solid(4, 4, 1);
  const int32_t laterHandle = PageHandle(later);
  SpriteRecord *gone = Placed(later, Front(), 0, 0);
  const int32_t goneHandle = gone->handle;
  UpdateSprites();
  ASSERT_NE(kept->buffer, nullptr);
  const int pagesWithBuffer = CountPages();
  kept->moveState = MOVE_MOVING;
  kept->hide = -3;
  for (int run = 0; run < 3; ++run) {
    ResetSprites();
    EXPECT_EQ(kept->buffer, nullptr);
    EXPECT_EQ(kept->x, SPRITE_PARKED);
    EXPECT_EQ(kept->moveState, 0);
    EXPECT_EQ(kept->hide, 0);
    EXPECT_EQ(IsNotSprite(goneHandle), 1);
    EXPECT_EQ(IsNotPage(PageHandle(kept->crossfadePage)), 0);
    EXPECT_EQ(IsNotPage(PageHandle(kept->crossfadePage->alphaPage)), 0);
    EXPECT_EQ(IsNotPage(PageHandle(src)), 0);
    kept->x = kept->y = 50;
    UpdateSprites();  // renders again
    ASSERT_NE(kept->buffer, nullptr);
  }
  EXPECT_EQ(CountPages(), pagesWithBuffer - 1);  // the unkept sprite's page went, no buffer leaked
  EXPECT_EQ(IsNotPage(laterHandle), 1);
  EXPECT_EQ(CountSprites(), 1);
  ReleaseSpriteAll();
  EXPECT_EQ(CountSprites(), 0);
  EXPECT_EQ(CountPageDirtyRecords(), 0);
}

TEST_F(SpriteCompose, ResetGivesTheFrontBufferARecordAndEnablesInvalidation) {
  ReleaseSpriteAll();
  EXPECT_EQ(FindPageDirtyRecord(Front()), nullptr);
  DisableInvalidate();
  ResetSprites();
  ASSERT_NE(FindPageDirtyRecord(Front()), nullptr);
  EXPECT_EQ(FindPageDirtyRecord(Front())->refs, 1);
  EXPECT_EQ(GetInvalidateDisable(), 0);
  // set_frontbuffer: the reference moves and the new page is marked whole.
  PageRecord *next = Solid(640, 480, 0);
  MoveFrontBufferReference(Front(), next);
  EXPECT_EQ(FindPageDirtyRecord(Front())->refs, 0);
  EXPECT_EQ(FindPageDirtyRecord(next)->refs, 1);
  EXPECT_EQ(DirtyCells(next).size(), 16u * 7u);
}

}  // namespace
}  // namespace sprite_test
