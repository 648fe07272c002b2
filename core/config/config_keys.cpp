// The key table with every default, and the caches behind the named getters.
// The installer reads the same file with its own defaults for a few identity keys.
#include "core/config/config_keys.h"

#include <string.h>

#include "core/config/config.h"
#include "core/platform/program_variant.h"

namespace {

// Answers a key number from a cache and goes to the parsed configuration entries only while the
// slot still holds its unread mark. The number indexes the name and default table and the matching
// cache alike, so table rows must stand in enum order. Integer and text getters share one ready
// flag, and whichever runs first sets up both caches. Two defaults are worked out from other keys
// through these same getters. Load the configuration before the first request: a default cached
// too early stays until ResetConfigKeyCache.
struct IntKeyInfo {
  const char *key;
  int32_t defaultValue;
  // The cache content that means "not read yet". A configured value equal to it is still returned
  // correctly, but is looked up again at each call. With -999 as its marker, an INDENTOFFSET of -1
  // can be cached.
  int32_t marker;
};

struct TextKeyInfo {
  const char *key;
  const char *defaultValue;
  const char *installerDefault;  // null: the same as the engine's
  // Bytes GetConfigString may fill, the ending zero included. It must not exceed the 2048 bytes of
  // a g_textCache row.
  int32_t size;
};

const IntKeyInfo kIntKeys[CFG_INT_KEY_COUNT] = {
    {"CLIENT_WIDTH", 640, 0}, {"CLIENT_HEIGHT", 480, 0}, {"SAVETOMYDOC", 0, -1}, {"LOADSAVEDISABLE", 0, -1},
    {"DELETEREGISTORYATEXIST", 0, -1}, {"FREEFIXCLIENTAREA", 0, -1}, {"TUVAMENU", 0, -1}, {"ULUMENU", 0, -1},
    {"QVRMENU", 0, -1}, {"4FJORDMENU", 0, -1}, {"NOCONFIG", 0, -1}, {"USEEXTRASETUP", 0, -1}, {"NOSAVEAS", 0, -1},
    {"RETLASTSEL_ENABLE", 0, -1}, {"FONTSEL", 0, -1}, {"VOICESEL", 0, -1}, {"JOYUSE", 0, -1},
    {"CAPTUREDISABLE", 0, -1}, {"FNDISABLE", 0, -1}, {"WIDEMODEMENU", 0, -1}, {"CHUABLEMENU", 0, -1},
    {"ERASEONSPACE", 0, -1}, {"GUIEXITDLG", 0, -1}, {"CAPSMODE", 0, -1}, {"CTRLKEYDEF", 0, -1},
    {"IGNORESCREENMODE", 0, -1}, {"FITTOSCREEN", 0, -1}, {"DETECTWIDEMONITOR", 1, -1},
    {"DEFAULTISWIDE", 1, -1},  // the default follows the design aspect (below)
    {"MOVIEMETHOD", 1, -1}, {"SPACEINDENT", 1, -1}, {"INDENTOFFSET", 0, -999}, {"NAMEPOPUP", 1, -1},
    {"KINSOKU_TYPE", 0, -1}, {"HAMIDEOUT", 1, -1}, {"VOICESKIPDEF", 0, -1}, {"FONTCACHESMART", 0, -1},
    {"FC_HEIGHT", 0, -1}, {"FC_HEIGHT2", 0, -1}, {"FC_WIDTH", 0, -1}, {"FC_WIDTH2", 0, -1},
    {"FC_PROPORTIONAL", 0, -1}, {"FC_PROPORTIONAL2", 0, -1}, {"MAX_FPS", 1000, -1}, {"AGGSKIP", 0, -1},
    {"NOUPDATEONWAIT0", 0, -1}, {"QUICKLOAD_FAILSAFE", 2, -1}, {"QUICKSAVE_FAILSAFE", 0, -1},
    {"EFFECTSPEED", 1000, -1}, {"MOJISPEED", 1000, -1}, {"AUTOSPEED", 1000, -1}, {"MUSICVOL", 650, -1},
    {"VOICEVOL", 1000, -1}, {"SOUNDVOL", 650, -1}, {"ISTALKMALE", 1, -1}, {"ISTALKFEMALE", 1, -1},
    {"ISPLAYMUSIC", 1, -1}, {"ISPLAYSOUND", 1, -1}, {"ISVOICECONTINUE", 0, -1}, {"ISVOICEPANNING", 0, -1},
    {"GENDERFREE", 0, -1}, {"INSTTOPROGRAM", 1, -1}, {"TOTAL_DISKS", 1, -1}, {"DISK_ID", 1, -1},
    {"INSTMAKEFOL", 0, -1},
};

const char kEngineTitle[] = "ＤＯＲＶＡＫ　スクリプトエンジン";

const TextKeyInfo kTextKeys[CFG_TEXT_KEY_COUNT] = {
    {"TITLEBAR", kEngineTitle, "ＤＯＲＶＡＫ アプリケーション", 2048},
    {"REG_GLOBAL", "DORVAK_SYSTEM", "DORVAK_GLOBAL", 2048},
    {"REG_LOCAL", "DORVAK_RUNTIME", "DEFAULT", 2048},
    {"INSTFOL", "DorvakGames", "", 260},
    {"INSTTO", "DorvakGames", "DORVAK_APP", 260},
    {"HELP_FILE", "none", nullptr, 2048},
    {"APPNAME", kEngineTitle, nullptr, 128},
    {"VERSION", "Build " __DATE__ " " __TIME__, nullptr, 128},
    {"COPYRIGHT", "Copyright (C) DORVAK Script Engine", nullptr, 128},
    {"URL", "", nullptr, 2048},
    {"SUPPORTURL", "", nullptr, 2048},
    {"SUPPORTSTR", "", nullptr, 2048},
    {"GYOUTOUKINSOKU",
     "ー、。，．」』）？！ぁぃぅぇぉっゃゅょゎァィゥェォャュョヮヵヶ゛゜ゝゞヽヾ〟・…：；‐】〕］｝〉》", nullptr, 256},
    {"GYOUMATUKINSOKU", "「『（【‘“〔［｛〈《", nullptr, 256},
    {"FC_NAME", "", nullptr, 260},
    {"FC_NAME2", "", nullptr, 260},
    {"CAPTURE_NAME", "Capture_", nullptr, 260},
    {"ALTGENDER", "-", nullptr, 2048},
    {"INST_GROUP", "", nullptr, 2048},
    {"EXENAME", "dorvak.exe", nullptr, 2048},
    {"INSTREADME", "お読みください", nullptr, 2048},
    {"INSTREADMEFL", nullptr, nullptr, 2048},  // defaults to the HELP_FILE value
};

int32_t g_intCache[CFG_INT_KEY_COUNT];
// Callers receive pointers into these rows. They stay valid for the whole run, but a reset empties
// the text behind them.
char g_textCache[CFG_TEXT_KEY_COUNT][2048];
int g_cacheReady;

void EnsureCacheReady() {
  // Static storage starts as zeros, and a 0 in the slot of a key marked -1 would pass for a
  // finished answer. The markers must therefore be in place before any slot is looked at.
  if (g_cacheReady) return;
  ResetConfigKeyCache();
}

}  // namespace

