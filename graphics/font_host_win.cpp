// The text host's Windows answers: the user's font options from the registry (read
// at every use, as the settings dialogs may change them at any time) and the cached
// configuration keys.
#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "graphics/font_builtins.h"
#include "graphics/font_host.h"

static int32_t RegistrySetting(const char *name, int32_t defaultValue) {
  return RegReadUserInt(GetRegGlobalKey(), GetRegLocalKey(), name, defaultValue);
}

static int32_t LoadSaveDisabled() { return ConfigKeyInt(CFG_LOADSAVEDISABLE); }

void InstallFontHostDefaults() {
  FontHost &h = FontHooks();
  h.userSetting = RegistrySetting;
  h.clientWidth = GetClientWidth;
  h.fontCacheSmart = IsFontCacheSmart;
  h.loadSaveDisabled = LoadSaveDisabled;
}
