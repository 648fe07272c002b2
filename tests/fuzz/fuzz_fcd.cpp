// Fuzz harness: glyph cache files (".fcd"). The input is loaded twice, once for the
// face and cell sizes its own header names (so the used size and the entries are
// checked past the header match) and once for a fixed request; a loaded cache must
// have every glyph inside its data, which is then read whole, and an empty one must be
// the request's. The input's head also goes through the file-name rule as a face.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "graphics/glyph_cache_file.h"

static GlyphCacheHeader g_header;

static void Load(const uint8_t *data, size_t size, const char *face, int32_t cellWidth, int32_t cellHeight) {
  uint8_t *glyphs = nullptr;
  const int r = LoadGlyphCacheImage(data, size, face, cellWidth, cellHeight, &g_header, &glyphs);
  if (!glyphs) return;
  if (r != 0 && (g_header.used != GLYPH_DATA_RESERVED || strcmp(g_header.face, face) != 0)) abort();
  if (g_header.used > g_header.capacity || g_header.used < GLYPH_DATA_RESERVED) abort();
  unsigned sum = 0;
  for (int code = 0; code < GLYPH_CODES; ++code) {
    const int32_t a = g_header.advance[code];
    if (!a) continue;
    const int64_t end = int64_t(g_header.offset[code]) + int64_t(a) * (g_header.cellHeight / 4);
    if (g_header.offset[code] < GLYPH_DATA_RESERVED || end > g_header.used) abort();
    for (int64_t i = g_header.offset[code]; i < end; ++i) sum += glyphs[i];
  }
  volatile unsigned keep = sum;
  (void)keep;
  free(glyphs);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char face[GLYPH_FACE_BYTES] = "";
  int32_t cells[2] = {40, 80};
  if (size >= 268) {
    memcpy(face, data, sizeof face - 1);
    memcpy(cells, data + 260, sizeof cells);
  }
  Load(data, size, face, cells[0], cells[1]);
  Load(data, size, "f", 40, 80);
  char name[GLYPH_PATH_BYTES];
  GlyphCacheFileName(face, cells[0], cells[1], size & 1, name, sizeof name);
  return 0;
}
