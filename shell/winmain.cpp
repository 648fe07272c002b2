// Program entry of the engine.
#include <windows.h>

#include "shell/program_parts.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  StartEngine();
  return 0;
}
