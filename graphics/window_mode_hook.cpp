// The window-mode hook: what the frame of the main window does in each mode, the
// debounced toggles between the modes, and the picture layout on every size message.
#include "graphics/window_mode_hook.h"

#include <mmsystem.h>

#include "core/platform/main_window.h"
#include "core/platform/syshelpers.h"
#include "graphics/display_modes.h"
#include "graphics/movie_window_hooks.h"
#include "graphics/picture_layout.h"
#include "graphics/presentation.h"

// Handles the main window's messages through one entry, WindowModeHook, which passes them to the
// full-screen or the windowed handler by the fullScreen flag in DisplayModes(). Key, focus,
// minimise and maximise messages end in ToggleScreenMode, which drops a request made within a
// second of the last accepted one. WM_SIZE goes through LayoutForSize to LayoutScreen, which works
// out a picture layout and pushes it into the presentation. The last toggle time and the last
// layout are static state kept between messages without locking.
static uint32_t g_lastToggle;

// Size and offset of the last layout, compared with a new one to recognise a repeated size
// message. ApplyLayout stores the offsets for full-screen and minimised layouts too, while width
// and height change only in the windowed branch.
struct LastWindowed {
  int32_t width, height, offsetX, offsetY;
};
static LastWindowed g_lastWindowed = {1000, 1000, 0, 0};

void ResetToggleTimeForTests() { g_lastToggle = 0; }
void ResetLastWindowedLayout() { g_lastWindowed = LastWindowed{1000, 1000, 0, 0}; }

// Milliseconds since the last accepted toggle, as an absolute difference in 64 bits. When
// timeGetTime wraps to 0 the result is huge, so the next toggle is let through: last 4294967000
// and now 200 give 4294966800.
static uint32_t SinceLastToggle(uint32_t now) {
  const int64_t d = int64_t(now) - int64_t(g_lastToggle);
  return uint32_t(d < 0 ? -d : d);
}

void ToggleScreenMode(int32_t full) {
  const uint32_t now = timeGetTime();
  if (SinceLastToggle(now) < 1000) return;
  // Stamped before the switch runs, because changing the mode can raise further size, focus and
  // position messages; toggle requests from those then fall inside the second and are dropped.
  g_lastToggle = now;
  DisplayModeState &m = DisplayModes();
  // The override is picked by the mode being left and replaces the built-in switch entirely; it is
  // not told which mode was requested.
  ToggleOverride override = m.fullScreen ? m.toggleOverride : m.toggleOverrideWindowed;
  if (override) {
    override();
    return;
  }
  if (m.reentrancy == 0) ChangeScreenMode(full);
}

static void ApplyLayout(const PictureLayout &l) {
  SetScreenScale(l.width, l.height, l.scaleX, l.scaleY);
  SetScreenOffset(l.offsetX, l.offsetY);
  g_lastWindowed.offsetX = l.offsetX;
  g_lastWindowed.offsetY = l.offsetY;
}

// The presentation already shows this layout (a repeated size message).
static int32_t IsShown(const PictureLayout &l) {
  const PresentationState &p = Presentation();
  return p.destWidth == l.width && p.destHeight == l.height && p.scaleX == l.scaleX && p.scaleY == l.scaleY &&
         p.offsetX == l.offsetX && p.offsetY == l.offsetY;
}

void LayoutScreen(int32_t clientW, int32_t clientH, int32_t designW, int32_t designH, double sx, double sy) {
  DisplayModeState &m = DisplayModes();
  HWND w = GetMainWindow();
  // A minimised window has no usable client size, so the picture is laid out unscaled and centred
  // in the frame: an 800 x 600 design in a 1024 x 768 frame gets offsets 112 and 84.
  if (w && IsIconic(w)) {
    const PictureLayout l{m.designWidth, m.designHeight, 1.0, 1.0, (m.frameWidth - m.designWidth) / 2,
                          (m.frameHeight - m.designHeight) / 2};
    ApplyLayout(l);
    return;
  }
  PictureLayout l;
  // Full screen ignores the passed client size and scales. A nonzero result leaves the current
  // picture alone.
  if (m.fullScreen) {
    const int32_t sw = ChooseFullScreenWidth(m.designWidth, m.designHeight);
    const int32_t sh = ChooseFullScreenHeight(m.designWidth, m.designHeight);
    if (FullScreenLayoutFor(m.scaleType, m.frameWidth, m.frameHeight, sw, sh, m.designWidth, m.designHeight, &l) == 0)
      ApplyLayout(l);
    return;
  }
  if (WindowLayoutFor(clientW, clientH, designW, designH, sx, sy, &l) != 0) return;
  // A repeat is passed over only while the presentation still shows it: a full-screen
  // layout or a new front buffer in between changed the picture.
  if (l.width == g_lastWindowed.width && l.height == g_lastWindowed.height && l.offsetX == g_lastWindowed.offsetX &&
      l.offsetY == g_lastWindowed.offsetY && IsShown(l))
    return;
  g_lastWindowed.width = l.width;
  g_lastWindowed.height = l.height;
  ApplyLayout(l);
}

