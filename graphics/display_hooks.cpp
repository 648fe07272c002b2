// The display modes as the interpreter and the scripts reach them.
#include "graphics/display_hooks.h"

#include <windows.h>

#include "core/config/config_keys.h"
#include "core/interp/builtin_table.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_stack.h"
#include "core/platform/main_window.h"
#include "graphics/display_modes.h"
#include "graphics/presentation.h"

namespace {

// The largest design client size a script may ask for: every window and page size
// derived from it stays far inside what the system and the page layer accept.
const int32_t kMaxClientSide = 16384;

Rect g_viewRect;

int FullScreenWidthBuiltin(const BuiltinCall &c) {
  PushInt(ChooseFullScreenWidth(ArgInt(c, 0), ArgInt(c, 1)));
  return 0;
}

int FullScreenHeightBuiltin(const BuiltinCall &c) {
  PushInt(ChooseFullScreenHeight(ArgInt(c, 0), ArgInt(c, 1)));
  return 0;
}

int ClientViewWindow(const BuiltinCall &c) {
  g_viewRect = Rect{ArgInt(c, 2), ArgInt(c, 3), ArgInt(c, 0), ArgInt(c, 1)};
  SetScreenLayout(g_viewRect.x, g_viewRect.y, g_viewRect.w, g_viewRect.h, -1.0, -1.0);
  ClearFrontBuffer();
  PushInt(0);
  return 0;
}

void MoveToZeroSize(HWND w) {
  RECT r;
  if (GetWindowRect(w, &r)) MoveWindow(w, r.left, r.top, 0, 0, TRUE);
}

int ClientDisplayWindow(const BuiltinCall &c) {
  const int32_t w = ArgInt(c, 0), h = ArgInt(c, 1);
  const double a = ArgInt(c, 2, 1000), b = ArgInt(c, 3, 1000);
  SetScreenLayout(g_viewRect.x, g_viewRect.y, g_viewRect.w, g_viewRect.h, a, b);
  ClearFrontBuffer();
  // A design size of 0 or less would divide every later layout by it.
  if (w > 0 && h > 0 && w <= kMaxClientSide && h <= kMaxClientSide) {
    SetClientSize(w, h, IsProductMode() ? 0 : 1);
    if (HWND win = GetMainWindow()) {
      // The size lock turns each move into the frame of the window's mode.
      MoveToZeroSize(win);
      UpdateMenuHeightFromWorkArea();
      MoveToZeroSize(win);
    }
  }
  PushInt(0);
  return 0;
}

const BuiltinEntry kDisplayBuiltins[] = {
    BUILTIN("full_screen_width", "ii", FullScreenWidthBuiltin),
    BUILTIN("full_screen_height", "ii", FullScreenHeightBuiltin),
    BUILTIN("client_view_window", "ii[ii]", ClientViewWindow),
    BUILTIN("client_display_window", "ii[ii]", ClientDisplayWindow),
};

void ChangeScreenModeEntry(int full) { ChangeScreenMode(full); }
int IsFullScreenEntry() { return IsFullScreen(); }
int IgnoreScreenModeEntry() { return IsIgnoreScreenMode(); }

void TrackCursorEntry() {
  if (!IsFullScreen()) return;
  POINT p;
  if (GetCursorPos(&p)) TrackCursorForMenu(p.x, p.y);
}

}  // namespace

void RegisterDisplayBuiltins() {
  RegisterBuiltins(kDisplayBuiltins, int(sizeof kDisplayBuiltins / sizeof kDisplayBuiltins[0]));
}

void InstallDisplayModeHooks() {
  UseRealDisplayLayer();
  ScreenHooks &s = Hooks().screen;
  s.isIgnoreScreenMode = IgnoreScreenModeEntry;
  s.changeScreenMode = ChangeScreenModeEntry;
  s.isFullScreen = IsFullScreenEntry;
  Hooks().frame.trackCursorForMenu = TrackCursorEntry;
}
