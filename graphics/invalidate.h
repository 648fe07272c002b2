// Dirty-rectangle reports: every drawing operation on a page reports the rectangle it
// changed, so that the sprites showing the page are recomposed there.
#pragma once
#include <stdint.h>

struct PageRecord;

void InvalidatePageRect(PageRecord *page, int32_t x, int32_t y, int32_t w, int32_t h);
