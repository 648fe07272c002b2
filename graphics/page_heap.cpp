// Page memory for the native build (no GDI): the same header and palette layout
// and zeroed pixel memory from the heap.
#ifdef DORVAK_NATIVE
#include <stdio.h>
#include <stdlib.h>

#include "core/util/byte_cursor.h"
#include "graphics/page_backend.h"

// Gives pages the same layout as a DIB section using two zeroed heap blocks, one for the header
// with its palette and one for the pixels. PageAllocSurface publishes them in the record only when
// both exist, and PageFreeSurface frees both.
void *PageAllocZeroed(size_t size) { return calloc(1, size); }

int PageAllocSurface(PageRecord *page) {
  uint8_t *info = static_cast<uint8_t *>(calloc(1, 40 + (page->paletted ? 1024 : 0)));
  uint8_t *bits = static_cast<uint8_t *>(calloc(static_cast<size_t>(page->stride), static_cast<size_t>(page->height)));
  // Either block may be the one that failed; free accepts null, so both cases share this path.
  if (!info || !bits) {
    free(info);
    free(bits);
    return -1;
  }
  StoreU32(info, 40);
  StoreU32(info + 4, static_cast<uint32_t>(page->width));
  StoreU32(info + 8, static_cast<uint32_t>(-page->height));
  // Planes and bit count are 16-bit fields; writing the low byte is enough because calloc zeroed
  // the high one.
  info[12] = 1;
  info[14] = page->paletted ? 8 : 24;
  if (page->paletted) StoreU32(info + 32, 256);
  page->bitmapInfo = reinterpret_cast<tagBITMAPINFO *>(info);
  page->palette = page->paletted ? info + 40 : nullptr;
  page->bits = bits;
  return 0;
}

void PageFreeSurface(PageRecord *page) {
  free(page->bitmapInfo);
  free(page->bits);
  page->bitmapInfo = nullptr;
  page->palette = nullptr;
  page->bits = nullptr;
}

void PageReportCreateFailure(int32_t width, int32_t height, int32_t paletted) {
  fprintf(stderr, "page %dx%d (%d-bit) cannot be made; a 1x1 page stands in\n", static_cast<int>(width),
          static_cast<int>(height), paletted ? 8 : 24);
}
void PageFlushDrawing() {}
#endif
