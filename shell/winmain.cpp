// Program entry of the engine: the start-up, then the driver loop.
#include <windows.h>

#include "shell/engine_run.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  if (RunStartup(instance, commandLine, show)) RunDriverLoop();
  return 0;
}
