// What other holders of pages tell the page built-ins: whether sprites or the
// presentation still use a page (such a page is not released), and which page a
// sprite handle stands for. Sprites and the presentation install their answers; until
// then nobody holds a page and no handle is a sprite.
#pragma once
#include <stdint.h>

#include "graphics/page.h"

struct PageUserQueries {
  int32_t (*isPageInUse)(const PageRecord *page);  // 1: a sprite's source or destination, or the front buffer
  PageRecord *(*spriteSourcePage)(int32_t handle);  // a live sprite's source page, or null
};

// Null members answer "nobody" and "no sprite".
void SetPageUserQueries(const PageUserQueries &queries);
int32_t IsPageInUse(const PageRecord *page);
PageRecord *SpriteSourcePage(int32_t handle);
