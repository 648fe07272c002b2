// Installer settings with their cached answers, and the machine-wide state key.
#include "install/installer_settings.h"

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "core/config/config_keys.h"
#include "core/config/registry.h"

// Turns configuration entries into the installer's answers and keeps its state in one registry
// key. The three numbers here are worked out on first use, with -1 meaning not yet asked, so the
// configuration has to be loaded before the first call or the cache reset afterwards. Text answers
// are looked up on each call. State numbers are stored as decimal text, and reading, writing and
// the rights probe share the same pair of key names.
static int32_t g_totalDisks = -1, g_diskId = -1, g_instMakeFol = -1;
static int (*g_probe)();

void ResetInstallerSettings() { g_totalDisks = g_diskId = g_instMakeFol = -1; }

const char *GetRegGlobal() { return ConfigKeyText(CFG_REG_GLOBAL); }
const char *GetRegLocal() { return ConfigKeyText(CFG_REG_LOCAL); }

int32_t GetTotalDisks() {
  if (g_totalDisks < 0) {
    int32_t v = ConfigKeyInt(CFG_TOTAL_DISKS);
    g_totalDisks = v < 1 ? 1 : v > 31 ? 31 : v;  // one bit per medium in a 32-bit mask
  }
  return g_totalDisks;
}

int32_t GetDiskId() {
  if (g_diskId < 0) {
    int32_t v = ConfigKeyInt(CFG_DISK_ID);
    // Clamping to the disc total keeps the medium's bit inside the full mask: DISK_ID 5 of 3 discs
    // counts as 3.
    g_diskId = v < 1 ? 1 : v > GetTotalDisks() ? GetTotalDisks() : v;
  }
  return g_diskId;
}

uint32_t GetDiskBit() { return 1u << ((GetDiskId() - 1) & 31); }
// Three discs give 8 - 1 = 7. The limit of 31 keeps the shift below the width of the type, where
// 32 would be undefined.
uint32_t GetAllDisksMask() { return (1u << GetTotalDisks()) - 1; }

const char *GetTitle() { return ConfigKeyText(CFG_TITLEBAR); }
const char *GetGroupFolderName() { return GetTitle(); }

const char *GetUninstallMutexName() {
  // The buffer is shared by all calls: the pointer stays valid, but the next call writes the text
  // again.
  static char name[600];
  snprintf(name, sizeof name, "%s アンインストール", GetTitle());
  return name;
}

// Folds empty text into null, so callers need a single test to see whether a setting is present.
static const char *OrNull(const char *text) { return text && *text ? text : nullptr; }
const char *GetInstGroup() { return OrNull(ConfigKeyText(CFG_INST_GROUP)); }
const char *GetInstFol() { return OrNull(ConfigKeyText(CFG_INSTFOL)); }
const char *GetInstTo() { return ConfigKeyText(CFG_INSTTO); }
const char *GetExeName() { return ConfigKeyText(CFG_EXENAME); }
const char *GetInstReadme() { return ConfigKeyText(CFG_INSTREADME); }

int32_t GetInstMakeFol() {
  if (g_instMakeFol < 0) g_instMakeFol = ConfigKeyInt(CFG_INSTMAKEFOL);
  return g_instMakeFol;
}

const char *GetReadmeTarget() {
  const char *target = ConfigKeyText(CFG_INSTREADMEFL);
  return target && *target && *target != '-' ? target : nullptr;
}

void ReadMachineValue(const char *name, const char *defaultText, char *out, int size) {
  RegReadUserString(GetRegGlobal(), GetRegLocal(), name, defaultText, out, size);
}

int32_t ReadMachineInt(const char *name, int32_t defaultValue) {
  char text[32];
  char fallback[16];
  // The default travels as text, so a missing value goes through the same parsing as a stored one.
  // Text without leading digits reads as 0.
  snprintf(fallback, sizeof fallback, "%d", (int)defaultValue);
  ReadMachineValue(name, fallback, text, sizeof text);
  return (int32_t)strtol(text, nullptr, 10);
}

int WriteMachineValue(const char *name, const char *text) {
  return RegWriteUserString(GetRegGlobal(), GetRegLocal(), name, text);
}

int WriteMachineInt(const char *name, int32_t value) {
  char text[16];
  snprintf(text, sizeof text, "%d", (int)value);
  return WriteMachineValue(name, text);
}

void SetMachineKeyProbe(int (*probe)()) { g_probe = probe; }

int ProbeMachineKey() {
  if (g_probe) return g_probe();
  char path[REG_PATH_BYTES];
  if (BuildGameKeyPath(GetRegGlobal(), GetRegLocal(), path) != 0) return -1;
  HKEY key;
  DWORD disposition;
  // Full access is requested so that missing rights show up now and not at the first write. The
  // key remains even if the user cancels later.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return -1;
  RegCloseKey(key);
  return 0;
}
