// The parts a program is made of: each row names a subsystem piece, the routine that
// registers its built-in table and the routine that fills the interpreter hooks (or
// data adapters) it owns. Every program's start routine installs its own table.
#pragma once

struct ProgramPart {
  const char *name;
  void (*registerBuiltins)();  // null: the part offers no built-ins
  void (*installHooks)();      // null: the part owns no hooks
};

// Installs the rows in order, once per program: a row's built-ins first, then its
// hooks, so a later row can wrap what an earlier one installed.
inline void InstallParts(const ProgramPart *parts, int count) {
  static int installed;
  if (installed) return;
  installed = 1;
  for (int k = 0; k < count; ++k) {
    if (parts[k].registerBuiltins) parts[k].registerBuiltins();
    if (parts[k].installHooks) parts[k].installHooks();
  }
}

#define PROGRAM_PART_COUNT(table) int(sizeof(table) / sizeof *(table))

// dorvak.exe and dvrun: the whole engine.
void StartEngine();
// install.exe: the installer's pieces only (shell/start_installer.cpp).
void StartInstaller();
// dvcat and other data tools: the data file system as the engine sees it.
void StartDataTool();
