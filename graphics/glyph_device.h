// The glyph device: the one door from the rasteriser and the cache builder to the
// system's font engine. A device makes a font with a memory drawing context and an
// 8-bit grey drawing page (255 background, black ink = 0), measures text and draws
// one character centred at a point. The Windows build uses GDI; the native build has
// no device until a test installs one.
#pragma once
#include <stdint.h>

enum { GLYPH_PITCH_DEFAULT = 0, GLYPH_PITCH_FIXED = 1, GLYPH_PITCH_VARIABLE = 2 };
enum { GLYPH_CHARSET_DEFAULT = 0, GLYPH_CHARSET_SHIFTJIS = 1 };
enum { GLYPH_QUALITY_NONANTIALIASED = 0, GLYPH_QUALITY_DEFAULT = 1 };

struct GlyphFontSpec {
  const char *face;
  int32_t height, width;  // font cell height and average character width in pixels
  int32_t pitch;          // GLYPH_PITCH_*
  int32_t charset;        // GLYPH_CHARSET_*
  int32_t quality;        // GLYPH_QUALITY_*
};

// The drawing page as the device keeps it: rows top-down, stride bytes apart.
struct GlyphSurface {
  uint8_t *bits;
  int32_t width, height, stride;
};

struct GlyphFont;  // one font with its drawing context and drawing page

struct GlyphDevice {
  // A font as `spec` describes it, with a drawing page of pageWidth x spec.height filled with 255;
  // null when the font or the page cannot be made.
  GlyphFont *(*open)(const GlyphFontSpec &spec, int32_t pageWidth);
  void (*close)(GlyphFont *font);
  GlyphSurface (*surface)(GlyphFont *font);
  // Makes the drawing page at least this wide (contents then undefined); 0, or -1.
  int (*growSurface)(GlyphFont *font, int32_t width);
  int32_t (*textExtent)(GlyphFont *font, const char *chars, int32_t bytes);  // advance width in pixels
  // Draws the characters in black, horizontally centred on x, top at y; the page is
  // ready to be read when this returns.
  void (*drawText)(GlyphFont *font, int32_t x, int32_t y, const char *chars, int32_t bytes);
  // Font files added for this process only: 1 done, 0 refused.
  int (*addFontFile)(const char *path);
  int (*removeFontFile)(const char *path);
};

const GlyphDevice *GetGlyphDevice();  // null when there is none
void SetGlyphDevice(const GlyphDevice *device);  // null: back to the built-in device
const GlyphDevice *BuiltInGlyphDevice();  // GDI in the Windows build, null natively
