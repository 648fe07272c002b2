// The display-mode record, its setters, and the search for a full-screen mode by
// aspect class over the display layer's mode list.
#include "graphics/display_modes.h"

#include <string.h>

#include "graphics/display_layer.h"
#include "graphics/presentation.h"

// Keeps one shared record of window and full-screen settings and picks a full-screen size from the
// display layer's mode list. A search walks the aspect classes of the preferred row and leaves in
// the record whether it matched, which the fallback reads straight afterwards. The chosen sizes
// are cached as settings, where 0 means not yet searched. The setters only store values, so
// preference and fallback must be set before the first size is chosen.
static DisplayModeState g_modes;

static void InitialModes(DisplayModeState &m) {
  memset(&m, 0, sizeof m);
  m.designWidth = 800;
  m.designHeight = 600;
  m.frameWidth = 960;
  m.frameHeight = 600;
  m.hotKey = 115;  // F4
  const WinRect none{-9999, -9999, 0, 0};
  m.windowedFrame = m.fullFrameWithMenu = m.fullFrameWithoutMenu = none;
}

// Fills the record during static initialization, so a setter called from another file's static
// constructor could be overwritten.
static struct ModesInit {
  ModesInit() { InitialModes(g_modes); }
} g_modesInit;

DisplayModeState &DisplayModes() { return g_modes; }
void ResetDisplayModesForTests() { InitialModes(g_modes); }

int32_t AspectClassOf(int32_t width, int32_t height) {
  if (height <= 0) return 2;
  // The 64-bit product cannot overflow, and the division truncates: 1280 x 1024 gives 125, class
  // 0; 1280 x 800 gives 160, class 1; 1366 x 768 gives 177, class 2.
  const int64_t ratio = int64_t(width) * 100 / height;
  return ratio <= 135 ? 0 : ratio < 175 ? 1 : 2;
}

// The classes each preference row tries, in order; -1 ends a row.
static const int32_t kPreference[3][3] = {{0, -1, -1}, {1, 2, 0}, {2, 1, 0}};

// Best mode for w x h: the width or the height, by the last argument.
static int32_t FindFullScreenSide(int32_t w, int32_t h, int32_t wantHeight) {
  const DisplayLayer &layer = GetDisplayLayer();
  char saved[260];
  const int32_t haveDir = layer.getCurrentDirectory ? layer.getCurrentDirectory(saved, 259) : 0;
  // Cleared on each search, so the flag tells only about the latest one.
  g_modes.found = 0;
  int32_t result = wantHeight ? h : w;
  int32_t row = g_modes.aspectPreference;
  if (row < 0 || row > 2) row = 0;
  for (int32_t c = 0; c < 3 && kPreference[row][c] >= 0 && !g_modes.found; ++c) {
    int32_t bestW = 10000, bestH = 10000, any = 0;
    DisplayModeInfo mode;
    // The bound ends the scan even if a layer never reports the end of its list.
    for (int32_t index = 0; index < 100000; ++index) {
      memset(&mode, 0, sizeof mode);
      if (!layer.enumMode(index, &mode)) break;
      if (mode.bitsPerPixel < 15 || AspectClassOf(mode.width, mode.height) != kPreference[row][c]) continue;
      // A mode replaces the best only when neither side is larger, so one that is narrower but
      // taller is passed over. The starting 10000 also shuts out anything bigger.
      if (mode.width < w || mode.height < h || mode.width > bestW || mode.height > bestH) continue;
      bestW = mode.width;
      bestH = mode.height;
      any = 1;
    }
    if (any) {
      result = wantHeight ? bestH : bestW;
      g_modes.found = 1;
    }
  }
  // The folder is put back only when it was read: an unread buffer names no folder.
  if (haveDir > 0 && haveDir < 259 && layer.setCurrentDirectory) layer.setCurrentDirectory(saved);
  return result;
}

int32_t FindFullScreenWidth(int32_t w, int32_t h) { return FindFullScreenSide(w, h, 0); }
int32_t FindFullScreenHeight(int32_t w, int32_t h) { return FindFullScreenSide(w, h, 1); }

static int32_t SearchWithFallback(int32_t w, int32_t h, int32_t wantHeight) {
  int32_t r = FindFullScreenSide(w, h, wantHeight);
  if (g_modes.found) return r;
  // With preference row 2 and 1024 x 768 as the only mode, a 1280 x 720 search fails, but this one
  // accepts it through class 0 and gives height 768. If this fails too, the result is 1024 or 576
  // itself.
  if (g_modes.wideMode == 1) return FindFullScreenSide(1024, 576, wantHeight);
  if (g_modes.wideMode == 2) return FindFullScreenSide(800, 450, wantHeight);
  return r;
}

int32_t SearchFullScreenWidth(int32_t w, int32_t h) { return SearchWithFallback(w, h, 0); }
int32_t SearchFullScreenHeight(int32_t w, int32_t h) { return SearchWithFallback(w, h, 1); }

int32_t ChooseFullScreenWidth(int32_t w, int32_t h) {
  // Once the setting is nonzero, later arguments are ignored until it is set back to 0.
  if (g_modes.fullWidthSetting == 0) g_modes.fullWidthSetting = SearchFullScreenWidth(w, h);
  return g_modes.fullWidthSetting;
}

int32_t ChooseFullScreenHeight(int32_t w, int32_t h) {
  if (g_modes.fullHeightSetting == 0) g_modes.fullHeightSetting = SearchFullScreenHeight(w, h);
  return g_modes.fullHeightSetting;
}

int32_t IsFullScreen() { return g_modes.fullScreen; }
int32_t GetMenuAutoHide() { return g_modes.menuAutoHide; }
int32_t IsAutoMenuShown() { return g_modes.menuShown; }

void SetMenuAutoHide(int32_t flag) {
  g_modes.menuAutoHide = flag;
  // Cleared directly because ShowAutoMenu does nothing once auto-hide is off.
  g_modes.menuShown = 0;
  SetMenuOffset(0);
}

void SetMenuBarHeight(int32_t height) {
  // Zero or less keeps the previous height, which TrackCursorForMenu uses as the limit for hiding
  // the menu.
  if (height > 0) g_modes.menuBarHeight = height;
}

void SetFullScreenHotKey(int32_t key) { g_modes.hotKey = key; }
void SetFullScreenCallback(FullScreenCallback callback) { g_modes.fullScreenCallback = callback; }
// Stored unchecked; the search treats a row outside 0 to 2 as row 0.
void SetAspectPreference(int32_t row) { g_modes.aspectPreference = row; }
// The frame width follows only at the next SetClientSize.
void SetFullScreenWidth(int32_t width) { g_modes.fullWidthSetting = width; }
void SetFullScreenHeight(int32_t height) { g_modes.fullHeightSetting = height; }
void SetFullScreenFormat(int32_t frequency, int32_t bitsPerPixel) {
  g_modes.frequency = frequency;
  g_modes.bitsPerPixel = bitsPerPixel;
}
void SetFullScreenScaleType(int32_t type) { g_modes.scaleType = type; }
void SetToggleOverride(ToggleOverride override) { g_modes.toggleOverride = override; }
void SetToggleOverrideWindowed(ToggleOverride override) { g_modes.toggleOverrideWindowed = override; }
void SetWideMode(int32_t mode) { g_modes.wideMode = mode; }
void SetResizableWindow(int32_t flag) { g_modes.resizable = flag; }
void SetKeepFullScreen(int32_t flag) { g_modes.keepFullScreen = flag; }
