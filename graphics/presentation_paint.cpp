// The paint: StretchDIBits of the scaled page 1:1 or of the front buffer stretched by
// the system to the picture size, black borders on every side; and the paint hook.
#include "graphics/presentation_paint.h"

#include "core/platform/main_window.h"
#include "core/platform/system_info.h"
#include "graphics/movie_window_hooks.h"
#include "graphics/presentation.h"

static int32_t Sat32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

static void Fill(HDC dc, int64_t left, int64_t top, int64_t right, int64_t bottom, int stockBrush) {
  RECT r{Sat32(left), Sat32(top), Sat32(right), Sat32(bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return;
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(stockBrush)));
}

static void Blit(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, const PageRecord *page) {
  if (w <= 0 || h <= 0 || !page->bits) return;
  StretchDIBits(dc, x, y, w, h, 0, 0, page->width, page->height, page->bits, page->bitmapInfo, DIB_RGB_COLORS,
                SRCCOPY);
}

void PaintPresentation(HDC dc) {
  PresentationState &s = Presentation();
  if (!s.frontBuffer) {
    Fill(dc, 0, 0, 9999, 9999, WHITE_BRUSH);
    return;
  }
  const int32_t x0 = PictureOriginX(), y0 = PictureOriginY();
  if (s.scaledPage) {
    RescaleMarkedCells();
    Blit(dc, x0, y0, s.scaledPage->width, s.scaledPage->height, s.scaledPage);
  } else {
    Blit(dc, x0, y0, s.destWidth, s.destHeight, s.frontBuffer);
  }
  const int64_t x1 = int64_t(x0) + s.destWidth, y1 = int64_t(y0) + s.destHeight;
  Fill(dc, 0, 0, x0, 9999, BLACK_BRUSH);
  Fill(dc, x1, 0, 9999, 9999, BLACK_BRUSH);
  Fill(dc, x0, 0, x1, y0, BLACK_BRUSH);
  Fill(dc, x0, y1, x1, 9999, BLACK_BRUSH);
}

// Before Windows Vista a window without the focus is not repainted after its frame or
// background was drawn over; a timer repaints it while that is pending.
static void FocusRepaint(HWND window, UINT message, WPARAM wParam) {
  PresentationState &s = Presentation();
  if (IsVistaOrLater()) {
    if (message == WM_SETFOCUS) InvalidateWholeClient(0);
    return;
  }
  switch (message) {
    case WM_SETFOCUS:
      KillTimer(window, FOCUS_REPAINT_TIMER);
      InvalidateWholeClient(0);
      break;
    case WM_KILLFOCUS:
      SetTimer(GetMainWindow(), FOCUS_REPAINT_TIMER, 500, nullptr);
      s.repaintPending = 0;
      break;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      s.repaintPending = 1;
      break;
    case WM_TIMER:
      if (wParam == FOCUS_REPAINT_TIMER && s.repaintPending) {
        InvalidateWholeClient(0);
        s.repaintPending = 0;
      }
      break;
  }
}

int PaintHook(HWND window, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_PAINT) {
    ValidateMovieRect();
    GdiFlush();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) PaintPresentation(dc);
    EndPaint(window, &ps);
    GdiFlush();
    return 0;
  }
  FocusRepaint(window, message, wParam);
  return 0;
}
