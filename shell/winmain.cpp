// Program entry of the engine.
#include <windows.h>

#include "core/platform/program_variant.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  SetProgramKind(PROGRAM_ENGINE);
  return 0;
}
