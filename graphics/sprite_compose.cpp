// Recomposition: per dirty cell every visible sprite of the page is drawn from the
// bottom of the order to the top. A cell is not cleared first: the page's own pixels
// stay under the sprites, and what a sprite that moved away had covered stays until
// something draws there again.
#include "graphics/sprite_compose.h"

#include <string.h>

#include "core/interp/script_clock.h"
#include "graphics/sprite_config.h"
#include "graphics/blend.h"
#include "graphics/fill_copy.h"
#include "graphics/invalidate.h"
#include "graphics/page_backend.h"
#include "graphics/presentation_seam.h"
#include "graphics/sprite.h"
#include "graphics/sprite_animate.h"

static int32_t g_frameRate = -1;
static uint32_t g_lastFrame;

void ResetFrameLimiter() {
  g_frameRate = -1;
  g_lastFrame = 0;
}

int32_t FrameLimiterTick(int32_t force) {
  if (GetInvalidateDisable() != 0) return 0;
  if (g_frameRate < 0) {
    int32_t fps = GetSpriteConfig().maxFps;
    g_frameRate = fps < 1 ? 1 : fps > 80 ? 80 : fps;
  }
  uint32_t now = SystemTime();
  int64_t since = int32_t(now - g_lastFrame);
  if (since < 0) since = -since;
  if (!force && since < 1000 / g_frameRate) return 0;
  g_lastFrame = now;
  return 1;
}

void BlitSpriteRect(const PageRecord *source, const Rect *srect, PageRecord *dest, const Rect *drect, int32_t level) {
  switch (source->blendMode) {
    case BLEND_ADD: AddBlend24(source, srect, dest, drect, level); return;
    case BLEND_MULTIPLY: MultiplyBlend24(source, srect, dest, drect, level); return;
    case BLEND_LIGHTEN: LightenBlend24(source, srect, dest, drect, level); return;
    default: break;
  }
  if (UsableAlphaPage(source)) {
    AlphaBlendByPage(source, srect, dest, drect, level);
    return;
  }
  if (dest->paletted && !source->paletted) return;  // 24 bits never go into an 8-bit page
  if (level == 0) PageCopyRect(source, srect, dest, drect);
  else PageBlendRect(source, srect, dest, drect, level);
  if (PageRecord *alpha = UsableAlphaPage(dest)) {
    Rect r = *drect;
    if (level == 0) FillPageRect(alpha, &r, 0);
    else BlendFillPageRect(alpha, &r, 0, level + 1);
  }
}

int ClipSpriteBlit(const PageRecord *source, int64_t sx, int64_t sy, int64_t w, int64_t h, const PageRecord *dest,
                   int64_t dx, int64_t dy, const Rect &window, Rect *srect, Rect *drect) {
  if (dx < window.x) {
    sx += window.x - dx;
    w -= window.x - dx;
    dx = window.x;
  }
  if (dy < window.y) {
    sy += window.y - dy;
    h -= window.y - dy;
    dy = window.y;
  }
  if (dx + w > int64_t(window.x) + window.w) w = int64_t(window.x) + window.w - dx;
  if (dy + h > int64_t(window.y) + window.h) h = int64_t(window.y) + window.h - dy;
  if (w <= 0 || h <= 0) return 1;
  // Inside the window both origins fit 32 bits once the source is cut to its page;
  // a source origin far outside cannot overlap the page.
  const int64_t kFar = 0x40000000;
  if (sx < -kFar || sy < -kFar || sx > kFar || sy > kFar) return 1;
  *srect = Rect{int32_t(sx), int32_t(sy), int32_t(w), int32_t(h)};
  *drect = Rect{int32_t(dx), int32_t(dy), int32_t(w), int32_t(h)};
  return ClipBlitRects(source, srect, dest, drect);
}

// One sprite into one cell of its destination.
static void DrawSpriteInCell(const SpriteRecord *s, PageRecord *dest, const Rect &cell) {
  const PageRecord *src = s->source;
  int64_t sx = s->clipX, sy = s->clipY, w = s->clipW, h = s->clipH, dx = s->x, dy = s->y;
  if (s->transform && s->buffer) {
    src = s->buffer;
    sx = sy = 0;
    w = s->bufferW;
    h = s->bufferH;
    dx = s->bufferX;
    dy = s->bufferY;
  } else if (s->transform) {
    dx -= s->clipW / 2;
    dy -= s->clipH / 2;
  } else if (s->crossfade && s->crossfadePage) {
    src = s->crossfadePage;
    sx = sy = 0;
  }
  Rect sr, dr;
  if (ClipSpriteBlit(src, sx, sy, w, h, dest, dx, dy, cell, &sr, &dr) == 0) BlitSpriteRect(src, &sr, dest, &dr, s->level);
}

// A window of cells, cut at the page's right and bottom edges.
static Rect CellBlock(const PageDirtyRecord *r, int32_t col0, int32_t row0, int32_t cols, int32_t rows) {
  int64_t x = int64_t(col0) * r->cellW, y = int64_t(row0) * r->cellH;
  int64_t w = int64_t(cols) * r->cellW, h = int64_t(rows) * r->cellH;
  if (x + w > r->width) w = r->width - x;
  if (y + h > r->height) h = r->height - y;
  return Rect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
}

static void DrawSpritesInWindow(const PageDirtyRecord *r, const Rect &window) {
  for (SpriteRecord *s = LastSprite(); s; s = s->up)
    if (s->dest == r->page && s->hide == 0 && s->level != 255) DrawSpriteInCell(s, r->page, window);
}

// Every kernel a sprite is drawn with works pixel by pixel, so drawing the sprites over
// a block of dirty cells at once gives the pixels that drawing them cell by cell gives:
// runs of dirty cells in a row are one window, and rows with the same flags share it.
void RecomposePageCells(PageDirtyRecord *r) {
  if (!r->dirty) return;
  r->dirty = 0;
  const int64_t cols = r->cols;
  int32_t row = 0;
  while (row < r->rows) {
    const uint8_t *flags = r->cells + row * cols;
    int32_t band = 1;
    while (row + band < r->rows && memcmp(flags, flags + band * cols, size_t(cols)) == 0) ++band;
    for (int32_t col = 0; col < r->cols;) {
      if (!flags[col]) {
        ++col;
        continue;
      }
      int32_t run = 1;
      while (col + run < r->cols && flags[col + run]) ++run;
      DrawSpritesInWindow(r, CellBlock(r, col, row, run, band));
      col += run;
    }
    for (int32_t k = 0; k < band; ++k) {
      uint8_t *cell = r->cells + (row + k) * cols;
      for (int32_t col = 0; col < r->cols; ++col) {
        if (!cell[col]) continue;
        cell[col] = 0;
        const Rect c = CellBlock(r, col, row + k, 1, 1);
        InvalidateScreenRect(c.x, c.y, c.w, c.h);
      }
    }
    row += band;
  }
}

void UpdateSprites() {
  PageRecord *front = GetFrontBuffer();
  for (SpriteRecord *s = FirstSprite(); s; s = s->down)
    if (s->dest != front) UpdateSprite(s);
  if (GetInvalidateDisable() == 0)
    for (PageDirtyRecord *r = FirstPageDirtyRecord(); r; r = r->next)
      if (r->page != front) RecomposePageCells(r);
  for (SpriteRecord *s = FirstSprite(); s; s = s->down)
    if (s->dest == front) UpdateSprite(s);
  if (GetInvalidateDisable() == 0)
    if (PageDirtyRecord *r = FindPageDirtyRecord(front)) RecomposePageCells(r);
  FreeUnusedDirtyRecords();
  PageFlushDrawing();
}
