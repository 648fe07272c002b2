// The front buffer and its change reports: a stand-in's when one is installed, else
// the presentation's.
#include "graphics/presentation_seam.h"

#include "graphics/presentation.h"

static PresentationSeam g_seam;

void SetPresentationSeam(const PresentationSeam &seam) { g_seam = seam; }

PageRecord *GetFrontBuffer() { return g_seam.getFrontBuffer ? g_seam.getFrontBuffer() : PresentedFrontBuffer(); }

void InvalidateScreenRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (g_seam.invalidateScreenRect) g_seam.invalidateScreenRect(x, y, w, h);
  else if (!g_seam.getFrontBuffer) PresentationInvalidate(x, y, w, h);
}
