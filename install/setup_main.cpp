// Program entry of the setup program.
#include <windows.h>

#include "install/installer_main.h"
#include "shell/program_parts.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  StartInstaller();
  return InstallerMain();
}
