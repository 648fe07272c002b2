// The GDI glyph device: a font asked for without smoothing, a memory device context
// with centred top-aligned black text on a transparent background, and an 8-bit DIB
// section with the grey palette as the drawing page. Font files go in privately.
#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include "graphics/glyph_device.h"

// The page's bits belong to the DIB section in bitmap, so that pointer is valid only until the
// bitmap is deleted. oldFont and oldBitmap are the objects the context held at first, kept so they
// can be put back before it is deleted.
struct GlyphFont {
  HFONT font;
  HDC dc;
  HGDIOBJ oldFont, oldBitmap;
  HBITMAP bitmap;
  GlyphSurface page;
};

// Writes to out only on success, so a caller's existing page description survives a failure.
static HBITMAP MakeGreyDib(HDC dc, int32_t width, int32_t height, GlyphSurface *out) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info;
  memset(&info, 0, sizeof info);
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 is first in memory, as GlyphSurface
  // requires.
  info.header.biHeight = -height;
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biClrUsed = 256;
  for (int i = 0; i < 256; ++i) {
    // Entry i is grey level i, so a stored byte is directly its brightness: black text writes 0,
    // background stays 255.
    info.colours[i].rgbBlue = info.colours[i].rgbGreen = info.colours[i].rgbRed = static_cast<BYTE>(i);
  }
  void *bits = nullptr;
  GdiFlush();
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  out->bits = static_cast<uint8_t *>(bits);
  out->width = width;
  out->height = height;
  // DIB rows are padded to a multiple of 4 bytes: width 13 gives 16 / 4 * 4 = 16.
  out->stride = (width + 3) / 4 * 4;
  memset(out->bits, 255, static_cast<size_t>(out->stride) * height);
  return bitmap;
}

// Also accepts the half-built font of a failed GdiOpen, where null marks what was not made. The
// old objects are selected back first, because a bitmap or font should not be deleted while a
// context still holds it.
static void GdiClose(GlyphFont *f) {
  if (!f) return;
  GdiFlush();
  if (f->dc) {
    if (f->oldBitmap) SelectObject(f->dc, f->oldBitmap);
    if (f->oldFont) SelectObject(f->dc, f->oldFont);
    DeleteDC(f->dc);
  }
  if (f->bitmap) DeleteObject(f->bitmap);
  if (f->font) DeleteObject(f->font);
  free(f);
}

static GlyphFont *GdiOpen(const GlyphFontSpec &spec, int32_t pageWidth) {
  if (spec.height <= 0 || pageWidth <= 0) return nullptr;
  GlyphFont *f = static_cast<GlyphFont *>(calloc(1, sizeof(GlyphFont)));
  if (!f) return nullptr;
  const BYTE pitch = spec.pitch == GLYPH_PITCH_FIXED ? FIXED_PITCH : spec.pitch == GLYPH_PITCH_VARIABLE ? VARIABLE_PITCH : DEFAULT_PITCH;
  f->font = CreateFontA(spec.height, spec.width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        spec.charset == GLYPH_CHARSET_SHIFTJIS ? SHIFTJIS_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, spec.quality == GLYPH_QUALITY_DEFAULT ? DEFAULT_QUALITY : NONANTIALIASED_QUALITY,
                        pitch, spec.face);
  f->dc = CreateCompatibleDC(nullptr);
  if (f->font && f->dc) f->bitmap = MakeGreyDib(f->dc, pageWidth, spec.height, &f->page);
  if (!f->font || !f->dc || !f->bitmap) {
    GdiClose(f);
    return nullptr;
  }
  f->oldFont = SelectObject(f->dc, f->font);
  f->oldBitmap = SelectObject(f->dc, f->bitmap);
  // TA_CENTER makes the x passed to TextOutA in GdiDraw the middle of the text instead of its left
  // edge.
  SetTextAlign(f->dc, TA_CENTER | TA_TOP);
  SetBkMode(f->dc, TRANSPARENT);
  SetTextColor(f->dc, RGB(0, 0, 0));
  return f;
}

static GlyphSurface GdiSurface(GlyphFont *f) { return f->page; }

static int GdiGrow(GlyphFont *f, int32_t width) {
  // The page never shrinks, and a request that already fits keeps its contents.
  if (width <= f->page.width) return 0;
  GlyphSurface page;
  HBITMAP bitmap = MakeGreyDib(f->dc, width, f->page.height, &page);
  if (!bitmap) return -1;
  // The new bitmap replaces the old one in the context before the old one is deleted. oldBitmap
  // stays as it was, since GdiClose still needs the context's first bitmap.
  SelectObject(f->dc, bitmap);
  DeleteObject(f->bitmap);
  f->bitmap = bitmap;
  f->page = page;
  return 0;
}

static int32_t GdiExtent(GlyphFont *f, const char *chars, int32_t bytes) {
  SIZE size = {0, 0};
  if (!GetTextExtentPoint32A(f->dc, chars, bytes, &size)) return 0;
  return size.cx;
}

static void GdiDraw(GlyphFont *f, int32_t x, int32_t y, const char *chars, int32_t bytes) {
  TextOutA(f->dc, x, y, chars, bytes);
  // GDI may batch drawing calls, so the flush makes the ink reach the bits before the caller reads
  // them directly.
  GdiFlush();
}

static int GdiAddFontFile(const char *path) { return AddFontResourceExA(path, FR_PRIVATE, nullptr) > 0; }
static int GdiRemoveFontFile(const char *path) { return RemoveFontResourceExA(path, FR_PRIVATE, nullptr) != 0; }

// Filled by position: the order must match the members of GlyphDevice.
static const GlyphDevice kGdiDevice = {GdiOpen, GdiClose, GdiSurface, GdiGrow, GdiExtent, GdiDraw, GdiAddFontFile, GdiRemoveFontFile};

const GlyphDevice *BuiltInGlyphDevice() { return &kGdiDevice; }
