// The settings the core keeps in memory (full-screen rate and depth, difficulty, game
// speed, developer options, joystick mode) and the two setters that also reach the
// menu, the joystick and the display-mode layer.
#include <windows.h>

#include "core/config/config_keys.h"
#include "core/interp/diag_mode.h"
#include "core/platform/main_window.h"
#include "core/config/registry.h"

namespace {

// Holds the current settings in one record that plain getters read without touching the registry.
// LoadCoreRegistrySettings fills most of it through the public setters, so stored values meet the
// same limits as values set at run time. Those setters change memory only. SetJoyUse and
// SetFullScreenFit instead write the registry and then call a hook, which must be installed
// beforehand because earlier choices are not replayed.
struct CoreSettings {
  int32_t fullScreenFreq, fullScreenBits;
  int32_t difficulty, gameSpeed;
  int32_t reprotNoVoice, reprotNoPic, logNoVoice, logNoPic, autoOpenErrorLine, fastVoicePlay;
  int32_t joyUse;
};

// Values in field order. They equal the defaults used by LoadCoreRegistrySettings, so the getters
// answer alike before loading and after loading from an empty key.
CoreSettings g_settings = {0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0};
void (*g_joystickSelectHook)(int32_t);
void (*g_fullScreenScaleHook)(int32_t);
int (*g_developmentModeQuery)();

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

int32_t ReadSetting(const char *name, int32_t defaultValue) {
  return RegReadUserInt(GetRegGlobalKey(), GetRegLocalKey(), name, defaultValue);
}

const unsigned kMenuJoystick = 40039;

}  // namespace

int32_t GetFullScreenFreq() { return g_settings.fullScreenFreq; }
void SetFullScreenFreq(int32_t value) { g_settings.fullScreenFreq = value; }
int32_t GetFullScreenBits() { return g_settings.fullScreenBits; }
void SetFullScreenBits(int32_t value) { g_settings.fullScreenBits = value; }
int32_t GetDifficulty() { return g_settings.difficulty; }
// Out-of-range values are pulled to the nearest limit: 7 becomes 4 and -2 becomes 0.
void SetDifficulty(int32_t value) { g_settings.difficulty = Clamp(value, 0, 4); }
int32_t GetGameSpeed() { return g_settings.gameSpeed; }
void SetGameSpeed(int32_t value) { g_settings.gameSpeed = Clamp(value, 0, 3); }
int32_t GetLogNoVoice() { return g_settings.logNoVoice; }
int32_t GetLogNoPic() { return g_settings.logNoPic; }
int32_t GetReprotNoVoice() { return g_settings.reprotNoVoice; }
int32_t GetReprotNoPic() { return g_settings.reprotNoPic; }
int32_t GetAutoOpenErrorLine() { return g_settings.autoOpenErrorLine; }
int32_t GetFastVoicePlay() {
  // An installed query replaces the mode flag entirely. Its result is fetched at each call, so a
  // mode change takes effect without reloading the settings.
  int development = g_developmentModeQuery ? g_developmentModeQuery() : !IsProductMode();
  return development ? g_settings.fastVoicePlay : 0;
}
void SetDevelopmentModeQuery(int (*query)()) { g_developmentModeQuery = query; }

// All six parameters share one type, so swapped arguments would compile unnoticed: the reprot pair
// comes before the log pair. Values are stored without clamping.
void SetDeveloperOptions(int32_t reprotNoVoice, int32_t reprotNoPic, int32_t logNoVoice, int32_t logNoPic,
                         int32_t autoOpenErrorLine, int32_t fastVoicePlay) {
  g_settings.reprotNoVoice = reprotNoVoice;
  g_settings.reprotNoPic = reprotNoPic;
  g_settings.logNoVoice = logNoVoice;
  g_settings.logNoPic = logNoPic;
  g_settings.autoOpenErrorLine = autoOpenErrorLine;
  g_settings.fastVoicePlay = fastVoicePlay;
}

// The joystick mode is not loaded here; it keeps its initial 0 until SetJoyUse is called.
void LoadCoreRegistrySettings() {
  SetDifficulty(ReadSetting("NANIDO", 1));
  SetGameSpeed(ReadSetting("GameSpeed", 1));
  SetDeveloperOptions(ReadSetting("ReprotNoVoice", 0), ReadSetting("ReprotNoPic", 0), ReadSetting("LogNoVoice", 1),
                      ReadSetting("LogNoPic", 1), ReadSetting("AutoOpenErrorLine", 1), ReadSetting("FastVoicePlay", 0));
  SetFullScreenFreq(ReadSetting("FullScFreq", 0));
  SetFullScreenBits(ReadSetting("FullScBits", 0));
}

void SetJoystickSelectHook(void (*hook)(int32_t)) { g_joystickSelectHook = hook; }
void SetFullScreenScaleHook(void (*hook)(int32_t)) { g_fullScreenScaleHook = hook; }

int32_t GetJoyUse() { return g_settings.joyUse; }

void SetJoyUse(int32_t mode) {
  g_settings.joyUse = mode;
  RegWriteUserInt(GetRegGlobalKey(), GetRegLocalKey(), "JoyUse", mode);
  HMENU menu = GetMainWindow() ? GetMenu(GetMainWindow()) : nullptr;
  if (menu) CheckMenuItem(menu, kMenuJoystick, MF_BYCOMMAND | (mode ? MF_CHECKED : MF_UNCHECKED));
  // Mode 1 selects 0, mode 2 selects 2, and any other mode, 0 included, gives -1.
  if (g_joystickSelectHook) g_joystickSelectHook(mode == 1 ? 0 : mode == 2 ? 2 : -1);
}

void SetFullScreenFit(int32_t value) {
  // The stored value wins; without one, FITTOSCREEN 2 gives 1 and anything else 0. The resolved
  // number is then written back, so later changes to FITTOSCREEN no longer affect this user.
  if (value == -1) value = ReadSetting("FullScreenFit", ConfigKeyInt(CFG_FITTOSCREEN) == 2 ? 1 : 0);
  RegWriteUserInt(GetRegGlobalKey(), GetRegLocalKey(), "FullScreenFit", value);
  if (g_fullScreenScaleHook) g_fullScreenScaleHook(value);
}
