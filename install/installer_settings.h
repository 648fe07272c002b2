// The installer's settings from the game's configuration files, the single-instance
// names, and its state values in the machine-wide key Software\<REG_GLOBAL>\<REG_LOCAL>.
#pragma once
#include <stdint.h>

const char *GetRegGlobal();
const char *GetRegLocal();
int32_t GetTotalDisks();     // TOTAL_DISKS clamped to 1..31
int32_t GetDiskId();         // DISK_ID clamped to 1..GetTotalDisks()
uint32_t GetDiskBit();       // 1 << (DISK_ID - 1)
uint32_t GetAllDisksMask();  // 2^TOTAL_DISKS - 1
const char *GetTitle();
const char *GetGroupFolderName();
const char *GetUninstallMutexName();  // "<title> アンインストール"
const char *GetInstGroup();           // null when empty
const char *GetInstFol();             // null when empty
const char *GetInstTo();
const char *GetExeName();
const char *GetInstReadme();  // INSTREADME, the read-me link's name part
int32_t GetInstMakeFol();
// INSTREADMEFL when it names a file (neither empty nor starting with "-"), else null.
const char *GetReadmeTarget();
void ResetInstallerSettings();  // forget the cached answers (tests)

// Machine-wide state values (IsInst, InstTo, MultiInstStat).
void ReadMachineValue(const char *name, const char *defaultText, char *out, int size);
int32_t ReadMachineInt(const char *name, int32_t defaultValue);
int WriteMachineValue(const char *name, const char *text);
int WriteMachineInt(const char *name, int32_t value);

// Creates (or opens) the machine-wide key with full access: 0, or -1 when refused.
int ProbeMachineKey();
// Tests inject the rights layer's answer (0 granted, -1 refused); null: the real probe.
void SetMachineKeyProbe(int (*probe)());
