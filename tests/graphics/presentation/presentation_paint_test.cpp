// The paint: into a memory device context (borders, origin, the scaled page and the
// system's stretch, white without a front buffer) and into a real window under Xvfb,
// read back from the screen at the client's origin.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/platform/main_window.h"
#include "graphics/presentation.h"
#include "graphics/presentation_hooks.h"
#include "graphics/presentation_paint.h"

namespace {

// A 24-bit top-down DIB section selected into a memory DC, read back as 0xRRGGBB.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t *bits = nullptr;
  int w, h, stride;
  // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 + 3)
  // & ~3 = 16.
  Canvas(int width, int height) : w(width), h(height), stride((width * 3 + 3) & ~3) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so At can find row y at y * stride.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    dc = CreateCompatibleDC(nullptr);
    void *p = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint8_t *>(p);
    old = SelectObject(dc, bitmap);
    // Unpainted pixels read as 0x555555, neither the black of the borders nor the white of an
    // empty presentation, so a check cannot pass on memory that the paint never touched.
    memset(bits, 0x55, size_t(stride) * h);
  }
  ~Canvas() {
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  uint32_t At(int x, int y) const {
    const uint8_t *p = bits + y * stride + 3 * x;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};

// The caller owns the page and gives it back with ReleasePage(page, 1), as TearDown does for
// front.
PageRecord *SolidPage(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
  PageRecord *p = CreatePage24Clear(w, h, 1);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *q = p->bits + y * p->stride + 3 * x;
      q[0] = b, q[1] = g, q[2] = r;
    }
  return p;
}

class Paint : public ::testing::Test {
 protected:
  PageRecord *front = nullptr;
  void SetUp() override {
    ResetPresentationForTests();
    SetPresentationWindow(PresentationWindow{});
  }
  void TearDown() override {
    // Detach the page before freeing it, so that the presentation does not keep a pointer to
    // released memory.
    SetFrontBuffer(nullptr);
    if (front) ReleasePage(front, 1);
  }
};

TEST_F(Paint, NoFrontBufferPaintsWhite) {
  Canvas c(64, 48);
  PaintPresentation(c.dc);
  // GDI may batch drawing calls; the flush completes them before At reads the bitmap's memory
  // directly.
  GdiFlush();
  EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(c.At(63, 47), 0xFFFFFFu);
}

TEST_F(Paint, ScaledPictureSitsAtItsOriginWithBlackBordersAllAround) {
  front = SolidPage(100, 50, 200, 30, 40);
  SetFrontBuffer(front);
  // The origin is (50 + 10, 60 + 5 - 4) = (60, 61), so the 200 x 100 picture covers x 60 to 259
  // and y 61 to 160. The border samples below lie one pixel outside those ranges.
  SetScreenScale(200, 100, 2.0, 2.0);
  SetScreenOffset(50, 60);
  SetScreenShift(10, 5);
  SetMenuOffset(4);  // origin (60, 61)
  Canvas c(400, 300);
  PaintPresentation(c.dc);
  GdiFlush();
  EXPECT_EQ(c.At(62, 63), 0xC81E28u);  // the scaler leaves the outermost samples out
  EXPECT_EQ(c.At(250, 150), 0xC81E28u);
  EXPECT_EQ(c.At(59, 100), 0u);   // left border
  EXPECT_EQ(c.At(100, 60), 0u);   // top border
  EXPECT_EQ(c.At(260, 100), 0u);  // right border
  EXPECT_EQ(c.At(100, 161), 0u);  // bottom border
  EXPECT_EQ(c.At(399, 299), 0u);
  for (auto &row : Presentation().cellMarks)
    for (uint8_t m : row) EXPECT_EQ(m, 0);
}

TEST_F(Paint, UnscaledPictureOfAnotherSizeIsStretchedBySystem) {
  front = SolidPage(100, 50, 10, 220, 30);
  SetFrontBuffer(front);
  SetScreenScale(300, 150, 1.0, 1.0);  // no scaled page: the system stretches
  EXPECT_EQ(Presentation().scaledPage, nullptr);
  // The stretched picture covers x 20 to 319 and y 10 to 159; the samples test both corners and
  // the first pixels beyond them.
  SetScreenOffset(20, 10);
  Canvas c(400, 200);
  PaintPresentation(c.dc);
  GdiFlush();
  EXPECT_EQ(c.At(20, 10), 0x0ADC1Eu);
  EXPECT_EQ(c.At(319, 159), 0x0ADC1Eu);
  EXPECT_EQ(c.At(320, 159), 0u);
  EXPECT_EQ(c.At(319, 160), 0u);
  EXPECT_EQ(c.At(19, 10), 0u);
}

TEST_F(Paint, NegativeSizesFromViewLayoutShowABlackPicture) {
  // The source is white so that even one copied pixel would show against the expected black.
  front = SolidPage(80, 60, 255, 255, 255);
  SetFrontBuffer(front);
  SetScreenLayout(0, 0, 40, 30, -1.0, -1.0);
  Canvas c(100, 80);
  PaintPresentation(c.dc);
  GdiFlush();
  EXPECT_EQ(c.At(5, 5), 0u);  // the scaled page stays black: nothing is copied into it
  EXPECT_EQ(c.At(90, 70), 0u);
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return MainWndProc(w, m, wp, lp); }

TEST_F(Paint, RealWindowShowsTheScaledPictureUnderXvfb) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "DorvakPresentTest";
  RegisterClassA(&wc);
  // A borderless popup makes the client area the full 400 x 300, and topmost keeps ordinary
  // windows from covering the pixels read back from the screen.
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "DorvakPresentTest", "present", WS_POPUP, 120, 90, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  SetMainWindow(window);
  InstallPresentationHooks();
  front = SolidPage(100, 75, 250, 120, 0);
  SetFrontBuffer(front);
  SetScreenScale(300, 225, 3.0, 3.0);
  SetScreenOffset(50, 37);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  // Twenty rounds of 20 ms give the window about 400 ms to appear and handle its paint messages
  // before the screen is copied.
  for (int i = 0; i < 20; ++i) {
    PumpMessages();
    Sleep(20);
  }
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  Canvas c(400, 300);
  HDC screen = GetDC(nullptr);
  BitBlt(c.dc, 0, 0, 400, 300, screen, origin.x, origin.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  // The 300 x 225 picture at (50, 37) covers x 50 to 349 and y 37 to 261, so the first two samples
  // fall inside it and the last two in the borders.
  EXPECT_EQ(c.At(60, 50), 0xFA7800u);
  EXPECT_EQ(c.At(300, 200), 0xFA7800u);
  EXPECT_EQ(c.At(10, 10), 0u);
  EXPECT_EQ(c.At(380, 280), 0u);
  SetFrontBuffer(nullptr);
  ReleasePage(front, 1);
  // Cleared so that TearDown does not release the page a second time.
  front = nullptr;
  RemoveWindowHook(PaintHook);
  SetMainWindow(nullptr);
  DestroyWindow(window);
  SetPresentationWindow(PresentationWindow{});
}

}  // namespace
