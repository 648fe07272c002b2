// Rectangle operations on pages: fills, tints, inversion and recolouring of one
// rectangle, and copies, exchanges, cross-fades and byte rules between two.
// Colours are 0x00BBGGRR; levels are transparencies (0 full effect .. 255 none).
#pragma once
#include <stdint.h>

#include "graphics/page.h"

// Fills clip the rectangle in place, draw, and report the clipped rectangle dirty.
// 0 drawn, 1 nothing left after clipping, -1 refused (an 8-bit page where 24 bits are needed).
int32_t FillPageRect(PageRecord *page, Rect *rect, int32_t colour);
// d' = (d * k + col * (257 - k)) >> 8, k clamped to 1..256; 8-bit pages use colour & 255.
int32_t BlendFillPageRect(PageRecord *page, Rect *rect, int32_t colour, int32_t k);
int32_t MulFillPageRect(PageRecord *page, Rect *rect, int32_t colour);      // 24-bit: (d * (col + 1)) >> 8
int32_t OverlayFillPageRect(PageRecord *page, Rect *rect, int32_t colour);  // 24-bit: overlay rule
int32_t ReversePageRect(PageRecord *page, Rect *rect);                      // 24-bit: 255 - d
// Recolours by brightness between the dark and the light colour; with hasLevel the
// result is mixed with the old value by the level (clamped to 0..255). 8-bit pages
// recolour their 256 palette entries instead of the pixels.
int32_t SepiaPageRect(PageRecord *page, Rect *rect, int32_t dark, int32_t light, int32_t hasLevel, int32_t level);

// Two-page operations take rectangles already clipped to equal size (ClipBlitRects);
// they do not report dirty rectangles. 0 done, -1 for rectangles outside their pages
// or a depth combination the operation does not handle (nothing is drawn then).
int32_t PageCopyRect(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect);  // 8->8, 24->24, 8->24
int32_t PageCopyRect24(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect);
int32_t PageSwapRect(PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect);  // equal depths
int32_t PageSwapRect24(PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect);
// Cross-fade d' = (d * (L + 1) + s * (256 - L)) >> 8: 8->8, 24->24, 8->24 through the palette.
int32_t PageBlendRect(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, int32_t level);
int32_t MulCopyMask8(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect);
int32_t RevMulCopyMask8(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect);
// 8-bit to 8-bit over the common top-left area: dst = table[src].
int32_t PageMapByTable(const PageRecord *src, PageRecord *dst, const uint8_t *table);
PageRecord *MakeMappedPage(const PageRecord *src, const uint8_t *table);  // new unkept 8-bit page
