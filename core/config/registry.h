// Per-user settings in the registry under Software\<REG_GLOBAL>\<REG_LOCAL> (the
// installer: the machine-wide key of the same names), every value a string, integers
// as decimal text. Failures are never reported: reads give their defaults, writes and
// deletions return -1. Key names built from the configuration are refused when empty
// or when they hold a backslash, so no operation reaches outside the game's own key.
#pragma once
#include <stdint.h>
#include <windows.h>

enum { REG_VALUE_MAX = 512, REG_PATH_BYTES = 512 };

int RegReadString(HKEY root, const char *path, const char *name, const char *defaultText, char *buffer, int size);
int RegWriteString(HKEY root, const char *path, const char *name, const char *text, int flush);

int RegReadUserString(const char *global, const char *local, const char *name, const char *defaultText,
                      char *buffer, int size);
int RegWriteUserString(const char *global, const char *local, const char *name, const char *text);
int RegWriteUserStringFlush(const char *global, const char *local, const char *name, const char *text);
int RegWriteUserInt(const char *global, const char *local, const char *name, int32_t value);
int32_t RegReadUserInt(const char *global, const char *local, const char *name, int32_t defaultValue);
int RegReadMachineString(const char *global, const char *local, const char *name, const char *defaultText,
                         char *buffer, int size);

// Delete Software\global\local with its whole subtree, then Software\global when
// nothing is left in it. 0 when the global key could be opened, else -1.
int RegDeleteUserKey(const char *global, const char *local);
int RegDeleteMachineKey(const char *global, const char *local);
// Deletes the subkey name of parent with all its subkeys: 1 done, 0 failed (an empty
// name, which would mean the parent itself, is refused).
int RegDeleteKeyTree(HKEY parent, const char *name);

// Software\global\local into out (REG_PATH_BYTES); 0, or -1 for a refused name.
int BuildGameKeyPath(const char *global, const char *local, char *out);

// The settings the core keeps in memory.
int32_t GetFullScreenFreq();
void SetFullScreenFreq(int32_t value);
int32_t GetFullScreenBits();
void SetFullScreenBits(int32_t value);
int32_t GetDifficulty();   // 0..4
void SetDifficulty(int32_t value);
int32_t GetGameSpeed();    // 0..3
void SetGameSpeed(int32_t value);
int32_t GetLogNoVoice();
int32_t GetLogNoPic();
int32_t GetReprotNoVoice();
int32_t GetReprotNoPic();
int32_t GetAutoOpenErrorLine();
int32_t GetFastVoicePlay();  // 0 in product mode
void SetDeveloperOptions(int32_t reprotNoVoice, int32_t reprotNoPic, int32_t logNoVoice, int32_t logNoPic,
                         int32_t autoOpenErrorLine, int32_t fastVoicePlay);
// Reads difficulty, game speed, the developer options and the full-screen rate and
// depth from the game's key (defaults 1, 1, 0, 0, 1, 1, 1, 0, 0, 0), clamped.
void LoadCoreRegistrySettings();

int32_t GetJoyUse();
void SetJoyUse(int32_t mode);           // stores, writes JoyUse, checks menu 40039, selects the joystick
void SetFullScreenFit(int32_t value);   // -1: from FullScreenFit; writes it and hands it on
// Where the joystick selection and the full-screen scaling type go (joystick and
// display-mode components). The joystick gets 0 (first), 2 (both) or -1 (off).
void SetJoystickSelectHook(void (*hook)(int32_t selection));
void SetFullScreenScaleHook(void (*hook)(int32_t scaleType));
// Replaces the development-mode test of GetFastVoicePlay (tests); null: the mode flag.
void SetDevelopmentModeQuery(int (*query)());
