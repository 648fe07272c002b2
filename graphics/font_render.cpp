// DrawTextRun and its parts: the font kept for the current face and size, the
// measuring with the scale-4 advance rule, glyph drawing and reduction into the
// staging mask, the bold pass, the edge passes and the text fill.
#include "graphics/font_render.h"

#include <stdlib.h>
#include <string.h>

#include "core/interp/interp_hooks.h"
#include "core/platform/memalloc.h"
#include "graphics/blend.h"
#include "graphics/font_edge.h"
#include "graphics/font_host.h"
#include "graphics/font_style.h"
#include "graphics/glyph_cache.h"
#include "graphics/glyph_cache_file.h"
#include "graphics/glyph_device.h"
#include "graphics/glyph_reduce.h"
#include "graphics/invalidate.h"

// One character is never taken as wider than MAX_GLYPH_EXTENT, and the drawing page
// grows to at most MAX_DRAWING_WIDTH (a glyph of advance 1365 at scale 4): columns past
// it read as background.
enum { MAX_GLYPH_EXTENT = 0xFFFF, MAX_DRAWING_WIDTH = 8192 };

static struct {
  const GlyphDevice *device;  // the device the font was made on
  GlyphFont *font;
  char face[FACE_BYTES];
  int32_t height, width, pitch;
  int32_t maskHandle;  // the staging mask, a kept 8-bit page, by handle (0: none)
  int32_t renderMode = 1;
  int32_t fullLine = -1;  // requested line width, or -1
  int32_t *advances;      // per-character advances of the run being drawn
  int32_t advanceCapacity;
} g_text;

void SetTextRenderMode(int32_t mode) { g_text.renderMode = mode; }
int32_t GetTextRenderMode() { return g_text.renderMode; }

int32_t TextRenderScale() {
  if (g_text.renderMode == 0) return 1;
  if (g_text.renderMode == 2 && Hooks().skip.shouldSkip()) return 1;
  return 4;
}

void RequestFullLineWidth(int32_t lineWidth) { g_text.fullLine = lineWidth; }

void ReleaseTextFont() {
  if (g_text.font && g_text.device) g_text.device->close(g_text.font);
  g_text.font = nullptr;
  g_text.device = nullptr;
  g_text.face[0] = 0;
}

void ReleaseTextMask() {
  ReleasePage(PageFromHandle(g_text.maskHandle), 1);
  g_text.maskHandle = 0;
}

void RecomputeGlyphCacheMatch(TextStyle *style) { style->cacheMatch = GlyphCacheFits(*style, TextRenderScale()); }

int32_t SelectTextFont(TextStyle *style, int32_t scale) {
  style->size = ClampTextSize(style->size);
  style->width = ClampTextSize(style->width);
  style->cacheMatch = GlyphCacheFits(*style, scale);
  const GlyphDevice *device = GetGlyphDevice();
  const int32_t height = scale * style->size;
  const int32_t width = scale * style->width + (style->size % 2 ? scale / 2 : 0);
  const int32_t pitch = FontIsScriptFontName(style->face) ? (style->proportional ? GLYPH_PITCH_VARIABLE : GLYPH_PITCH_FIXED)
                                                          : GLYPH_PITCH_DEFAULT;
  if (g_text.font && device == g_text.device && height == g_text.height && width == g_text.width &&
      pitch == g_text.pitch && strcmp(style->face, g_text.face) == 0)
    return style->cacheMatch;
  ReleaseTextFont();
  if (!device) return style->cacheMatch;
  const GlyphFontSpec spec = {style->face, height, width, pitch, GLYPH_CHARSET_DEFAULT, GLYPH_QUALITY_NONANTIALIASED};
  g_text.font = device->open(spec, 4 * width > 0 ? 4 * width : 4);
  if (g_text.font) {
    g_text.device = device;
    memcpy(g_text.face, style->face, sizeof g_text.face);
    g_text.height = height;
    g_text.width = width;
    g_text.pitch = pitch;
  }
  return style->cacheMatch;
}

// The device's text extent of one character (0 without a font).
static int32_t Extent(const char *p, int32_t bytes) {
  return g_text.font ? g_text.device->textExtent(g_text.font, p, bytes) : 0;
}

