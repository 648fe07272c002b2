// Client-area captures through a screen device context into a 24-bit DIB section.
#include "tests/shell/e2e/screen_capture.h"

#include <string.h>

// Copies a window's client area from the screen into a Shot and compares shots pixel by pixel.
// CaptureClient blits into a temporary DIB section, then packs its rows into the shot, which
// changes only when the blit succeeds. Both counting functions read through At, so their
// rectangles may reach past the picture.
uint32_t Shot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
  const uint8_t *p = &bgr[(size_t(y) * width + x) * 3];
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

bool CaptureClient(HWND window, Shot *shot) {
  RECT client;
  POINT origin = {0, 0};
  if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return false;
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return false;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void *bits = nullptr;
  HBITMAP dib = CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(memory, dib);
    ok = BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY) != 0;
    // GDI may batch drawing calls; the flush completes the blit before the bits are read directly.
    GdiFlush();
    SelectObject(memory, old);
    if (ok) {
      // DIB rows are padded to 4 bytes: 5 pixels take 15 bytes, stored as 16. The row copy drops
      // the padding.
      const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
      shot->width = w;
      shot->height = h;
      shot->bgr.resize(size_t(w) * h * 3);
      for (int y = 0; y < h; ++y)
        memcpy(&shot->bgr[size_t(y) * w * 3], static_cast<uint8_t *>(bits) + y * stride, size_t(w) * 3);
    }
  }
  if (dib) DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

// Positions outside the shot read as 0xFFFFFFFF and so count as different from any 0xRRGGBB
// colour.
int CountOtherThan(const Shot &shot, int x, int y, int w, int h, uint32_t rgb) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += shot.At(i, j) != rgb;
  return n;
}

// A position outside both shots compares equal and is not counted.
int CountDifferences(const Shot &a, const Shot &b, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += a.At(i, j) != b.At(i, j);
  return n;
}
