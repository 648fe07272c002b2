// The transform render: a transformed sprite's current image, rotated and scaled about
// its centre, into a square buffer page that recomposition draws at the buffer position.
// The square's side is 100 x n pixels with n from the image's half diagonal; the
// buffer is cut to the design client area, and a buffer page of the same size and
// kind is reused.
#include <math.h>
#include <string.h>

#include "core/interp/script_clock.h"
#include "graphics/sprite_config.h"
#include "graphics/fill_copy.h"
#include "graphics/invalidate.h"
#include "graphics/sprite.h"
#include "graphics/sprite_animate.h"
#include "graphics/transform_copy.h"

// The buffer page for a render of w x h: the old one when it fits, else a new one.
static PageRecord *BufferFor(SpriteRecord *s, int32_t w, int32_t h) {
  PageRecord *src = s->source;
  PageRecord *srcAlpha = UsableAlphaPage(src);
  PageRecord *old = s->buffer;
  if (old && old->width == w && old->height == h && old->paletted == src->paletted &&
      (UsableAlphaPage(old) != nullptr) == (srcAlpha != nullptr)) {
    if (PageRecord *alpha = UsableAlphaPage(old)) memset(alpha->bits, 255, size_t(alpha->stride) * size_t(alpha->height));
    return old;
  }
  ReleaseSpritePage(old, 1);
  s->buffer = nullptr;
  PageRecord *page = CreatePageDib(w, h, src->paletted, 0);
  if (src->paletted) memcpy(page->palette, src->palette, 1024);
  if (srcAlpha) {
    PageRecord *alpha = CreatePage8(w, h, 0);
    memset(alpha->bits, 255, size_t(alpha->stride) * size_t(alpha->height));
    SetPageAlpha(page, alpha, 1);
  }
  return page;
}

void RenderSpriteTransform(SpriteRecord *s) {
  if (!s->source) return;
  if (s->buffer) InvalidatePageRect(s->buffer, 0, 0, s->bufferW, s->bufferH);
  const int32_t now = GetFrameTime();
  s->renderTime = now ? now : 1;

  const int64_t hw = s->clipW / 2, hh = s->clipH / 2;
  const double r = sqrt(double(hw * hw + hh * hh));
  double rx = floor(r * fabs(double(s->xScale.value))), ry = floor(r * fabs(double(s->yScale.value)));
  double m = rx > ry ? rx : ry;
  if (!(m == m) || m > 1e9) m = 1e9;  // a huge or invalid scale still gives a bounded square
  const int64_t n = (int64_t(m) + 51) / 50;
  const int64_t side = 100 * n;

  int64_t bx = int64_t(s->x) - 50 * n, by = int64_t(s->y) - 50 * n;
  int64_t rx0 = 0, ry0 = 0, bw = side, bh = side;
  // The part left of or above the client area is cut off the square.
  if (bx < 0) {
    rx0 = bx;
    bw += bx;
    bx = 0;
  }
  if (by < 0) {
    ry0 = by;
    bh += by;
    by = 0;
  }
  const SpriteConfig config = GetSpriteConfig();
  const int64_t cw = config.clientWidth, ch = config.clientHeight;
  if (bx + bw >= cw) bw = cw - bx;
  if (by + bh >= ch) bh = ch - by;
  if (bw <= 0 || bh <= 0) return;

  PageRecord *buffer = BufferFor(s, int32_t(bw), int32_t(bh));
  s->buffer = buffer;
  s->bufferW = int32_t(bw);
  s->bufferH = int32_t(bh);
  s->bufferX = int32_t(bx);
  s->bufferY = int32_t(by);

  const uint8_t *first = s->source->bits;
  const int32_t colour = first[0] << 16 | first[1] << 8 | first[2];
  Rect all = {0, 0, buffer->width, buffer->height};
  FillPageRect(buffer, &all, colour);
  buffer->blendMode = s->source->blendMode;

  // The current image (the cross-fade page when there is one) about the square's centre.
  const PageRecord *image = s->crossfadePage ? s->crossfadePage : s->source;
  Rect sr = s->crossfadePage ? Rect{0, 0, s->clipW, s->clipH} : Rect{s->clipX, s->clipY, s->clipW, s->clipH};
  const int64_t kFar = 0x40000000;
  Rect dr = {int32_t(rx0 < -kFar ? -kFar : rx0), int32_t(ry0 < -kFar ? -kFar : ry0), int32_t(side > kFar ? kFar : side),
             int32_t(side > kFar ? kFar : side)};
  PageModifyCopy(image, &sr, buffer, &dr, s->angle, s->xScale.value, s->yScale.value);
  InvalidatePageRect(buffer, 0, 0, s->bufferW, s->bufferH);
}