static void LayoutForSize(LPARAM lParam) {
  const DisplayModeState &m = DisplayModes();
  const int32_t w = LOWORD(lParam), h = int32_t(HIWORD(lParam)) - m.statusBarAllowance;
  double s = 1.0;
  FitScaleFor(w, h, m.designWidth, m.designHeight, &s);
  LayoutScreen(w, h, m.designWidth, m.designHeight, s, s);
}

static int32_t FrameComputed() { return DisplayModes().windowedFrame.top != -9999; }
static int32_t Width(const WinRect &r) { return r.right - r.left; }
static int32_t Height(const WinRect &r) { return r.bottom - r.top; }

static int FullScreenMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DisplayModeState &m = DisplayModes();
  switch (message) {
    case WM_WINDOWPOSCHANGED:
      if (IsIconic(window)) {
        ToggleScreenMode(0);
      } else if (IsZoomed(window)) {
        SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        ToggleScreenMode(0);
      }
      PlaceMovieWindow();
      return 0;
    case WM_SIZE:
      LayoutForSize(lParam);
      return 1;
    case WM_KILLFOCUS:
      // Focus moving to a child of the main window leaves that window in the foreground and must
      // not end full screen.
      if (!m.keepFullScreen && SinceLastToggle(timeGetTime()) >= 1000 && GetForegroundWindow() != GetMainWindow())
        ToggleScreenMode(0);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      WINDOWPOS *p = reinterpret_cast<WINDOWPOS *>(lParam);
      const WinRect &r = m.menuShown ? m.fullFrameWithMenu : m.fullFrameWithoutMenu;
      p->x = r.left;
      p->y = r.top;
      p->cx = Width(r);
      p->cy = Height(r);
      // With either flag set the system would ignore the position or size just written, and the
      // window could leave the full-screen frame.
      p->flags &= ~UINT(SWP_NOMOVE | SWP_NOSIZE);
      PlaceMovieWindow();
      return 1;
    }
    case WM_DISPLAYCHANGE:
      // Our own change is under way: the sequence that made it sets the state itself.
      if (m.reentrancy) return 0;
      // The display was changed from elsewhere, so ChangeScreenMode is not called: the window
      // rectangle is saved and the state alone is set to windowed.
      if (HWND w = GetMainWindow()) {
        RECT r;
        if (GetWindowRect(w, &r)) m.savedWindowRect = WinRect{r.left, r.top, r.right, r.bottom};
      }
      DisableIme();
      m.fullScreen = 0;
      SetMenuAutoHide(0);
      RestoreTopWindowPlacements();
      return 0;
    case WM_KEYDOWN:
      if (int32_t(wParam) == m.hotKey) ToggleScreenMode(0);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN) ToggleScreenMode(0);
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_KEYMENU) ShowAutoMenu(1);
      return 0;
    case WM_MENUSELECT:
      if (HIWORD(wParam) == 0xFFFF && lParam == 0) ShowAutoMenu(0);
      return 0;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMQUERYSUSPEND) {
        ToggleScreenMode(0);
        SetHookResult(1);
        return 1;
      }
      return 0;
  }
  return 0;
}

static int WindowedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DisplayModeState &m = DisplayModes();
  switch (message) {
    case WM_WINDOWPOSCHANGED:
      if (IsZoomed(window)) {
        SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        ToggleScreenMode(1);
      }
      PlaceMovieWindow();
      return 0;
    case WM_SIZE:
      LayoutForSize(lParam);
      return 1;
    case WM_GETMINMAXINFO: {
      MINMAXINFO *info = reinterpret_cast<MINMAXINFO *>(lParam);
      // Width to height in hundredths: 800 x 600 gives 133 and counts as narrow, so the least
      // height is 440; 1280 x 720 gives 177 and 340. The product is taken in 64 bits so it cannot
      // overflow.
      const int32_t narrow = m.designHeight > 0 && int64_t(m.designWidth) * 100 / m.designHeight <= 135;
      info->ptMinTrackSize.x = 560;
      info->ptMinTrackSize.y = narrow ? 440 : 340;
      return 1;
    }
    case WM_WINDOWPOSCHANGING: {
      // Until the windowed frame is known there is no size to lock to.
      if (!FrameComputed()) return 0;
      WINDOWPOS *p = reinterpret_cast<WINDOWPOS *>(lParam);
      const int32_t fw = Width(m.windowedFrame), fh = Height(m.windowedFrame);
      if (!m.resizable) {
        p->cx = fw;
        p->cy = fh;
        p->flags &= ~UINT(SWP_NOSIZE);
        return 1;
      }
      if (fw > 0 && fh > 0) {
        const double rx = double(p->cx) / fw, ry = double(p->cy) / fh;
        // Within 7 percent of the computed frame on both axes the size snaps to it: against a
        // frame 800 wide, 850 gives 1.0625 and can snap, 860 gives 1.075 and stays as dragged.
        if (rx >= 0.93 && rx <= 1.07 && ry >= 0.93 && ry <= 1.07) {
          p->cx = fw;
          p->cy = fh;
          PlaceMovieWindow();
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (int32_t(wParam) == m.hotKey) ToggleScreenMode(1);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN) ToggleScreenMode(1);
      return 0;
  }
  return 0;
}

int WindowModeHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DisplayModes().fullScreen ? FullScreenMessage(window, message, wParam, lParam)
                                   : WindowedMessage(window, message, wParam, lParam);
}
