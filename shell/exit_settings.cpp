// The window and game settings written back to the registry at exit, in their order.
#include <windows.h>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/platform/main_window.h"
#include "graphics/display_modes.h"
#include "shell/driver_steps.h"
#include "shell/engine_run.h"
#include "shell/startup_state.h"

int SaveSettingsAtExit() {
  const char *global = GetRegGlobalKey();
  const char *local = GetRegLocalKey();
  int r = RegWriteUserInt(global, local, "AbnormalTerminateFlg", 0);
  // The menu auto-hide flag is set exactly while the window is in full screen.
  const int32_t fullScreen = GetMenuAutoHide();
  r = RegWriteUserInt(global, local, "WinStat", fullScreen);
  r = RegWriteUserInt(global, local, "NANIDO", GetDifficulty());
  r = RegWriteUserInt(global, local, "GameSpeed", GetGameSpeed());
  r = RegWriteUserInt(global, local, "TOPMOST", GetTopmost());
  r = RegWriteUserInt(global, local, "FullScFreq", GetFullScreenFreq());
  r = RegWriteUserInt(global, local, "FullScBits", GetFullScreenBits());
  r = ShutdownStepsRecord().restoreMciExtensions();
  RECT frame;
  if (!fullScreen && GetMainWindow() && GetWindowRect(GetMainWindow(), &frame)) {
    r = RegWriteUserInt(global, local, "WinPosX", frame.left);
    r = RegWriteUserInt(global, local, "WinPosY", frame.top);
  }
  if (GetConfigInt("DELETEREGISTORYATEXIST", 0)) {  // read afresh, not from the key cache
    r = RegDeleteUserKey(global, local);
    r = RegDeleteMachineKey(global, local);
  }
  return r;
}
