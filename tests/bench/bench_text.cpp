// Text drawing: one line of 40 Japanese characters at size 24 with edge style 4,
// through the GDI rasteriser and from the glyph cache, each as a multiple of the time
// a memcpy of the line's box takes, timed in alternating slices.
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
  auto copy = [&] { memcpy(to.data(), from.data(), from.size()); };
  auto draw = [&] { DrawTextRun(&style, page, line.c_str(), nullptr, nullptr, 0); };
  const char *anchor = "memcpy of the line's box";
  BenchReportRatio("text: 40 characters, size 24, edge 4, rasterised (time)", BenchTimeRounds(copy, draw), anchor);
  OpenGlyphCache(style.face, style.size, style.width);
  BenchReportRatio("text: the same from the glyph cache (time)", BenchTimeRounds(copy, draw), anchor);
  // As in the engine: the user's font options read from the registry at every run.
  InstallFontHostDefaults();
  FontHooks().clientWidth = [] { return int32_t(1024); };
  FontHooks().loadSaveDisabled = [] { return int32_t(1); };
  BenchReportRatio("text: the same, options read from the registry (time)", BenchTimeRounds(copy, draw), anchor);
  SaveGlyphCache();
  ReleaseTextMask();
  ReleaseTextFont();
  ReleasePage(page, 1);
  FontHooks() = FontHost();
}
