// The one open glyph cache of the engine: opening, glyph store and fetch, saving.
#include "graphics/glyph_cache.h"

#include <stdlib.h>
#include <string.h>

#include "graphics/font_host.h"
#include "graphics/font_style.h"
#include "graphics/glyph_cache_file.h"
#include "graphics/glyph_file_io.h"

// Keeps one glyph cache in memory until the next open or save closes it. Opening tries the data
// files, then the user-data folder, and falls back to an empty cache. Lookups go by character
// code: an advance of 0 means absent, otherwise the offset table gives the start of the glyph's
// rows. Glyphs added while the cache is open set the changed flag, which decides whether closing
// writes the file.
static struct {
  GlyphCacheHeader *header;  // allocated on first use; face[0] == 0 while no cache is open
  uint8_t *data;
  int changed;
  int full;  // the data could not grow: nothing more is cached
} g_cache;

int GlyphCacheIsOpen() { return g_cache.header && g_cache.header->face[0] && g_cache.data; }

int GlyphCacheUserPath(const char *face, int32_t cellWidth, int32_t cellHeight, char *out) {
  char name[GLYPH_PATH_BYTES], relative[GLYPH_PATH_BYTES];
  out[0] = 0;
  // The smart setting picks the name prefix, so caches made under the two settings go to separate
  // files.
  if (GlyphCacheFileName(face, cellWidth, cellHeight, FontCacheSmart() != 0, name, sizeof name) != 0) return -1;
  if (snprintf(relative, sizeof relative, "savedata\\%s", name) >= static_cast<int>(sizeof relative)) return -1;
  FontUserPath(relative, out);
  return 0;
}

void SaveGlyphCache() {
  if (!GlyphCacheIsOpen()) return;
  GlyphCacheHeader *h = g_cache.header;
  if (g_cache.changed && !FontLoadSaveDisabled()) {
    char path[GLYPH_PATH_BYTES];
    if (GlyphCacheUserPath(h->face, h->cellWidth, h->cellHeight, path) == 0) WriteGlyphCacheFile(path, *h, g_cache.data);
  }
  // Only the data is freed; the header block is kept for the next open, and its empty face marks
  // the cache as closed.
  free(g_cache.data);
  g_cache.data = nullptr;
  h->face[0] = 0;
  g_cache.changed = 0;
  g_cache.full = 0;
}

void OpenGlyphCache(const char *face, int32_t size, int32_t width) {
  // Must come first: the load below overwrites the header and the data pointer, which would lose
  // unsaved glyphs and leak the buffer.
  SaveGlyphCache();
  if (!face || !face[0] || size < MIN_TEXT_SIZE || size > MAX_TEXT_SIZE || width < MIN_TEXT_SIZE || width > MAX_TEXT_SIZE)
    return;
  const int32_t cellWidth = width * 4, cellHeight = size * 4;
  char name[GLYPH_PATH_BYTES];
  if (GlyphCacheFileName(face, cellWidth, cellHeight, FontCacheSmart() != 0, name, sizeof name) != 0) return;
  if (!g_cache.header) {
    g_cache.header = static_cast<GlyphCacheHeader *>(calloc(1, sizeof(GlyphCacheHeader)));
    if (!g_cache.header) return;
  }
  DataStream *stream = OpenGlyphDataFile(name);
  if (!stream) {
    char path[GLYPH_PATH_BYTES];
    GlyphCacheUserPath(face, cellWidth, cellHeight, path);
    stream = OpenDataStreamAt(path, 0, -1);
  }
  // The result can be ignored, because a failed load still sets up an empty cache for this
  // request.
  LoadGlyphCacheStream(stream, face, cellWidth, cellHeight, g_cache.header, &g_cache.data);
  DataStreamClose(stream);
  if (!g_cache.data) g_cache.header->face[0] = 0;  // no memory: no cache
  g_cache.changed = 0;
  g_cache.full = 0;
}

int GlyphCacheFits(const TextStyle &style, int32_t scale) {
  if (scale != 4 || !GlyphCacheIsOpen()) return 0;
  const GlyphCacheHeader *h = g_cache.header;
  // A style of size 20 and width 10 needs cells 80 high and 40 wide.
  return h->cellHeight == scale * style.size && h->cellWidth == scale * style.width && strcmp(h->face, style.face) == 0;
}

int32_t CachedAdvance(uint32_t code) {
  if (!GlyphCacheIsOpen() || code >= GLYPH_CODES) return 0;
  return g_cache.header->advance[code];
}

void CacheGlyph(uint32_t code, int32_t advance, const uint8_t *rows, int32_t stride) {
  if (!GlyphCacheIsOpen() || g_cache.full) return;
  const int r = StoreGlyph(g_cache.header, &g_cache.data, code, advance, rows, stride);
  // A refused glyph (-1) sets neither flag, so later glyphs are still tried.
  if (r == 0) g_cache.changed = 1;
  if (r == -2) g_cache.full = 1;
}

void CopyCachedGlyph(uint32_t code, uint8_t *dest, int32_t stride) {
  const int32_t a = CachedAdvance(code);
  if (a == 0) return;
  const int32_t rows = g_cache.header->cellHeight / 4;
  const uint8_t *src = g_cache.data + g_cache.header->offset[code];
  // Source rows are packed at the advance width: with a = 10, row 3 starts 30 bytes after the
  // glyph's offset.
  for (int32_t r = 0; r < rows; ++r) memcpy(dest + static_cast<int64_t>(r) * stride, src + r * a, a);
}
