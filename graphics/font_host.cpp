// The text host entries and their neutral fallbacks.
#include "graphics/font_host.h"

#include "core/config/config.h"
#include "core/util/sjis.h"

// Keeps the single table of host callbacks and answers each question through its callback when
// set, otherwise with a default. Being static, the table starts with all pointers null, and
// FontHooks returns it by reference so that installers can fill it in.
static FontHost g_host;

FontHost &FontHooks() { return g_host; }

int32_t FontFrontBuffer() { return g_host.frontBuffer ? g_host.frontBuffer() : 0; }

int FontIsScriptFontName(const char *face) { return g_host.isScriptFontName ? g_host.isScriptFontName(face) : 0; }

int32_t FontUserSetting(const char *name, int32_t defaultValue) {
  return g_host.userSetting ? g_host.userSetting(name, defaultValue) : defaultValue;
}

int32_t FontClientWidth() {
  int32_t w = g_host.clientWidth ? g_host.clientWidth() : GetConfigInt("CLIENT_WIDTH", 640);
  // The staging mask is created this wide, so zero or negative answers become 640.
  return w > 0 ? w : 640;
}

int32_t FontCacheSmart() { return g_host.fontCacheSmart ? g_host.fontCacheSmart() : GetConfigInt("FONTCACHESMART", 0); }

int32_t FontLoadSaveDisabled() {
  return g_host.loadSaveDisabled ? g_host.loadSaveDisabled() : GetConfigInt("LOADSAVEDISABLE", 0);
}

void FontUserPath(const char *name, char *out) {
  if (g_host.makeUserPath) {
    g_host.makeUserPath(name, out);
    // Guarantees a terminator within the 512 bytes, whatever the callback wrote.
    out[511] = 0;
  } else {
    SjisCopy(out, 512, name);
  }
}
