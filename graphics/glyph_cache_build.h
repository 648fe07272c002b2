// Building glyph cache files from the fixed list of common characters: the engine's
// start-up builders for the configured faces (FC_NAME..., FC_NAME2...), and the entry
// point the setup program uses to pre-build the same files with its own font choice.
#pragma once
#include <stdint.h>

#include "graphics/glyph_cache_file.h"

enum { GLYPH_BUILDER_CHARS = 2222, GLYPH_BUILDER_CHAR_BYTES = 2 * GLYPH_BUILDER_CHARS + 1 };

const char *GlyphBuilderCharacters();  // byte pairs ended by a 0 byte

// How the builder's font is made and its glyphs drawn.
struct GlyphBuildOptions {
  int32_t oddExtraWidth;  // added to the font width (4 x width) when the height is odd
  int32_t pitch;          // GLYPH_PITCH_*
  int32_t charset;        // GLYPH_CHARSET_*
  int32_t quality;        // GLYPH_QUALITY_*
  int32_t thickenSerif;   // a face with "明朝" is drawn four times a pixel apart
};
// The engine's own choice: 2 extra for odd heights, default pitch, Shift_JIS, no
// smoothing, serif faces thickened unless FONTCACHESMART is set.
GlyphBuildOptions EngineGlyphBuildOptions();

// Renders every listed character of face at height x width (glyph pixels) into a new
// cache (header and data, the data freed by the caller); 0, or -1 when no font could
// be made or memory ran out.
int BuildGlyphCache(const char *face, int32_t height, int32_t width, const GlyphBuildOptions &options,
                    GlyphCacheHeader *header, uint8_t **data);
// BuildGlyphCache written to path (replacing an existing file); 0, or -1.
int BuildGlyphCacheFile(const char *face, int32_t height, int32_t width, const GlyphBuildOptions &options,
                        const char *path);

// The start-up builders: nothing without a face, height or width, or when saving is
// disabled, or when the user-data file exists already; otherwise the "savedata" folder
// is made and the file written.
void BuildFontCache();
void BuildFontCache2();
