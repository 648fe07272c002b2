// The window side of the display modes: the window rectangles of both modes, moving
// the window into the frame of its mode, the design client size, and the full-screen
// menu that comes down when the cursor touches the top of the screen.
#include <windows.h>

#include "core/platform/main_window.h"
#include "graphics/display_modes.h"
#include "graphics/presentation.h"
#include "graphics/window_mode_hook.h"

static WinRect Adjusted(int32_t left, int32_t top, int32_t right, int32_t bottom, LONG style, BOOL menu) {
  RECT r{left, top, right, bottom};
  AdjustWindowRect(&r, DWORD(style), menu);
  return WinRect{r.left, r.top, r.right, r.bottom};
}

static int32_t HasMenu(HWND w) { return GetMenu(w) != nullptr; }

void ComputeWindowRects() {
  DisplayModeState &m = DisplayModes();
  if (!m.hookRegistered) {
    AddWindowHook(WindowModeHook);
    m.hookRegistered = 1;
  }
  HWND w = GetMainWindow();
  if (!w) return;
  const LONG style = GetWindowLongA(w, GWL_STYLE);
  const BOOL menu = HasMenu(w);
  RECT now;
  GetWindowRect(w, &now);
  m.windowedFrame = Adjusted(now.left, now.top, now.left + m.designWidth,
                             now.top + m.designHeight + m.statusBarAllowance + m.menuWrapExtra, style, menu);
  const int32_t bottom = m.frameHeight + m.statusBarAllowance + 8;
  m.fullFrameWithoutMenu = Adjusted(0, -m.menuWrapExtra, m.frameWidth, bottom, style, menu);
  const int32_t top = GetSystemMetrics(SM_CYCAPTION) + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
  m.fullFrameWithMenu = Adjusted(0, top, m.frameWidth, bottom, style, menu);
}

static void MoveTo(HWND w, const WinRect &r) { MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE); }

void ApplyWindowFrame() {
  DisplayModeState &m = DisplayModes();
  HWND w = GetMainWindow();
  if (!w) return;
  if (m.fullScreen) {
    MoveTo(w, m.menuShown ? m.fullFrameWithMenu : m.fullFrameWithoutMenu);
    return;
  }
  ShowAutoMenu(0);
  // A move there and back makes the system send the size messages again, so the size
  // lock and the layout run for the current frame.
  RECT r;
  GetWindowRect(w, &r);
  MoveWindow(w, r.left - 1, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

static int32_t MenuBarHeightFor(HWND w) {
  return GetSystemMetrics(SM_CYCAPTION) + (w && HasMenu(w) ? GetSystemMetrics(SM_CYMENU) : 0);
}

void SetClientSize(int32_t width, int32_t height, int32_t statusBar) {
  DisplayModeState &m = DisplayModes();
  static int32_t allowance = -1;
  if (allowance < 0) allowance = GetSystemMetrics(SM_CYMENU) + 10;
  m.statusBarAllowance = statusBar ? allowance : 0;
  HWND w = GetMainWindow();
  if (w) {
    // The non-client height beyond caption, frame edges and one menu line. Those are
    // measured by AdjustWindowRect for the window's own style, as the frames are made:
    // a window without a thick frame has edges of SM_CYFIXEDFRAME, not SM_CYFRAME, and
    // counting the wider edges would leave a wrapped menu's window short of its client.
    RECT wr, cr, oneLine = {0, 0, 0, 0};
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    AdjustWindowRect(&oneLine, DWORD(GetWindowLongA(w, GWL_STYLE)), HasMenu(w));
    const int32_t cyMenu = GetSystemMetrics(SM_CYMENU);
    const int32_t extra = ((wr.bottom - wr.top) - (cr.bottom - cr.top)) - (oneLine.bottom - oneLine.top);
    m.menuWrapExtra = extra < 0 ? 0 : extra > cyMenu ? cyMenu : extra;
  }
  m.menuBarHeight = MenuBarHeightFor(w);
  m.designWidth = width;
  m.designHeight = height;
  if (m.fullWidthSetting == 0) m.fullWidthSetting = SearchFullScreenWidth(width, height);
  if (m.fullHeightSetting == 0) m.fullHeightSetting = SearchFullScreenHeight(width, height);
  m.frameWidth = m.fullWidthSetting;
  m.frameHeight = m.fullHeightSetting;
  ComputeWindowRects();
  PumpMessages();
  if (w) InvalidateRect(w, nullptr, TRUE);
  PumpMessages();
}

void UpdateMenuHeightFromWorkArea() {
  RECT work;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
  if (work.bottom - work.top > DisplayModes().designHeight) DisplayModes().menuBarHeight = MenuBarHeightFor(GetMainWindow());
}

void ShowAutoMenu(int32_t show) {
  DisplayModeState &m = DisplayModes();
  if (!m.menuAutoHide) return;
  if (show && !m.menuShown) {
    m.menuShown = 1;
    SetMenuOffset(m.menuBarHeight);
  } else if (!show && m.menuShown) {
    m.menuShown = 0;
    SetMenuOffset(0);
  } else {
    return;
  }
  ApplyWindowFrame();
}

void TrackCursorForMenu(int32_t, int32_t y) {
  DisplayModeState &m = DisplayModes();
  if (!m.menuAutoHide) return;
  if (!m.menuShown && y <= 3) ShowAutoMenu(1);
  else if (m.menuShown && y > m.menuBarHeight) ShowAutoMenu(0);
}
