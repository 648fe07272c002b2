// The per-frame pass: the frame limiter, recomposition of the dirty cells of every
// sprite destination, and the one sprite draw both recomposition and sprite_paste use.
#pragma once
#include <stdint.h>

#include "graphics/page.h"

struct PageDirtyRecord;

// 1 when a frame is due: MAX_FPS (read once, clamped to 1..80) frames per second on
// the system clock; force grants a frame at once. Never while invalidation is disabled.
int32_t FrameLimiterTick(int32_t force);
void ResetFrameLimiter();  // forgets the cached rate and the last frame time (tests)

// Advances every sprite and recomposes: sprites on other pages first, then those on
// the front buffer, so that the pages they show are complete.
void UpdateSprites();
void RecomposePageCells(PageDirtyRecord *record);

// Draws a source rectangle at a level by the source's blend mode and alpha page.
// Rectangles come clipped to equal size; an 8-bit destination takes only 8-bit copies.
void BlitSpriteRect(const PageRecord *source, const Rect *srect, PageRecord *dest, const Rect *drect, int32_t level);

// The source and destination rectangles of drawing (sx, sy, w, h) at (dx, dy), cut to
// a window of the destination (a cell or the whole page) and to both pages: a cut at
// the left or top moves the other rectangle by as much. 0 when something is left.
int ClipSpriteBlit(const PageRecord *source, int64_t sx, int64_t sy, int64_t w, int64_t h, const PageRecord *dest,
                   int64_t dx, int64_t dy, const Rect &window, Rect *srect, Rect *drect);
