// Drawing one page onto a 24-bit page through a transparency: the source's 8-bit
// alpha page, a glyph mask with a solid colour, and the additive, lighten and multiply
// blend modes. Rectangles come clipped to equal size (ClipBlitRects). Each returns 0,
// or -1 without drawing when a rectangle lies outside its page or the depths do not
// fit (an 8-bit destination, an 8-bit source for the blend modes, no usable mask).
#pragma once
#include <stdint.h>

#include "graphics/page.h"

// Through the source's alpha page; the destination's alpha page, when it has one,
// becomes (da * (m + 1)) >> 8 over the rectangle whatever the level.
int32_t AlphaBlendByPage(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level);
// The same with an explicit 8-bit mask covering the source rectangle (a picture's
// alpha companion used for one draw).
int32_t AlphaBlendThroughMask(const PageRecord *src, const Rect *srect, const PageRecord *mask, PageRecord *dst,
                              const Rect *drect, int32_t level);
int32_t FillColorThroughMask(const PageRecord *mask, const Rect *mrect, PageRecord *dst, const Rect *drect, int32_t colour);
int32_t AddBlend24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level);
int32_t LightenBlend24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level);
int32_t MultiplyBlend24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level);
