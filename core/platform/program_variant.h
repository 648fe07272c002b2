// Which program this is. The engine and the setup program link the same data-file,
// configuration, registry and box modules; the installer's differences (machine-wide
// registry key, boxes without owner or caption, a pump that dispatches every message,
// a plain-file fallback for data lookups) are chosen from this record.
#pragma once

enum ProgramKind { PROGRAM_ENGINE = 0, PROGRAM_INSTALLER = 1 };

struct ProgramVariant {
  ProgramKind kind;
};

void SetProgramKind(ProgramKind kind);  // set once by each program's entry
ProgramKind GetProgramKind();
inline int IsInstallerProgram() { return GetProgramKind() == PROGRAM_INSTALLER; }
