// Entering and leaving full screen: the chain of display modes tried in order, the
// window moved into its full-screen frame or back, and the nesting guard (messages are
// pumped during a change, so the window's hooks may ask for another).
#include <windows.h>

#include "core/platform/main_window.h"
#include "core/platform/syshelpers.h"
#include "graphics/display_layer.h"
#include "graphics/display_modes.h"

// Moves the main window between its windowed frame and full screen. ChangeScreenMode is the
// guarded entry: it computes the window rectangles, pumps messages and calls
// ChangeScreenModeUnlocked, which runs EnterFullScreen or LeaveFullScreen or, with reapplyOnly
// set, just applies the window frame again. They share the DisplayModes() state, where fullScreen
// holds the mode reached and reapplyOnly is cleared by the call that acts on it.
static void MoveTo(HWND w, const WinRect &r) {
  if (w) MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Without a window, or when GetWindowRect fails, the previously saved rectangle stays as it was.
static void SaveWindowRect() {
  RECT r;
  if (HWND w = GetMainWindow(); w && GetWindowRect(w, &r))
    DisplayModes().savedWindowRect = WinRect{r.left, r.top, r.right, r.bottom};
}

// Tested first; applied only when the test passes.
static int32_t TryMode(int32_t width, int32_t height, int32_t bits, int32_t frequency, uint32_t fields,
                       uint32_t applyFlags) {
  DisplaySettings s{width, height, bits, frequency, fields};
  if (ApplyDisplayMode(&s, DISPLAY_CHANGE_TEST) != DISPLAY_CHANGE_SUCCESSFUL) return 0;
  return ApplyDisplayMode(&s, applyFlags) == DISPLAY_CHANGE_SUCCESSFUL;
}

int32_t EnterFullScreen() {
  DisplayModeState &m = DisplayModes();
  HWND w = GetMainWindow();
  // Taken before any mode is tried, so the failure path below can put the window back where it
  // was.
  SaveWindowRect();
  SaveTopWindowPlacements();
  DisableIme();
  const int32_t nt = IsWindowsNt();
  const uint32_t size = DISPLAY_FIELD_WIDTH | DISPLAY_FIELD_HEIGHT, sizeBits = size | DISPLAY_FIELD_BITS;
  int32_t ok = 0;
  if (m.frequency && nt)
    ok = TryMode(m.frameWidth, m.frameHeight, m.bitsPerPixel, m.frequency, sizeBits | DISPLAY_FIELD_FREQUENCY,
                 DISPLAY_CHANGE_FULLSCREEN);
  else if (m.bitsPerPixel == 16 || m.bitsPerPixel == 24 || m.bitsPerPixel == 32)
    ok = TryMode(m.fullWidthSetting, m.fullHeightSetting, m.bitsPerPixel, 0, sizeBits,
                 nt ? DISPLAY_CHANGE_FULLSCREEN : 0);
  // Every fallback runs only while ok is 0, so the first mode that applies ends the chain: depths
  // 24, 32, 16, then the size with the depth left out of the fields.
  static const int32_t kDepths[] = {24, 32, 16};
  for (int32_t bits : kDepths)
    if (!ok) ok = TryMode(m.frameWidth, m.frameHeight, bits, 0, sizeBits, 0);
  if (!ok) ok = TryMode(m.frameWidth, m.frameHeight, 0, 0, size, nt ? DISPLAY_CHANGE_FULLSCREEN : 0);
  // The caller ignores the result and goes on to ApplyWindowFrame, so fullScreen set to 0 is what
  // records the failure.
  if (!ok) {
    MoveTo(w, m.windowedFrame);
    m.fullScreen = 0;
    SetMenuAutoHide(0);
    MoveTo(w, m.savedWindowRect);
    if (w) UpdateWindow(w);
    return 0;
  }
  ShowAutoMenu(0);
  m.fullScreen = 1;
  SetMenuAutoHide(1);
  return 1;
}

int32_t LeaveFullScreen(int32_t resetDisplay) {
  DisplayModeState &m = DisplayModes();
  SaveWindowRect();
  // A failed reset does not stop the leave: the window is put at its saved rectangle and the steps
  // below still run.
  if (resetDisplay && ResetDisplayMode() != DISPLAY_CHANGE_SUCCESSFUL) {
    m.fullScreen = 0;
    SetMenuAutoHide(0);
    MoveTo(GetMainWindow(), m.savedWindowRect);
    if (HWND w = GetMainWindow()) UpdateWindow(w);
  }
  DisableIme();
  m.fullScreen = 0;
  SetMenuAutoHide(0);
  RestoreTopWindowPlacements();
  ApplyWindowFrame();
  m.reapplyOnly = 0;
  return 1;
}

void ChangeScreenModeUnlocked(int32_t full) {
  DisplayModeState &m = DisplayModes();
  if (full) {
    // Already in full screen means nothing to do, unless a reapply was asked for, which then skips
    // EnterFullScreen and keeps the display mode.
    if (!m.reapplyOnly && m.fullScreen) return;
    if (m.fullScreenCallback && GetMainWindow())
      SetWindowPos(GetMainWindow(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (!m.reapplyOnly) EnterFullScreen();
    ApplyWindowFrame();
    m.reapplyOnly = 0;
    return;
  }
  if (!m.reapplyOnly && !m.fullScreen) return;
  if (m.fullScreenCallback) m.fullScreenCallback(-1);
  if (m.reapplyOnly) {
    ApplyWindowFrame();
    m.reapplyOnly = 0;
    return;
  }
  LeaveFullScreen(1);
}

int32_t ChangeScreenMode(int32_t full) {
  DisplayModeState &m = DisplayModes();
  // A nested call changes nothing and returns the nonzero guard; the outer call counts it back
  // down and returns 0.
  if (m.reentrancy) return m.reentrancy;
  m.reentrancy = 1;
  ComputeWindowRects();
  PumpMessages();
  ChangeScreenModeUnlocked(full ? 1 : 0);
  PumpMessages();
  return --m.reentrancy;
}

void ReapplyScreenMode() {
  DisplayModes().reapplyOnly = 1;
  ComputeWindowRects();
  // Passing the mode already held, with reapplyOnly set, gets past the early returns without
  // entering or leaving full screen.
  ChangeScreenModeUnlocked(DisplayModes().fullScreen);
}
