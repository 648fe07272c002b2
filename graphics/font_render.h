// The glyph rasteriser: all text reaches pages through DrawTextRun. Glyphs are drawn
// by the glyph device into its drawing page, normally at four times the size and
// reduced to one mask pixel per 4 x 4 block, collected in an 8-bit staging mask of
// CLIENT_WIDTH x size, and filled onto the page first in the edge colour at the edge
// style's offsets and then in the text colour. Glyphs of a style that fits the open
// glyph cache are taken from it and added to it.
#pragma once
#include <stdint.h>

#include "graphics/page.h"

struct TextStyle;

// set_anti_use: 0 draws at scale 1; 2 at scale 1 while skipping and at scale 4
// otherwise; any other value at scale 4.
void SetTextRenderMode(int32_t mode);
int32_t GetTextRenderMode();
int32_t TextRenderScale();

// Makes the font for the style at the scale (kept while face, size and pitch stay)
// and returns whether the open glyph cache fits the style, which it also stores in
// the style's match flag.
int32_t SelectTextFont(TextStyle *style, int32_t scale);
// Recomputes the style's match flag for the scale now in force (after a change of
// face or size, or of the open cache).
void RecomputeGlyphCacheMatch(TextStyle *style);

// Width of the text in pixels; the height is the size. With widths, each character's
// advance is stored there (at most capacity of them).
int32_t MeasureText(TextStyle *style, const char *text, int32_t *widths, int32_t capacity, int32_t *height);

// Draws the text at the style's cursor on the page (a 24-bit page; on an 8-bit page
// nothing is drawn) and returns the advance width; rect receives the rectangle the
// text and its edge cover, which is also invalidated on the page. A null style is the
// default one. widths as for MeasureText.
int32_t DrawTextRun(TextStyle *style, PageRecord *page, const char *text, Rect *rect, int32_t *widths,
                    int32_t capacity);

// The message layout's request that the next run report a rectangle as wide as the
// whole remaining line: the next DrawTextRun's width becomes lineWidth + 1.
void RequestFullLineWidth(int32_t lineWidth);

// Releases the staging mask (scene reset) and the font with its drawing page.
void ReleaseTextMask();
void ReleaseTextFont();
