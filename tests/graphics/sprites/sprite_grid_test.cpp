// The cell grid of a destination page and the propagation of a changed rectangle
// through the sprites that show a page: translation, transformed sprites, chains that
// feed back, two sprites on one page, and a configured width that would divide by 0.
#include <utility>

#include "tests/graphics/sprites/sprite_fixture.h"

namespace sprite_test {
namespace {

using Cells = std::vector<std::pair<int, int>>;

class SpriteGrid : public SpriteTest {};

TEST_F(SpriteGrid, DefaultGridAndTheLastCell) {
  PageDirtyRecord *r = FindPageDirtyRecord(Front());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->cols, 16);
  EXPECT_EQ(r->rows, 7);
  EXPECT_EQ(r->cellW, 40);
  EXPECT_EQ(r->cellH, 72);
  InvalidatePageRect(Front(), 630, 470, 20, 20);
  EXPECT_EQ(DirtyCells(Front()), (Cells{{15, 6}}));
  EXPECT_EQ(r->dirty, 1);
}

TEST_F(SpriteGrid, RectanglesCutAtTheEdgesAndTruncateTowardZero) {
  struct Case {
    int32_t x, y, w, h;
    Cells cells;
  } cases[] = {
      {0, 0, 40, 72, {{0, 0}}},
      {39, 71, 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {-100, -100, 50, 50, {}},
      {-39, 0, 10, 1, {{0, 0}}},  // (-39 + 10 - 1) / 40 truncates to 0
      {600, 400, 100000, 100000, {{15, 5}, {15, 6}}},
      {2147483000, 0, 2147483000, 10, {}},
      {-2147483647, -2147483647, 2147483647, 2147483647, {{0, 0}}},  // ends at -1: truncates to 0
  };
  for (const Case &c : cases) {
    ClearDirty(Front());
    InvalidatePageRect(Front(), c.x, c.y, c.w, c.h);
    EXPECT_EQ(DirtyCells(Front()), c.cells) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST_F(SpriteGrid, NothingIsMarkedWhileDisabled) {
  DisableInvalidate();
  InvalidatePageRect(Front(), 0, 0, 10, 10);
  EnableInvalidate();
  EnableInvalidate();  // below 0 counts as disabled too
  InvalidatePageRect(Front(), 0, 0, 10, 10);
  EXPECT_TRUE(DirtyCells(Front()).empty());
  EXPECT_EQ(GetInvalidateDisable(), -1);
}

TEST_F(SpriteGrid, AZeroOrNegativeDesignWidthNeverDivides) {
  for (int32_t width : {0, -15, -1000}) {
    Config().clientWidth = width;
    PageRecord *p = CreatePage24(5, 3, 0);
    SpriteRecord *s = Placed(Solid(2, 2, 1), p, 0, 0);
    PageDirtyRecord *r = FindPageDirtyRecord(p);
    EXPECT_EQ(r->cellW, 1);
    EXPECT_EQ(r->cellH, 1);
    InvalidatePageRect(p, 4, 2, 1, 1);
    EXPECT_EQ(DirtyCells(p), (Cells{{4, 2}}));
    UpdateSprites();
    s->keep = 0;
    FreeSprite(s);
  }
}

TEST_F(SpriteGrid, DrawingOnAShownPageMarksTheTranslatedRectangle) {
  PageRecord *layer = Solid(200, 200, 9);
  SpriteRecord *s = CreateSprite(layer, 50, 60, 100, 100, Front());
  s->x = 100;
  s->y = 200;
  // (60, 70, 10, 10) of the layer lies at (110, 210, 10, 10) on the front buffer.
  InvalidatePageRect(layer, 60, 70, 10, 10);
  EXPECT_EQ(DirtyCells(Front()), (Cells{{2, 2}, {2, 3}}));
  // Parked at (100000, 100000) the sprite marks nothing on any page.
  ClearDirty(Front());
  s->x = s->y = SPRITE_PARKED;
  InvalidatePageRect(layer, 0, 0, 200, 200);
  EXPECT_TRUE(DirtyCells(Front()).empty());
}

TEST_F(SpriteGrid, TransformedSpritesMarkTheirBufferOrTheWholeDestination) {
  PageRecord *source = Solid(20, 20, 3), *buffer = Solid(30, 30, 0);
  SpriteRecord *s = Placed(source, Front(), 300, 300);
  s->transform = 1;
  s->buffer = buffer;
  s->bufferX = 85;
  s->bufferY = 150;
  s->renderTime = 5;
  InvalidatePageRect(buffer, 0, 0, 1, 1);
  EXPECT_EQ(DirtyCells(Front()), (Cells{{2, 2}}));
  EXPECT_EQ(s->renderTime, 5);
  ClearDirty(Front());
  InvalidatePageRect(source, 0, 0, 1, 1);
  EXPECT_EQ(DirtyCells(Front()).size(), 16u * 7u);
  EXPECT_EQ(s->renderTime, 0);
  s->buffer = nullptr;
}

TEST_F(SpriteGrid, ASourcesAlphaPageCountsAsTheSource) {
  PageRecord *source = Solid(40, 40, 3), *alpha = CreatePage8Clear(40, 40, 0);
  SetPageAlpha(source, alpha, 1);
  Placed(source, Front(), 0, 0);
  InvalidatePageRect(alpha, 0, 0, 1, 1);
  EXPECT_EQ(DirtyCells(Front()), (Cells{{0, 0}}));
}

TEST_F(SpriteGrid, FeedbackChainsEndAndSharedPagesAreAllFollowed) {
  // a shows b onto c, c shows a onto b: a loop of two pages.
  PageRecord *a = Solid(100, 100, 1), *b = Solid(640, 480, 2), *c = Solid(640, 480, 3);
  Placed(a, b, 0, 0);
  Placed(b, c, 0, 0);
  Placed(c, b, 0, 0);
  Placed(b, Front(), 0, 0);
  // Two sprites show page c on the front buffer at different places.
  Placed(c, Front(), 40, 0);
  InvalidatePageRect(a, 0, 0, 1, 1);
  EXPECT_EQ(DirtyCells(b), (Cells{{0, 0}}));
  EXPECT_EQ(DirtyCells(c), (Cells{{0, 0}}));
  EXPECT_EQ(DirtyCells(Front()), (Cells{{0, 0}, {1, 0}}));
  UpdateSprites();  // and recomposition of the loop ends too
}

TEST_F(SpriteGrid, ListsCountAndRecordsGoWhenUnused) {
  PageRecord *p = Solid(10, 10, 1), *q = Solid(64, 64, 0);
  SpriteRecord *s1 = Placed(p, q, 0, 0);
  SpriteRecord *s2 = Placed(p, q, 0, 0);
  EXPECT_EQ(CountSprites(), 2);
  EXPECT_EQ(CountPageDirtyRecords(), 2);
  EXPECT_EQ(FindPageDirtyRecord(q)->refs, 2);
  EXPECT_TRUE(IsSpriteSourcePage(p));
  EXPECT_FALSE(IsSpriteSourcePage(q));
  EXPECT_LT(s1->handle, 0x10000000);
  EXPECT_NE(s1->handle, s2->handle);
  const int32_t gone = s1->handle;
  FreeSprite(s1);
  FreeSprite(s2);
  EXPECT_EQ(IsNotSprite(gone), 1);
  SpriteRecord *s3 = Placed(p, q, 0, 0);  // may reuse the record, never the handle
  EXPECT_EQ(IsNotSprite(gone), 1);
  FreeSprite(s3);
  EXPECT_EQ(CountPageDirtyRecords(), 2);  // freed at the end of the next pass
  UpdateSprites();
  EXPECT_EQ(CountPageDirtyRecords(), 1);
  EXPECT_EQ(FindPageDirtyRecord(q), nullptr);
}

}  // namespace
}  // namespace sprite_test
