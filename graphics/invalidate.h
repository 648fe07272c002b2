// Dirty-rectangle reports: every drawing operation on a page reports the rectangle it
// changed; the page's dirty cells are marked and the report follows the sprites that
// show the page onto their destinations. While invalidation is disabled nothing is marked.
#pragma once
#include <stdint.h>

struct PageRecord;

void InvalidatePageRect(PageRecord *page, int32_t x, int32_t y, int32_t w, int32_t h);

// The invalidate-disable counter: nonzero (below 0 too) disables marking,
// recomposition and frames.
int32_t GetInvalidateDisable();
void DisableInvalidate();  // counter + 1
void EnableInvalidate();   // counter - 1, without a floor
void ClearInvalidateDisable();
