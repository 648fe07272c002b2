// The current glyph device: the built-in one unless a test has installed another.
#include "graphics/glyph_device.h"

static const GlyphDevice *g_override;

const GlyphDevice *GetGlyphDevice() { return g_override ? g_override : BuiltInGlyphDevice(); }

void SetGlyphDevice(const GlyphDevice *device) { g_override = device; }

#ifdef DORVAK_NATIVE
const GlyphDevice *BuiltInGlyphDevice() { return nullptr; }
#endif
