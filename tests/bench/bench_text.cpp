// Text drawing: one line of 40 Japanese characters at size 24 with edge style 4,
// through the GDI rasteriser and from the glyph cache, each as a multiple of the time
// a memcpy of the line's box takes in the same run.
#include <string.h>

#include <string>
#include <vector>

#include "graphics/font_builtins.h"
#include "graphics/font_host.h"
#include "graphics/font_render.h"
#include "graphics/font_style.h"
#include "graphics/glyph_cache.h"
#include "graphics/page.h"
#include "tests/bench/bench.h"

namespace {

// Seconds per call of fn, over about a quarter of a second.
template <class Fn>
double SecondsPerCall(Fn fn) {
  fn();
  int calls = 0;
  double start = BenchNowSeconds(), now = start;
  while (now - start < 0.25) {
    for (int i = 0; i < 4; ++i) fn();
    calls += 4;
    now = BenchNowSeconds();
  }
  return (now - start) / calls;
}

}  // namespace

BENCH(text_line_40_chars) {
  const std::string line =
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗い。";
  FontHooks().clientWidth = [] { return int32_t(1024); };
  FontHooks().loadSaveDisabled = [] { return int32_t(1); };
  PageRecord *page = CreatePage24Clear(1024, 64, 0);
  TextStyle style = DefaultTextStyle();
  style.size = 24;
  style.width = 12;
  style.edgeColour = 0x04000000;
  style.cursorX = 8;
  style.cursorY = 8;
  Rect box = {0, 0, 0, 0};
  DrawTextRun(&style, page, line.c_str(), &box, nullptr, 0);
  std::vector<uint8_t> from(static_cast<size_t>(box.w) * 3 * box.h), to(from.size());
  const double copy = SecondsPerCall([&] { memcpy(to.data(), from.data(), from.size()); });
  const double drawn = SecondsPerCall([&] { DrawTextRun(&style, page, line.c_str(), nullptr, nullptr, 0); });
  OpenGlyphCache(style.face, style.size, style.width);
  const double cached = SecondsPerCall([&] { DrawTextRun(&style, page, line.c_str(), nullptr, nullptr, 0); });
  // As in the engine: the user's font options read from the registry at every run.
  InstallFontHostDefaults();
  FontHooks().clientWidth = [] { return int32_t(1024); };
  FontHooks().loadSaveDisabled = [] { return int32_t(1); };
  const double registry = SecondsPerCall([&] { DrawTextRun(&style, page, line.c_str(), nullptr, nullptr, 0); });
  SaveGlyphCache();
  BenchReport("text: memcpy of the line's box", copy * 1e6, "us");
  BenchReport("text: 40 characters, size 24, edge 4, rasterised (x memcpy)", drawn / copy, "x");
  BenchReport("text: 40 characters, size 24, edge 4, from the glyph cache (x memcpy)", cached / copy, "x");
  BenchReport("text: the same, options read from the registry (x memcpy)", registry / copy, "x");
  BenchReport("text: rasterised / cached", drawn / cached, "x");
  ReleaseTextMask();
  ReleaseTextFont();
  ReleasePage(page, 1);
  FontHooks() = FontHost();
}
