// The composition root of the data tools (dvcat): the data file system with the
// engine's search rules, and nothing of the interpreter or the media subsystems.
#include "core/platform/program_variant.h"
#include "shell/program_parts.h"

static void UseEngineVariant() { SetProgramKind(PROGRAM_ENGINE); }

static const ProgramPart kDataToolParts[] = {
    {"program variant", nullptr, UseEngineVariant},
};

void StartDataTool() {
  InstallParts(kDataToolParts, PROGRAM_PART_COUNT(kDataToolParts));
}
