// The program variant record; the engine is the default.
#include "core/platform/program_variant.h"

static ProgramVariant g_programVariant = {PROGRAM_ENGINE};

void SetProgramKind(ProgramKind kind) { g_programVariant.kind = kind; }
ProgramKind GetProgramKind() { return g_programVariant.kind; }