void ResetConfigKeyCache() {
  for (int i = 0; i < CFG_INT_KEY_COUNT; ++i) g_intCache[i] = kIntKeys[i].marker;
  memset(g_textCache, 0, sizeof g_textCache);
  // Set here as well, so that an explicit reset before the first getter is not repeated by
  // EnsureCacheReady.
  g_cacheReady = 1;
}

int32_t ConfigKeyInt(ConfigIntKey key) {
  if (key < 0 || key >= CFG_INT_KEY_COUNT) return 0;
  EnsureCacheReady();
  if (g_intCache[key] == kIntKeys[key].marker) {
    int32_t def = kIntKeys[key].defaultValue;
    // The table's 1 is replaced by a value computed from the client size: 640 x 480 gives 133, at
    // most 135, so 1; 1280 x 720 gives 177, so 0. A DEFAULTISWIDE line in the file still wins over
    // it.
    if (key == CFG_DEFAULTISWIDE) def = DefaultIsWideFor(GetClientWidth(), GetClientHeight());
    g_intCache[key] = GetConfigInt(kIntKeys[key].key, def);
  }
  return g_intCache[key];
}

const char *ConfigKeyText(ConfigTextKey key) {
  if (key < 0 || key >= CFG_TEXT_KEY_COUNT) return "";
  EnsureCacheReady();
  char *cache = g_textCache[key];
  if (cache[0] == 0) {
    const TextKeyInfo &info = kTextKeys[key];
    const char *def = IsInstallerProgram() && info.installerDefault ? info.installerDefault : info.defaultValue;
    // The table holds null for this key, so this line must run before the lookup. The nested call
    // fills a different cache row, so source and destination never overlap.
    if (key == CFG_INSTREADMEFL) def = ConfigKeyText(CFG_HELP_FILE);
    GetConfigString(info.key, cache, info.size, def);
  }
  return cache;
}

const char *ConfigKeyName(ConfigIntKey key) {
  return key >= 0 && key < CFG_INT_KEY_COUNT ? kIntKeys[key].key : "";
}

const char *ConfigTextKeyName(ConfigTextKey key) {
  return key >= 0 && key < CFG_TEXT_KEY_COUNT ? kTextKeys[key].key : "";
}

const char *GetAltGenderLabel() {
  const char *label = ConfigKeyText(CFG_ALTGENDER);
  // Compared as text because the default has been copied into the cache. A file that sets "-"
  // itself gets null too.
  return strcmp(label, "-") == 0 ? nullptr : label;
}
