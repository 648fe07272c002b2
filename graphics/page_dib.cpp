// Page memory as a GDI DIB section: a top-down BITMAPINFO (with the 256 palette
// entries behind the header on 8-bit pages) and the section's own pixel memory.
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "core/platform/memalloc.h"
#include "core/platform/msgbox.h"
#include "graphics/page_backend.h"

// Builds and frees the memory of a page through GDI. PageAllocSurface fills a zeroed header from
// the record, has GDI make the pixel memory to match, and stores the pointers in the record only
// once everything has succeeded. PageFreeSurface undoes this and nulls the pointers.
void *PageAllocZeroed(size_t size) {
  void *p = MemAlloc(size);
  if (p) memset(p, 0, size);
  return p;
}

int PageAllocSurface(PageRecord *page) {
  size_t infoSize = sizeof(BITMAPINFOHEADER) + (page->paletted ? 256 * sizeof(RGBQUAD) : 0);
  BITMAPINFO *info = static_cast<BITMAPINFO *>(PageAllocZeroed(infoSize));
  if (!info) return -1;
  BITMAPINFOHEADER &h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = page->width;
  // A negative height makes the DIB top-down, which is what lets row y start at bits + y * stride.
  h.biHeight = -page->height;
  h.biPlanes = 1;
  h.biBitCount = page->paletted ? 8 : 24;
  h.biCompression = BI_RGB;
  if (page->paletted) h.biClrUsed = 256;

  GdiFlush();
  HDC dc = CreateCompatibleDC(nullptr);
  GdiFlush();
  void *bits = nullptr;
  HBITMAP bitmap = dc ? CreateDIBSection(dc, info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  GdiFlush();
  if (dc) DeleteDC(dc);
  GdiFlush();
  // Whichever half was made is released again here, and the record has not been written yet.
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    free(info);
    return -1;
  }
  page->bitmapInfo = info;
  // The palette points into the info block, so it is released with that block and must not be
  // freed separately.
  page->palette = page->paletted ? reinterpret_cast<uint8_t *>(info->bmiColors) : nullptr;
  page->bits = static_cast<uint8_t *>(bits);
  page->bitmap = bitmap;
  return 0;
}

void PageFreeSurface(PageRecord *page) {
  GdiFlush();
  // Deleting the section also releases its pixels, so bits is only nulled.
  if (page->bitmap) DeleteObject(page->bitmap);
  free(page->bitmapInfo);
  page->bitmap = nullptr;
  page->bitmapInfo = nullptr;
  page->palette = nullptr;
  page->bits = nullptr;
}

void PageReportCreateFailure(int32_t width, int32_t height, int32_t paletted) {
  WarningBox("ページ(%d×%d %dビット)を作成できませんでした。1×1のページで代用します",
             static_cast<int>(width), static_cast<int>(height), paletted ? 8 : 24);
}

void PageFlushDrawing() { GdiFlush(); }
