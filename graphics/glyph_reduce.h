// Turning what the device drew into glyph masks (255 background, 0 full ink): the
// reduction of 4 x 4 blocks at scale 4, the plain copy at scale 1, and the bold pass
// that widens strokes by one pixel. Samples outside the drawing page count as
// background, so a glyph wider than the page is cut, never read past its end.
#pragma once
#include <stdint.h>

#include "graphics/glyph_device.h"

// One mask pixel from the block whose top-left sample is (x, y): the 16 samples added
// with the 4 central ones counted twice, divided by 20.
uint8_t ReduceBlock4(const GlyphSurface &page, int32_t x, int32_t y);
// rows x cols mask pixels into out (stride apart); pixel (r, c) is the block at
// column x0 + 4c, row 4r.
void ReduceGlyph4(const GlyphSurface &page, int32_t x0, int32_t rows, int32_t cols, uint8_t *out, int32_t outStride);
// rows x cols pixels copied from column x0 of rows 0..rows-1.
void CopyGlyph1(const GlyphSurface &page, int32_t x0, int32_t rows, int32_t cols, uint8_t *out, int32_t outStride);
// In place, for rows 0..rows-2 and columns 0..cols-2: each pixel becomes the minimum
// of itself and its right, lower and lower-right neighbours.
void BoldenMask(uint8_t *mask, int32_t stride, int32_t rows, int32_t cols);
