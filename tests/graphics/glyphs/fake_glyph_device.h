// A glyph device of solid boxes with known metrics, for exact tests without a font
// engine: a one-byte character is as wide as the font width, a two-byte one twice as
// wide, and both fill the whole font height. "|" has extent 0, " " draws nothing, "~"
// claims an extent of 2^30 and draws nothing.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "graphics/glyph_device.h"

struct FakeGlyphLog {
  int opens = 0;
  int draws = 0;
  std::vector<GlyphFontSpec> specs;  // face pointers are not kept
  std::vector<std::string> faces;
  std::vector<std::string> added, removed;
  int refuseAdd = 0;
};

const GlyphDevice *FakeGlyphDevice();
FakeGlyphLog &FakeGlyphs();  // cleared by InstallFakeGlyphDevice
void InstallFakeGlyphDevice();
