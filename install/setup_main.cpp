// Program entry of the setup program.
#include <windows.h>

#include "core/platform/program_variant.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  SetProgramKind(PROGRAM_INSTALLER);
  return 0;
}
