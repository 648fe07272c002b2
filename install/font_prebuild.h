// Pre-building the game's glyph cache files into the install folder's "savedata", so
// that on systems before Vista the engine's first start need not build them.
#pragma once

void PrebuildFontCache();   // FC_NAME, FC_HEIGHT, FC_WIDTH, FC_PROPORTIONAL
void PrebuildFontCache2();  // the same keys ending in 2
