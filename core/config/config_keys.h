// Every configuration key either program reads, with its default, and the cached
// getters: each answer is read from the file while its cache holds the key's marker
// value (-1 as a rule, 0 for the client size, -999 for INDENTOFFSET, an empty text),
// so a key is read at most once and every component sees the same value.
#pragma once
#include <stdint.h>

enum ConfigIntKey {
  CFG_CLIENT_WIDTH, CFG_CLIENT_HEIGHT, CFG_SAVETOMYDOC, CFG_LOADSAVEDISABLE, CFG_DELETEREGISTORYATEXIST,
  CFG_FREEFIXCLIENTAREA, CFG_TUVAMENU, CFG_ULUMENU, CFG_QVRMENU, CFG_4FJORDMENU, CFG_NOCONFIG, CFG_USEEXTRASETUP,
  CFG_NOSAVEAS, CFG_RETLASTSEL_ENABLE, CFG_FONTSEL, CFG_VOICESEL, CFG_JOYUSE, CFG_CAPTUREDISABLE, CFG_FNDISABLE,
  CFG_WIDEMODEMENU, CFG_CHUABLEMENU, CFG_ERASEONSPACE, CFG_GUIEXITDLG, CFG_CAPSMODE, CFG_CTRLKEYDEF,
  CFG_IGNORESCREENMODE, CFG_FITTOSCREEN, CFG_DETECTWIDEMONITOR, CFG_DEFAULTISWIDE, CFG_MOVIEMETHOD,
  CFG_SPACEINDENT, CFG_INDENTOFFSET, CFG_NAMEPOPUP, CFG_KINSOKU_TYPE, CFG_HAMIDEOUT, CFG_VOICESKIPDEF,
  CFG_FONTCACHESMART, CFG_FC_HEIGHT, CFG_FC_HEIGHT2, CFG_FC_WIDTH, CFG_FC_WIDTH2, CFG_FC_PROPORTIONAL,
  CFG_FC_PROPORTIONAL2, CFG_MAX_FPS, CFG_AGGSKIP, CFG_NOUPDATEONWAIT0, CFG_QUICKLOAD_FAILSAFE, CFG_QUICKSAVE_FAILSAFE,
  CFG_EFFECTSPEED, CFG_MOJISPEED, CFG_AUTOSPEED, CFG_MUSICVOL, CFG_VOICEVOL, CFG_SOUNDVOL, CFG_ISTALKMALE,
  CFG_ISTALKFEMALE, CFG_ISPLAYMUSIC, CFG_ISPLAYSOUND, CFG_ISVOICECONTINUE, CFG_ISVOICEPANNING, CFG_GENDERFREE,
  CFG_INSTTOPROGRAM, CFG_TOTAL_DISKS, CFG_DISK_ID, CFG_INSTMAKEFOL,
  CFG_INT_KEY_COUNT
};

enum ConfigTextKey {
  CFG_TITLEBAR, CFG_REG_GLOBAL, CFG_REG_LOCAL, CFG_INSTFOL, CFG_INSTTO, CFG_HELP_FILE, CFG_APPNAME, CFG_VERSION,
  CFG_COPYRIGHT, CFG_URL, CFG_SUPPORTURL, CFG_SUPPORTSTR, CFG_GYOUTOUKINSOKU, CFG_GYOUMATUKINSOKU, CFG_FC_NAME,
  CFG_FC_NAME2, CFG_CAPTURE_NAME, CFG_ALTGENDER, CFG_INST_GROUP, CFG_EXENAME, CFG_INSTREADME, CFG_INSTREADMEFL,
  CFG_TEXT_KEY_COUNT
};

int32_t ConfigKeyInt(ConfigIntKey key);
const char *ConfigKeyText(ConfigTextKey key);  // the cached text (its buffer size is the key's)
const char *ConfigKeyName(ConfigIntKey key);
const char *ConfigTextKeyName(ConfigTextKey key);
void ResetConfigKeyCache();  // every cache back to its marker (tests; a fresh configuration)

