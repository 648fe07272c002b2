// A clean sprite world per test: no sprites, pages or dirty records, a plain 640 by 480
// page as the front buffer, the default configuration, a script clock the test sets,
// and a log of the screen rectangles recomposition reports.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <vector>

#include "core/interp/script_clock.h"
#include "graphics/invalidate.h"
#include "graphics/page.h"
#include "graphics/presentation_seam.h"
#include "graphics/sprite.h"
#include "graphics/sprite_animate.h"
#include "graphics/sprite_compose.h"
#include "graphics/sprite_config.h"

namespace sprite_test {

inline PageRecord *&Front() {
  static PageRecord *front;
  return front;
}
inline SpriteConfig &Config() {
  static SpriteConfig config;
  return config;
}
inline std::vector<Rect> &ScreenRects() {
  static std::vector<Rect> rects;
  return rects;
}

inline void ReleaseEverything() {
  ReleaseSpriteAll();
  while (FirstPage()) ReleasePage(FirstPage(), 1);
  ClearInvalidateDisable();
  ResetFrameLimiter();
}

inline uint8_t *Pixel(const PageRecord *page, int x, int y) {
  return page->bits + y * page->stride + x * (page->paletted ? 1 : 3);
}

inline void FillPage(PageRecord *page, uint8_t b, uint8_t g, uint8_t r) {
  for (int y = 0; y < page->height; ++y)
    for (int x = 0; x < page->width; ++x) {
      uint8_t *p = Pixel(page, x, y);
      if (page->paletted) {
        p[0] = b;
      } else {
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
    }
}

// Blue of a 24-bit pixel: the tests paint sprites in distinct blues.
inline int Blue(const PageRecord *page, int x, int y) { return Pixel(page, x, y)[0]; }

// The cells set in a page's dirty record, as (column, row) pairs.
inline std::vector<std::pair<int, int>> DirtyCells(const PageRecord *page) {
  std::vector<std::pair<int, int>> out;
  const PageDirtyRecord *r = FindPageDirtyRecord(page);
  if (!r) return out;
  for (int row = 0; row < r->rows; ++row)
    for (int col = 0; col < r->cols; ++col)
      if (r->cells[row * r->cols + col]) out.push_back({col, row});
  return out;
}

inline void ClearDirty(const PageRecord *page) {
  if (PageDirtyRecord *r = FindPageDirtyRecord(page)) {
    for (int i = 0; i < r->cols * r->rows; ++i) r->cells[i] = 0;
    r->dirty = 0;
  }
}

inline void SetTime(int32_t ms) { Clock().frameTime = ms; }

// A 24-bit page of one colour.
inline PageRecord *Solid(int w, int h, uint8_t blue) {
  PageRecord *p = CreatePage24(w, h, 0);
  FillPage(p, blue, 0, 0);
  return p;
}

// The sprite world of a test: set up before and torn down after each one.
inline void SpriteWorldSetUp() {
  ReleaseEverything();
  Config() = SpriteConfig{640, 480, 1000};
  SetSpriteConfigSource([] { return Config(); });
  ScreenRects().clear();
  Front() = CreatePage24Clear(640, 480, 1);  // made before the initialisation run: kept
  SetPresentationSeam(PresentationSeam{[] { return Front(); },
                                       [](int32_t x, int32_t y, int32_t w, int32_t h) {
                                         ScreenRects().push_back(Rect{x, y, w, h});
                                       }});
  CreateFrontBufferDirtyRecord(1);
}

inline void SpriteWorldTearDown() {
  ReleaseEverything();
  SetPresentationSeam(PresentationSeam{nullptr, nullptr});
  SetSpriteConfigSource(nullptr);
}

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteWorldSetUp();
    SetTime(1000);
  }
  void TearDown() override { SpriteWorldTearDown(); }
  // A visible sprite of a solid page at (x, y) on dest, placed at once.
  static SpriteRecord *Placed(PageRecord *source, PageRecord *dest, int32_t x, int32_t y) {
    SpriteRecord *s = CreateSprite(source, 0, 0, source->width, source->height, dest);
    s->x = x;
    s->y = y;
    return s;
  }
};

}  // namespace sprite_test
