// Installer start-up: COM and common controls, the medium's folder, archive groups,
// settings files, the guards against a running game or uninstaller.
#include "install/installer_main.h"

#include <string.h>
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "core/config/config.h"
#include "core/datafs/datafile.h"
#include "core/platform/msgbox.h"
#include "install/install_path.h"
#include "install/install_sequence.h"
#include "install/installer_settings.h"

// Prepares the process and decides whether an installation may start. The current folder is moved
// to the program's own folder first, because the archives and settings files are then opened by
// relative names. The settings must be loaded before the mutex checks, since the mutex names are
// built from the title in them. The exit code tells only whether the settings loaded: a taken
// mutex or a failed RunInstall still ends with 0.
void SetCurrentDirToProgram() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  char folder[MAX_PATH];
  if (GetParentFolder(path, folder, sizeof folder) != 0) return;
  // "D:" alone names the current folder of that drive, not its root, so a program lying in "D:\"
  // needs the backslash back.
  if (strlen(folder) == 2 && folder[1] == ':') strcat(folder, "\\");
  SetCurrentDirectoryA(folder);
}

static BOOL CALLBACK CloseMediaExchangeProc(HWND window, LPARAM) {
  char title[64];
  if (GetWindowTextA(window, title, sizeof title) > 0 && strcmp(title, "- メディア交換 -") == 0)
    PostMessageA(window, WM_QUIT, 0, 0);
  return TRUE;
}

void CloseMediaExchangeWindows() { EnumWindows(CloseMediaExchangeProc, 0); }

int LoadInstallerSettings() {
  if (DataFileExists("bin\\MultiInst.env")) LoadConfigFile("bin\\MultiInst.env");
  if (DataFileExists("MultiInst.env")) LoadConfigFile("MultiInst.env");
  char name[INSTALL_PATH_BYTES] = "";
  // A missing string resource or one starting with a blank selects the default name.
  if (LoadStringA(GetModuleHandleA(nullptr), 1, name, sizeof name) <= 0 || name[0] == ' ')
    strcpy(name, "dorvak.env");
  if (!DataFileExists(name)) {
    ErrorBox("起動に必要なファイルが不足しています。\nインストールの異常終了、起動するフォルダ異常、等を確認してください。");
    return -1;
  }
  LoadConfigFile(name);
  return 0;
}

// 1 when the named mutex exists already (or cannot be made): someone runs.
static int MutexTaken(const char *name) {
  HANDLE m = CreateMutexA(nullptr, FALSE, name);
  // An existing mutex still yields a valid handle, so only the error code tells the cases apart,
  // and it must be read before another call changes it.
  int taken = !m || GetLastError() == ERROR_ALREADY_EXISTS;
  if (m) CloseHandle(m);
  return taken;
}

int InstallerMain() {
  CoInitialize(nullptr);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_ANIMATE_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  SetCurrentDirToProgram();
  OpenArchiveGroup("install", 0);
  for (int k = 9; k >= 1; --k) {
    char group[16];
    wsprintfA(group, "fastdata%d", k);
    OpenArchiveGroup(group, 0);
  }
  OpenArchiveGroup("fastdata", 0);
  SetLooseFilesAllowed(1);
  int code = 0;
  if (LoadInstallerSettings() != 0)
    code = -1;
  else if (!MutexTaken(GetUninstallMutexName()) && !MutexTaken(GetTitle())) {
    CloseMediaExchangeWindows();
    RunInstall();
  }
  CoUninitialize();
  return code;
}
