// What the sprites need of the front-buffer presentation: the front buffer page and
// the report of a changed part of it. Until the presentation installs itself here
// there is no front buffer and nothing is reported; tests install a plain page.
#pragma once
#include <stdint.h>

struct PageRecord;

struct PresentationSeam {
  PageRecord *(*getFrontBuffer)();
  void (*invalidateScreenRect)(int32_t x, int32_t y, int32_t w, int32_t h);
};

void SetPresentationSeam(const PresentationSeam &seam);  // null entries answer neutrally
PageRecord *GetFrontBuffer();
void InvalidateScreenRect(int32_t x, int32_t y, int32_t w, int32_t h);
