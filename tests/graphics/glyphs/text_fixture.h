// Shared set-up of the text tests: the box glyph device, an empty text host, and
// everything the rasteriser and the glyph cache hold released after each test.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include "graphics/font_host.h"
#include "graphics/font_render.h"
#include "graphics/font_style.h"
#include "graphics/glyph_cache.h"
#include "graphics/page.h"
#include "tests/graphics/glyphs/fake_glyph_device.h"

inline void ResetTextLayer() {
  ReleaseTextFont();
  ReleaseTextMask();
  FontHooks() = FontHost();
  FontHooks().loadSaveDisabled = [] { return int32_t(1); };
  SaveGlyphCache();
  FontHooks() = FontHost();
  SetTextRenderMode(1);
  RequestFullLineWidth(-1);
  while (FirstPage()) ReleasePage(FirstPage(), 1);
}

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetTextLayer();
    InstallFakeGlyphDevice();
  }
  void TearDown() override {
    ResetTextLayer();
    SetGlyphDevice(nullptr);
  }
  // Blue, green, red of a 24-bit page's pixel as 0x00BBGGRR.
  static int32_t Pixel(const PageRecord *p, int32_t x, int32_t y) {
    const uint8_t *q = p->bits + y * p->stride + x * 3;
    return q[2] | (q[1] << 8) | (q[0] << 16);
  }
  static TextStyle Style(int32_t x, int32_t y, int32_t edge = -1) {
    TextStyle s = DefaultTextStyle();
    s.cursorX = x;
    s.cursorY = y;
    s.edgeColour = edge;
    return s;
  }
};