// One character's advance at the scale: the cached one when the cache fits and holds
// it, else the extent; at scale 4 (extent + 3) / 4, one less for a one-byte character
// but never below 0.
static int32_t Advance(const TextStyle &style, int32_t scale, const char *p, int32_t bytes, uint32_t code) {
  if (style.cacheMatch) {
    const int32_t cached = CachedAdvance(code);
    if (cached) return cached;
  }
  int64_t e = Extent(p, bytes);
  if (e < 0) e = 0;
  if (e > MAX_GLYPH_EXTENT) e = MAX_GLYPH_EXTENT;
  if (scale != 4) return static_cast<int32_t>(e);
  const int64_t a = (e + 3) / 4 - (bytes == 1 ? 1 : 0);
  return a > 0 ? static_cast<int32_t>(a) : 0;
}

static int32_t MeasureAt(TextStyle *style, int32_t scale, const char *text, int32_t *widths, int32_t capacity,
                         int keepAdvances) {
  int32_t total = 0, n = 0;
  for (const char *p = text; *p;) {
    int32_t bytes;
    const uint32_t code = GlyphCode(p, &bytes);
    const int32_t a = Advance(*style, scale, p, bytes, code);
    if (widths && n < capacity) widths[n] = a;
    if (keepAdvances) {
      if (n >= g_text.advanceCapacity) {
        const int32_t grown = g_text.advanceCapacity ? g_text.advanceCapacity * 2 : 256;
        int32_t *more = static_cast<int32_t *>(MemRealloc(g_text.advances, sizeof(int32_t) * grown));
        if (!more) return -1;
        g_text.advances = more;
        g_text.advanceCapacity = grown;
      }
      g_text.advances[n] = a;
    }
    ++n;
    total = CursorAdd(total, a);
    p += bytes;
  }
  return total;
}

int32_t MeasureText(TextStyle *style, const char *text, int32_t *widths, int32_t capacity, int32_t *height) {
  const int32_t scale = TextRenderScale();
  SelectTextFont(style, scale);
  if (height) *height = style->size;
  return MeasureAt(style, scale, text, widths, capacity, 0);
}

// The staging mask for the client width and the size, made again when either changed.
static PageRecord *StagingMask(int32_t size) {
  const int32_t width = FontClientWidth();
  PageRecord *mask = PageFromHandle(g_text.maskHandle);
  if (mask && (mask->width != width || mask->height != size)) {
    ReleasePage(mask, 1);
    mask = nullptr;
  }
  if (!mask) {
    mask = CreatePage8(width, size, 1);
    g_text.maskHandle = PageHandle(mask);
  }
  return mask;
}

// Draws one character into the drawing page and reduces it into the mask at column pos.
static void RenderGlyph(const TextStyle &style, int32_t scale, const char *p, int32_t bytes, int32_t a, uint8_t *out,
                        int32_t stride, int32_t rows, int32_t cols) {
  if (!g_text.font) {
    for (int32_t r = 0; r < rows; ++r) memset(out + static_cast<int64_t>(r) * stride, 255, cols);
    return;
  }
  const GlyphDevice *d = g_text.device;
  const int32_t centre = scale == 4 ? 4 * a + 1 : a;
  // The page grows to every column the reduction reads; ink beyond them is cut anyway.
  const int64_t need = scale == 4 ? 2 * int64_t(a) + 4 * int64_t(cols) : a / 2 + int64_t(cols);
  GlyphSurface page = d->surface(g_text.font);
  if (need > page.width && need <= MAX_DRAWING_WIDTH && d->growSurface(g_text.font, static_cast<int32_t>(need)) == 0)
    page = d->surface(g_text.font);
  memset(page.bits, 255, static_cast<size_t>(page.stride) * page.height);
  const int thicken = style.serif && !FontCacheSmart();
  if (scale == 4) {
    d->drawText(g_text.font, centre, 1, p, bytes);
    if (thicken) {
      d->drawText(g_text.font, 4 * a - 1, 1, p, bytes);
      d->drawText(g_text.font, 4 * a + 1, -1, p, bytes);
      d->drawText(g_text.font, 4 * a - 1, -1, p, bytes);
    }
    ReduceGlyph4(page, 2 * a, rows, cols, out, stride);
  } else {
    d->drawText(g_text.font, centre, 0, p, bytes);
    if (thicken) d->drawText(g_text.font, a + 1, 0, p, bytes);
    CopyGlyph1(page, a / 2, rows, cols, out, stride);
  }
}

