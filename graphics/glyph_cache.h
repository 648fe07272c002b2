// The open glyph cache: one face and size whose reduced glyphs are kept in memory
// while the game runs, read from and written back to its ".fcd" file.
#pragma once
#include <stdint.h>

struct TextStyle;

// set_font_cache: saves the open cache, then opens the one of face with cell width
// width x 4 and cell height size x 4, from the data files or the user-data folder's
// "savedata", or empty. An empty face (or one that cannot name a file, or sizes no
// style can have) leaves no cache open.
void OpenGlyphCache(const char *face, int32_t size, int32_t width);
// Writes the open cache when a glyph was added and saving is allowed, then closes it.
void SaveGlyphCache();
int GlyphCacheIsOpen();

// The open cache holds glyphs of this style at rendering scale 4.
int GlyphCacheFits(const TextStyle &style, int32_t scale);
// Advance of a cached glyph; 0 when it is not cached.
int32_t CachedAdvance(uint32_t code);
// Adds a glyph (advance a, size rows stride apart); stops caching for the rest of the
// open cache once the data cannot grow.
void CacheGlyph(uint32_t code, int32_t advance, const uint8_t *rows, int32_t stride);
// Copies the cached glyph's rows to dest, stride apart.
void CopyCachedGlyph(uint32_t code, uint8_t *dest, int32_t stride);
// The path of the file for a face and cell sizes in the user-data folder
// ("savedata\fc_..." or "fca_..."); 0, or -1 when the face cannot name a file.
int GlyphCacheUserPath(const char *face, int32_t cellWidth, int32_t cellHeight, char *out);
