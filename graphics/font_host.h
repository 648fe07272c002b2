// What text output asks of the rest of the program: the front buffer, the settings
// (the script's registered font names, the user's font options), configuration keys
// and the user-data folder. Each empty entry has a neutral answer, so the rasteriser
// runs on its own in tools and tests: no front buffer, no registered names, the
// settings' defaults, configuration keys straight from the configuration file, and
// paths relative to the current folder.
#pragma once
#include <stdint.h>

struct FontHost {
  int32_t (*frontBuffer)();                           // page handle, 0 when none
  int (*isScriptFontName)(const char *face);          // registered with add_font_name
  int32_t (*userSetting)(const char *name, int32_t defaultValue);  // per-user, read when needed
  int32_t (*clientWidth)();
  int32_t (*fontCacheSmart)();
  int32_t (*loadSaveDisabled)();
  // The user-data path of a name ("savedata\..."), written into out (512 bytes).
  void (*makeUserPath)(const char *name, char *out);
};

FontHost &FontHooks();

// The answers with their fallbacks.
int32_t FontFrontBuffer();
int FontIsScriptFontName(const char *face);
int32_t FontUserSetting(const char *name, int32_t defaultValue);
int32_t FontClientWidth();   // CLIENT_WIDTH, 640 when not set
int32_t FontCacheSmart();    // FONTCACHESMART
int32_t FontLoadSaveDisabled();  // LOADSAVEDISABLE
void FontUserPath(const char *name, char *out);  // out holds 512 bytes

// The user's font options (registry values, defaults FontBold 0, FontShadow 1, Fuchidori 1).
inline int32_t FontBoldSetting() { return FontUserSetting("FontBold", 0); }
inline int32_t FontShadowSetting() { return FontUserSetting("FontShadow", 1); }
inline int32_t FuchidoriSetting() { return FontUserSetting("Fuchidori", 1); }