// Named getters.
inline int32_t GetClientWidth() { return ConfigKeyInt(CFG_CLIENT_WIDTH); }
inline int32_t GetClientHeight() { return ConfigKeyInt(CFG_CLIENT_HEIGHT); }
inline const char *GetTitleBarText() { return ConfigKeyText(CFG_TITLEBAR); }
inline const char *GetRegGlobalKey() { return ConfigKeyText(CFG_REG_GLOBAL); }
inline const char *GetRegLocalKey() { return ConfigKeyText(CFG_REG_LOCAL); }
inline int32_t IsTuvaMenu() { return ConfigKeyInt(CFG_TUVAMENU); }
inline int32_t GetCapsMode() { return ConfigKeyInt(CFG_CAPSMODE); }
inline int32_t GetCtrlKeyDefault() { return ConfigKeyInt(CFG_CTRLKEYDEF); }
inline int32_t IsIgnoreScreenMode() { return ConfigKeyInt(CFG_IGNORESCREENMODE); }
inline int32_t IsDetectWideMonitor() { return ConfigKeyInt(CFG_DETECTWIDEMONITOR); }
inline int32_t GetDefaultIsWide() { return ConfigKeyInt(CFG_DEFAULTISWIDE); }
inline int32_t GetSpaceIndent() { return ConfigKeyInt(CFG_SPACEINDENT); }
inline int32_t GetIndentOffset() { return ConfigKeyInt(CFG_INDENTOFFSET); }
inline int32_t GetNamePopup() { return ConfigKeyInt(CFG_NAMEPOPUP); }
inline int32_t GetKinsokuType() { return ConfigKeyInt(CFG_KINSOKU_TYPE); }
inline int32_t IsHamideOut() { return ConfigKeyInt(CFG_HAMIDEOUT); }
inline int32_t GetVoiceSkipDefault() { return ConfigKeyInt(CFG_VOICESKIPDEF); }
inline int32_t IsFontCacheSmart() { return ConfigKeyInt(CFG_FONTCACHESMART); }
inline int32_t IsNoUpdateOnWait0() { return ConfigKeyInt(CFG_NOUPDATEONWAIT0); }
inline int32_t GetDefaultEffectSpeed() { return ConfigKeyInt(CFG_EFFECTSPEED); }
inline int32_t GetDefaultMojiSpeed() { return ConfigKeyInt(CFG_MOJISPEED); }
inline int32_t GetDefaultAutoSpeed() { return ConfigKeyInt(CFG_AUTOSPEED); }
inline int32_t GetDefaultMusicVolume() { return ConfigKeyInt(CFG_MUSICVOL); }
inline int32_t GetDefaultVoiceVolume() { return ConfigKeyInt(CFG_VOICEVOL); }
inline int32_t GetDefaultSoundVolume() { return ConfigKeyInt(CFG_SOUNDVOL); }
inline int32_t GetDefaultTalkMale() { return ConfigKeyInt(CFG_ISTALKMALE); }
inline int32_t GetDefaultTalkFemale() { return ConfigKeyInt(CFG_ISTALKFEMALE); }
inline int32_t GetDefaultPlayMusic() { return ConfigKeyInt(CFG_ISPLAYMUSIC); }
inline int32_t GetDefaultPlaySound() { return ConfigKeyInt(CFG_ISPLAYSOUND); }
inline int32_t GetDefaultVoiceContinue() { return ConfigKeyInt(CFG_ISVOICECONTINUE); }
inline int32_t GetDefaultVoicePanning() { return ConfigKeyInt(CFG_ISVOICEPANNING); }
inline int32_t IsGenderFree() { return ConfigKeyInt(CFG_GENDERFREE); }
const char *GetAltGenderLabel();  // null for "-" (the default), else the label

// Getters that combine keys with the menu, the screen and per-user registry values.
int32_t IsLoadSaveDisabled();  // the first answer 1 also greys the save and load menu entries
int32_t GetMonitorAspectClass();  // 0, 1, 2 from the primary screen; cached
int32_t GetSeenScreenWidth();
int32_t GetSeenScreenHeight();
// These read the registry at every call, so a value just written is seen at once.
int32_t GetFullScreenWideKind();
int32_t GetScaleMode();
int32_t GetFullScreenWidth();   // 0, or 640..2560
int32_t GetFullScreenHeight();  // 0, or 480..2560

// The rules behind them, on given numbers.
int32_t AspectClassFor(int32_t width, int32_t height);
int32_t DefaultIsWideFor(int32_t clientWidth, int32_t clientHeight);
int32_t ScaleModeFor(int32_t clientWidth, int32_t registryValue, int32_t seenScreenWidth);