// Fills the mask area onto the page at (x, y) in a colour, clipped against both pages.
static void FillThroughMask(PageRecord *mask, int32_t w, int32_t h, PageRecord *page, int32_t x, int32_t y, int32_t colour) {
  Rect mr = {0, 0, w, h};
  Rect dr = {x, y, w, h};
  if (ClipBlitRects(mask, &mr, page, &dr) == 0) FillColorThroughMask(mask, &mr, page, &dr, colour);
}

int32_t DrawTextRun(TextStyle *style, PageRecord *page, const char *text, Rect *rect, int32_t *widths,
                    int32_t capacity) {
  TextStyle fallback;
  if (!style) {
    fallback = DefaultTextStyle();
    style = &fallback;
  }
  if (rect) *rect = {0, 0, 0, 0};
  if (!text || !text[0]) return 0;
  const int32_t scale = TextRenderScale();
  SelectTextFont(style, scale);
  const int32_t size = style->size;
  int32_t w = MeasureAt(style, scale, text, widths, capacity, 1);
  if (w < 0) return 0;
  if (g_text.fullLine >= 0) {
    w = CursorAdd(g_text.fullLine, 1);
    g_text.fullLine = -1;
  }
  Rect r = {style->cursorX, style->cursorY, w, size};
  const int drawable = page && !page->paletted;
  PageRecord *mask = drawable ? StagingMask(size) : nullptr;
  if (!mask) {
    if (rect) *rect = r;
    return w;
  }
  const int32_t maskW = mask->width, maskH = mask->height, stride = mask->stride;
  memset(mask->bits, 255, static_cast<size_t>(stride) * maskH);

  int32_t pos = 0, index = 0;
  for (const char *p = text; *p && pos < maskW; ++index) {
    int32_t bytes;
    const uint32_t code = GlyphCode(p, &bytes);
    const int32_t a = g_text.advances[index];
    const int fits = pos + a <= maskW;
    if (a > 0) {
      if (style->cacheMatch && CachedAdvance(code) && maskH >= size && fits) {
        CopyCachedGlyph(code, mask->bits + pos, stride);
      } else {
        const int32_t cols = fits ? a : maskW - pos;
        RenderGlyph(*style, scale, p, bytes, a, mask->bits + pos, stride, size < maskH ? size : maskH, cols);
        if (style->cacheMatch && !CachedAdvance(code) && fits) CacheGlyph(code, a, mask->bits + pos, stride);
      }
    }
    pos += a;
    p += bytes;
  }
  if (pos > maskW) pos = maskW;
  if (FontBoldSetting()) BoldenMask(mask->bits, stride, size < maskH ? size : maskH, pos);

  const int32_t mw = w < maskW ? w : maskW, mh = size < maskH ? size : maskH;
  const int32_t style4 = (style->edgeColour & 0x7F000000) >> 24;
  const int lateStyle = style4 >= 4 && style4 <= 7;
  const EdgePlan plan = PlanEdge(size, style->edgeColour, lateStyle ? FontShadowSetting() : 1, lateStyle ? FuchidoriSetting() : 1);
  for (int32_t i = 0; i < plan.count; ++i)
    FillThroughMask(mask, mw, mh, page, CursorAdd(r.x, plan.passes[i].dx), CursorAdd(r.y, plan.passes[i].dy),
                    plan.passes[i].colour);
  r.w = CursorAdd(r.w, plan.growWidth);
  r.h += plan.growHeight;
  FillThroughMask(mask, mw, mh, page, r.x, r.y, style->colour & 0xFFFFFF);
  Rect changed = r;
  if (ClipRectToPage(page, &changed) == 0) InvalidatePageRect(page, changed.x, changed.y, changed.w, changed.h);
  if (rect) *rect = r;
  return w;
}
