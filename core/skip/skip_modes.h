// Skip and auto modes: the process-wide skip flags, the mode setter, and the one skip
// decision that waits, text, sound, movies, the frame composition and the delivery of
// decide presses all ask. Caps Lock, held keys and the synthetic skip press come
// through the interpreter's input hooks; the configuration keys and the registry value
// through the settings source below.
#pragma once
#include <stdint.h>

struct SkipState {
  int32_t forced;       // skip everything
  int32_t skipRead;     // skip only text read before
  int32_t lineRead;     // the current line was read before (set by the line instruction)
  int32_t autoPlay;
  int32_t sticky;       // forced skip until the next choice (only together with forced)
  int32_t nextChoice;   // menu entries 40048 and 40047
  int32_t prevChoice;
  int32_t autoModeConfig;  // auto play also ends waits and acts as a decide
  int32_t fastModeAR;      // "skip" (mode 1) means skip-read; the registry value FastModeFlg_AR
  int32_t disableCount;    // while above 0 nothing is skipped
};

SkipState &Skip();

// Where the skip modes read the configuration and keep FastModeFlg_AR: the engine binds
// the configuration keys TUVAMENU and AGGSKIP and the per-user registry; without a
// source both keys read 0 and nothing is stored.
struct SkipSettings {
  int32_t (*tuvaMenu)();
  int32_t (*aggSkip)();
  void (*storeFastModeAR)(int32_t flag);
};
void SetSkipSettings(const SkipSettings *settings);  // also forgets the cached AGGSKIP

void ClearSkipFlags();  // every reset: the seven mode and choice flags
void ResetSkipDisable();  // the disable counter back to 0 (ForExec)
void SetSkipMode(int mode);  // 0..7 as the menus, keys and built-ins ask
int ShouldSkip();  // 1 while text and waits are to be passed over now (with side effects)
// The frame composition while skipping: 1 when this granted frame is to be composed.
int ComposeWhileSkipping(int32_t frameCounter);
int32_t AggSkipEvery();  // the cached AGGSKIP composition step n (0: every frame)

int IsStickySkip();
int IsNextChoiceEnabled();
int IsPrevChoiceEnabled();
int IsLineRead();
void SetLineRead(int read);  // the line instruction's flag
void MarkLineRead();         // after a save file was loaded
int IsCapsAutoOrAuto();
int GetFastModeAR();
void SetFastModeAR(int flag);  // also writes the registry value "FastModeFlg_AR"

void RegisterSkipBuiltins();
// The interpreter's skip entries and the frame composition (portable part).
void InstallSkipInterpHooks();
// The engine's row: the interpreter hooks and the configuration and registry source.
void InstallSkipHooks();
