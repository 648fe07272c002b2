// The installer's composition root, apart from the engine's so that install.exe links
// none of the engine's parts: the program variant that gives the shared data-file,
// configuration, registry and box modules their installer behaviour.
#include "core/platform/program_variant.h"
#include "shell/program_parts.h"

static void UseInstallerVariant() { SetProgramKind(PROGRAM_INSTALLER); }

static const ProgramPart kInstallerParts[] = {
    {"program variant", nullptr, UseInstallerVariant},
};

void StartInstaller() {
  InstallParts(kInstallerParts, PROGRAM_PART_COUNT(kInstallerParts));
}
