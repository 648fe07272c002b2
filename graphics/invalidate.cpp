// InvalidatePageRect: marks the cells of a page's dirty record and follows the sprites
// that show the page. Positions are 100000 plus script values, so all arithmetic is
// 64-bit. Sprites that show each other's pages end: a page already on the current
// chain of propagation is not entered again, and the chain is at most 32 pages deep,
// while two sprites showing the same page are both followed.
#include "graphics/invalidate.h"

#include "graphics/sprite.h"

static int32_t g_disable;

int32_t GetInvalidateDisable() { return g_disable; }
void DisableInvalidate() { ++g_disable; }
void EnableInvalidate() { --g_disable; }
void ClearInvalidateDisable() { g_disable = 0; }

namespace {

const int kMaxChain = 32;
const PageRecord *g_chain[kMaxChain];
int g_chainDepth;

int OnChain(const PageRecord *page) {
  for (int i = 0; i < g_chainDepth; ++i)
    if (g_chain[i] == page) return 1;
  return 0;
}

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

void MarkCells(PageDirtyRecord *r, int64_t x, int64_t y, int64_t w, int64_t h) {
  r->dirty = 1;
  if (r->cols <= 0 || r->rows <= 0) return;
  // Division truncates toward zero, as C does, so a rectangle just left of or above the
  // page may still mark the first column or row.
  int64_t c0 = x / r->cellW, r0 = y / r->cellH;
  int64_t c1 = (x + w - 1) / r->cellW, r1 = (y + h - 1) / r->cellH;
  if (c1 > r->cols - 1) c1 = r->cols - 1;
  if (r1 > r->rows - 1) r1 = r->rows - 1;
  if (c0 < 0) c0 = 0;
  if (r0 < 0) r0 = 0;
  for (int64_t row = r0; row <= r1; ++row)
    for (int64_t col = c0; col <= c1; ++col) r->cells[row * r->cols + col] = 1;
}

void Invalidate(PageRecord *page, int64_t x, int64_t y, int64_t w, int64_t h) {
  if (!page || OnChain(page) || g_chainDepth == kMaxChain) return;
  // Script rectangles can be anything: keep the sums far from overflow.
  const int64_t kFar = int64_t(1) << 40;
  x = Clamp(x, -kFar, kFar);
  y = Clamp(y, -kFar, kFar);
  w = Clamp(w, -kFar, kFar);
  h = Clamp(h, -kFar, kFar);
  if (PageDirtyRecord *r = FindPageDirtyRecord(page)) MarkCells(r, x, y, w, h);
  g_chain[g_chainDepth++] = page;
  for (SpriteRecord *s = FirstSprite(); s; s = s->down) {
    if (s->dest == page) continue;
    const PageRecord *sourceAlpha = s->source ? s->source->alphaPage : nullptr;
    const int showsSource = s->source == page || (sourceAlpha && sourceAlpha == page);
    if (!s->transform) {
      if (showsSource) Invalidate(s->dest, x + int64_t(s->x) - s->clipX, y + int64_t(s->y) - s->clipY, w, h);
    } else if (s->buffer == page) {
      Invalidate(s->dest, x + s->bufferX, y + s->bufferY, w, h);
    } else if (showsSource) {
      Invalidate(s->dest, 0, 0, 9999, 9999);
      s->renderTime = 0;
    }
  }
  --g_chainDepth;
}

}  // namespace

void InvalidatePageRect(PageRecord *page, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g_disable != 0) return;
  Invalidate(page, x, y, w, h);
}
