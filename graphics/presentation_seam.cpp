// The presentation seam with its neutral answers.
#include "graphics/presentation_seam.h"

static PresentationSeam g_seam;

void SetPresentationSeam(const PresentationSeam &seam) { g_seam = seam; }

PageRecord *GetFrontBuffer() { return g_seam.getFrontBuffer ? g_seam.getFrontBuffer() : nullptr; }

void InvalidateScreenRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g_seam.invalidateScreenRect) g_seam.invalidateScreenRect(x, y, w, h);
}
