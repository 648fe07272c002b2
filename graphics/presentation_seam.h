// What the sprites and the drawing built-ins need of the front-buffer presentation:
// the front buffer page and the report of a changed part of it. They are answered by
// the presentation (presentation.h) unless a stand-in is installed here, as the sprite
// tests and benchmarks do with a plain page and a recorder.
#pragma once
#include <stdint.h>

struct PageRecord;

struct PresentationSeam {
  PageRecord *(*getFrontBuffer)();
  void (*invalidateScreenRect)(int32_t x, int32_t y, int32_t w, int32_t h);
};

// Null entries leave the presentation's own answer in place; a stand-in's null report
// drops the report when its front buffer is set.
void SetPresentationSeam(const PresentationSeam &seam);
PageRecord *GetFrontBuffer();
void InvalidateScreenRect(int32_t x, int32_t y, int32_t w, int32_t h);
