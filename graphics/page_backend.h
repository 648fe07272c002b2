// The memory side of a page, apart from the list logic: the Windows build makes a
// GDI DIB section, the native build plain heap memory with the same layout.
#pragma once
#include <stddef.h>

#include "graphics/page.h"

void *PageAllocZeroed(size_t size);  // null when memory is short (the allocation box has been shown)
// Allocates bitmapInfo (with its palette on 8-bit pages) and the pixels from the
// record's width, height, stride and paletted fields; 0, or -1 with nothing left allocated.
int PageAllocSurface(PageRecord *page);
void PageFreeSurface(PageRecord *page);
void PageReportCreateFailure(int32_t width, int32_t height, int32_t paletted);
void PageFlushDrawing();  // GDI's queued drawing is done before pixels are read (GdiFlush)
