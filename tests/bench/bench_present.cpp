// Presentation benchmark: a whole 800x600 front buffer marked changed and painted scaled
// into a 1280x960 client (the scaled cells through the high-quality scaler, then one
// blit), beside memcpy of the client's bytes.
#include <windows.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "graphics/page.h"
#include "graphics/presentation.h"
#include "graphics/presentation_paint.h"
#include "tests/bench/bench.h"

// Fills a page with a byte pattern, installs it as the front buffer with an empty window record
// and a scale of 1.6 on both axes, and paints it into a memory bitmap. The timed step marks the
// screen, paints and flushes, while its anchor copies as many bytes as the bitmap holds. The front
// buffer is global state, so it is detached before the page is released.
BENCH(present_scaled_frame) {
  enum { PW = 800, PH = 600, CW = 1280, CH = 960 };
  PageRecord *front = CreatePage24Clear(PW, PH, 1);
  if (!front) return;
  for (int32_t y = 0; y < PH; ++y)
    for (int32_t x = 0; x < PW * 3; ++x) front->bits[y * front->stride + x] = uint8_t(x * 7 + y * 3);
  ResetPresentationForTests();
  SetPresentationWindow(PresentationWindow{});
  SetFrontBuffer(front);
  SetScreenScale(CW, CH, double(CW) / PW, double(CH) / PH);

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = CW;
  info.bmiHeader.biHeight = -CH;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  HDC dc = CreateCompatibleDC(nullptr);
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // DIB rows are padded to four bytes; 1280 * 3 = 3840 needs no padding.
  size_t bytes = size_t((CW * 3 + 3) & ~3) * CH;
  std::vector<uint8_t> from(bytes, 1), to(bytes);

  auto anchor = [&] { memcpy(to.data(), from.data(), bytes); };
  auto paint = [&] {
    InvalidateScreenRect(nullptr);
    PaintPresentation(dc);
    // GDI may batch drawing calls, so flushing makes the measured time include their completion.
    GdiFlush();
  };
  BenchReportRatio("present 800x600 scaled into 1280x960 (time / memcpy of the client)",
                   BenchTimeRounds(anchor, paint, 5, 0.2), "memcpy");

  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  SetFrontBuffer(nullptr);
  ReleasePage(front, 1);
}
