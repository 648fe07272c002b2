// The glyph cache builders: one font for the whole list, each character drawn once
// (four times for a thickened serif face) and reduced as the rasteriser does.
#include "graphics/glyph_cache_build.h"

#include <stdlib.h>
#include <string.h>

#include "core/config/config.h"
#include "core/platform/file_io.h"
#include "core/platform/memalloc.h"
#include "graphics/font_host.h"
#include "graphics/font_style.h"
#include "graphics/glyph_cache.h"
#include "graphics/glyph_device.h"
#include "graphics/glyph_file_io.h"
#include "graphics/glyph_reduce.h"

// Renders a fixed list of two-byte characters into a glyph cache and writes it out as a file. One
// font and one row buffer serve the whole list: each character is drawn large on the device's
// page, reduced four to one and stored in the header and data. The configured builders skip the
// work when the target file can already be opened, so an existing cache is not refreshed.
GlyphBuildOptions EngineGlyphBuildOptions() {
  return {2, GLYPH_PITCH_DEFAULT, GLYPH_CHARSET_SHIFTJIS, GLYPH_QUALITY_NONANTIALIASED, FontCacheSmart() ? 0 : 1};
}

// RenderCacheGlyph: draws one character centred on the page's middle and stores its
// first a reduced pixels of each of the height rows.
static void RenderCacheGlyph(const GlyphDevice *d, GlyphFont *font, const char *p, int32_t height, int thicken,
                             uint8_t *rows, GlyphCacheHeader *header, uint8_t **data) {
  const int32_t extent = d->textExtent(font, p, 2);
  // Rounds up to whole mask pixels: an extent of 81 gives 21, which covers 84 page pixels.
  const int32_t a = extent > 0 ? (extent + 3) / 4 : 0;
  // The advance table has one byte per code with 0 meaning absent, and the row buffer allows 255
  // pixels a row.
  if (a <= 0 || a > 255) return;
  GlyphSurface page = d->surface(font);
  const int32_t mid = page.width / 2;
  // The page is shared by the whole list, so the previous character has to be wiped first.
  memset(page.bits, 255, static_cast<size_t>(page.stride) * page.height);
  d->drawText(font, mid + 1, 1, p, 2);
  // With the first draw this makes four copies, two page pixels apart each way, which is half a
  // mask pixel after reduction.
  if (thicken) {
    d->drawText(font, mid - 1, 1, p, 2);
    d->drawText(font, mid + 1, -1, p, 2);
    d->drawText(font, mid - 1, -1, p, 2);
  }
  // The reduced area is centred on mid: with a = 21 it starts 42 page pixels to the left.
  ReduceGlyph4(page, mid - 2 * a, height, a, rows, a);
  // Must match what GlyphCode returns for a two-byte character, or lookups would miss the entry.
  const uint32_t code = static_cast<uint8_t>(p[0]) | (uint32_t(static_cast<uint8_t>(p[1])) << 8);
  StoreGlyph(header, data, code, a, rows, a);
}

int BuildGlyphCache(const char *face, int32_t height, int32_t width, const GlyphBuildOptions &options,
                    GlyphCacheHeader *header, uint8_t **data) {
  *data = nullptr;
  const GlyphDevice *d = GetGlyphDevice();
  if (!d || !face || !face[0] || height < 1 || height > MAX_TEXT_SIZE || width < 1 || width > MAX_TEXT_SIZE) return -1;
  // Sets the capacity to GLYPH_DATA_STEP, which the allocation below has to match because
  // StoreGlyph relies on it.
  ResetGlyphCacheHeader(header, face, width * 4, height * 4);
  *data = static_cast<uint8_t *>(MemAlloc(GLYPH_DATA_STEP));
  if (!*data) return -1;
  memset(*data, 0, GLYPH_DATA_RESERVED);
  // CreateCacheFont
  const int32_t fontWidth = 4 * width + (height % 2 ? options.oddExtraWidth : 0);
  // With the engine's options, height 21 and width 10 ask for a font 84 high and 42 wide, while
  // the header's cell width stays 40.
  const GlyphFontSpec spec = {face, 4 * height, fontWidth, options.pitch, options.charset, options.quality};
  GlyphFont *font = d->open(spec, 4 * fontWidth);
  // Sized for the widest glyph that can be stored, so one buffer fits every character.
  uint8_t *rows = static_cast<uint8_t *>(malloc(static_cast<size_t>(255) * height));
  if (!font || !rows) {
    if (font) d->close(font);
    free(rows);
    free(*data);
    *data = nullptr;
    return -1;
  }
  const int thicken = options.thickenSerif && SjisContains(face, "明朝");
  for (const char *p = GlyphBuilderCharacters(); p[0] && p[1]; p += 2)
    RenderCacheGlyph(d, font, p, height, thicken, rows, header, data);
  free(rows);
  d->close(font);
  return 0;
}

int BuildGlyphCacheFile(const char *face, int32_t height, int32_t width, const GlyphBuildOptions &options,
                        const char *path) {
  GlyphCacheHeader *header = static_cast<GlyphCacheHeader *>(malloc(sizeof(GlyphCacheHeader)));
  if (!header) return -1;
  uint8_t *data = nullptr;
  int result = BuildGlyphCache(face, height, width, options, header, &data);
  if (result == 0) result = WriteGlyphCacheFile(path, *header, data);
  // Also reached after a failed build, when data is null and free does nothing.
  free(data);
  free(header);
  return result;
}

static void BuildConfiguredCache(const char *faceKey, const char *heightKey, const char *widthKey, const char *pitchKey) {
  char face[GLYPH_FACE_BYTES];
  GetConfigString(faceKey, face, sizeof face, "");
  const int32_t height = GetConfigInt(heightKey, 0), width = GetConfigInt(widthKey, 0);
  GetConfigInt(pitchKey, 0);  // read, and without effect on the build
  // Missing keys read as an empty face or 0, so a cache that is not configured ends here.
  if (!face[0] || height == 0 || width == 0 || FontLoadSaveDisabled()) return;
  char path[GLYPH_PATH_BYTES];
  if (GlyphCacheUserPath(face, width * 4, height * 4, path) != 0) return;
  if (FILE *existing = FileOpen(path, "rb")) {
    fclose(existing);
    return;
  }
  // The folder has to exist before the writer creates its temporary file in it.
  char folder[GLYPH_PATH_BYTES];
  FontUserPath("savedata", folder);
  MakeGlyphFolder(folder);
  BuildGlyphCacheFile(face, height, width, EngineGlyphBuildOptions(), path);
}

void BuildFontCache() { BuildConfiguredCache("FC_NAME", "FC_HEIGHT", "FC_WIDTH", "FC_PROPORTIONAL"); }
void BuildFontCache2() { BuildConfiguredCache("FC_NAME2", "FC_HEIGHT2", "FC_WIDTH2", "FC_PROPORTIONAL2"); }
