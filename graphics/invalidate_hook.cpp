// Placeholder for the dirty-cell marking: until sprites exist nothing shows a page,
// so a changed rectangle needs no further work.
#include "graphics/invalidate.h"

void InvalidatePageRect(PageRecord *page, int32_t x, int32_t y, int32_t w, int32_t h) {}
