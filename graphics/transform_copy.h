// Copies that move pixels elsewhere than a straight copy does: the rotating and
// zooming copy about the rectangles' centres, the stretching copy between rectangles
// of any sizes, the mosaic, and the outline copy driven by a code page and a table.
// The callers validate the pages; these kernels clip and check every bound themselves.
#pragma once
#include <stdint.h>

#include "graphics/page.h"

// Rotation in degrees, zooms as factors (negative mirrors). Zooms within 0.002 of 0,
// non-finite arguments and 24-bit onto 8-bit draw nothing. An unrotated positive
// zoom goes through the high-quality scaler; a rotation or a mirror samples the
// nearest source pixel in 16.16 fixed point. Destination alpha pages are written
// along (from the source's alpha page, or 0 where it has none).
void PageModifyCopy(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect, double angle,
                    double zoomX, double zoomY);

// Nearest-neighbour stretch of the source rectangle onto the destination rectangle,
// both as passed (clipping keeps the scale): 24->24, 8->24 through the palette, 8->8.
void PageStretchCopy(const PageRecord *src, const Rect *srect, PageRecord *dst, const Rect *drect);

// Mosaic of the source rectangle (w x h from sx, sy) onto dx, dy, in square cells of
// the block size (below 1: 1), each the mean of three pixels drawn at random from its
// source block: cells row by row from the top, left to right within a row, six draws
// per cell (row, column of the first pixel, then of the second and of the third).
// Both pages 24-bit. 0 drawn (clipped destination in *drawn), 1 nothing left, -1 refused.
int32_t PageMosaic(const PageRecord *src, int32_t sx, int32_t sy, int32_t w, int32_t h, PageRecord *dst, int32_t dx,
                   int32_t dy, int32_t block, Rect *drawn);

// Outline copy: per pixel the 8-bit code page's byte at the source position picks a
// table entry (colour 0x00BBGGRR in bits 0-23, mode in bits 24-31) that decides the
// pixel and, when both pages have alpha pages, the destination alpha. Rectangles come
// clipped to equal size; the code page must cover the source rectangle. Both pages
// 24-bit. 0 drawn, -1 refused.
int32_t PageOutlineCopyAlpha(const PageRecord *src, PageRecord *dst, const PageRecord *code, const Rect *srect,
                             const Rect *drect, const uint32_t table[256]);
int32_t PageOutlineCopy(const PageRecord *src, PageRecord *dst, const PageRecord *code, const Rect *srect,
                        const Rect *drect, const uint32_t table[256]);
