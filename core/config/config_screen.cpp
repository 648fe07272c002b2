// Configuration getters that combine keys with the primary screen's size, per-user
// registry values or the main window's menu.
#include <windows.h>

#include "core/config/config_keys.h"
#include "core/platform/main_window.h"
#include "core/config/registry.h"

namespace {

// Asks for the screen size and the save/load switch on demand and keeps the answers in one shared
// record, while registry-backed settings are read afresh. The size getters first go through
// GetMonitorAspectClass, which fills width, height and class together. The full-screen getters
// then combine these with configuration keys and stored user values.
struct ScreenSeen {
  int32_t aspectClass;  // -1 until asked
  int32_t width, height;
  int32_t loadSaveDisabled;
};

ScreenSeen g_seen = {-1, 0, 0, -1};

int32_t ReadSetting(const char *name, int32_t defaultValue) {
  return RegReadUserInt(GetRegGlobalKey(), GetRegLocalKey(), name, defaultValue);
}

const unsigned kSaveLoadMenuIds[] = {40009, 40011, 40010, 40012};

}  // namespace

int32_t IsLoadSaveDisabled() {
  if (g_seen.loadSaveDisabled == -1) {
    g_seen.loadSaveDisabled = ConfigKeyInt(CFG_LOADSAVEDISABLE);
    HMENU menu = GetMainWindow() ? GetMenu(GetMainWindow()) : nullptr;
    // Greying happens only in the call that fills the cache, so a menu attached later is left as
    // it is.
    if (g_seen.loadSaveDisabled == 1 && menu)
      for (unsigned id : kSaveLoadMenuIds) EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
  }
  return g_seen.loadSaveDisabled;
}

int32_t GetMonitorAspectClass() {
  if (g_seen.aspectClass == -1) {
    g_seen.width = GetSystemMetrics(SM_CXSCREEN);
    g_seen.height = GetSystemMetrics(SM_CYSCREEN);
    g_seen.aspectClass = AspectClassFor(g_seen.width, g_seen.height);
  }
  return g_seen.aspectClass;
}

int32_t GetSeenScreenWidth() {
  GetMonitorAspectClass();
  return g_seen.width;
}

int32_t GetSeenScreenHeight() {
  GetMonitorAspectClass();
  return g_seen.height;
}

int32_t GetFullScreenWideKind() {
  int32_t aspect = GetMonitorAspectClass();
  if (aspect == 0) return 0;
  return ReadSetting("FullScWide5", GetDefaultIsWide() ? 0 : aspect);
}

int32_t GetScaleMode() {
  if (GetClientWidth() < 1280) return 0;
  // With a client width of 1280 and 0 stored, a 1024-pixel screen gives mode 1 and an 800-pixel
  // screen mode 2.
  return ScaleModeFor(GetClientWidth(), ReadSetting("RegSyukusyou", 0), GetSeenScreenWidth());
}

// 0 passes through as "no size set"; with a lower bound of 640, 500 becomes 640 and 3000 becomes
// 2560.
static int32_t ClampSize(int32_t v, int32_t lo) { return v == 0 ? 0 : v < lo ? lo : v > 2560 ? 2560 : v; }

int32_t GetFullScreenWidth() { return ClampSize(ReadSetting("RegWidth3", 0), 640); }
int32_t GetFullScreenHeight() { return ClampSize(ReadSetting("RegHeight3", 0), 480); }
