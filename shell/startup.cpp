// The engine's start-up sequence, from the mode and configuration file to the end of
// the initialisation run of the start object: the order and the first steps (mode,
// configuration, folders, single instance, crash flag).
#include "shell/engine_run.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <initializer_list>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/datafs/datafile.h"
#include "core/interp/diag_mode.h"
#include "core/platform/box_seam.h"
#include "core/platform/msgbox.h"
#include "core/platform/process_exit.h"
#include "core/platform/syshelpers.h"
#include "core/util/random.h"
#include "core/util/sjis.h"
#include "shell/launcher_notice.h"
#include "shell/movie_registry.h"
#include "shell/program_parts.h"
#include "shell/startup_fastread.h"
#include "shell/startup_state.h"
#include "shell/startup_steps.h"
#include "shell/user_paths.h"

static PageRecord *g_startFrontBuffer;

PageRecord *StartFrontBuffer() { return g_startFrontBuffer; }
void SetStartFrontBuffer(PageRecord *page) { g_startFrontBuffer = page; }

int RunStartup(HINSTANCE instance, const char *commandLine, int show) {
  StartupBasics();
  StartupModeAndConfig(instance);
  StartupFolders();
  StartupHosts();
  StartupLauncherNotice();
  StartupSingleInstance();
  StartupCrashFlag();
  StartupArchiveGroups();
  StartupWindow(instance, show, commandLine ? commandLine : "");
  StartupScreenSaverAndTimer();
  return StartupInitRun();
}

void StartupBasics() {
  CoInitialize(nullptr);
  InitCommonControls();
  RegisterScreenSaverRestore();
  Startup().statusBarWindow = nullptr;
  Startup().discardHddCache = 0;
  RandSeed(static_cast<uint32_t>(time(nullptr)));
}

// The update and fastdata groups decide the mode: a loose folder development, a
// version-3 archive product; nothing deciding leaves product mode.
static void MountModeGroups() {
  SetDiagMode(-2);
  char name[32];
  for (const char *family : {"update", "fastdata"}) {
    for (int n = 12; n >= 0; --n) {
      if (n) snprintf(name, sizeof name, "%s%d", family, n);
      else snprintf(name, sizeof name, "%s", family);
      SetDiagMode(OpenArchiveGroup(name, 0));
    }
  }
  if (GetDiagMode() == -2) SetDiagMode(2);
}

static void ConfigFileName(HINSTANCE instance, char *name, int size) {
  name[0] = ' ';
  name[1] = 0;
  LoadStringA(instance, 1, name, size);
  if (name[0] == ' ' || name[0] == 0) SjisCopy(name, size, "dorvak.env");
}

// The program's own folder (a drive root keeps its backslash) becomes the current one.
static void EnterProgramFolder() {
  char path[MAX_PATH + 1];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  path[n] = 0;
  char *cut = const_cast<char *>(SjisFindLastChar(path, '\\'));
  if (!cut) return;
  if (cut > path && cut[-1] == ':') cut[1] = 0;
  else *cut = 0;
  SetCurrentDirectoryA(path);
}

void StartupModeAndConfig(HINSTANCE instance) {
  char name[2048];
  for (int pass = 0;; ++pass) {
    MountModeGroups();
    ConfigFileName(instance, name, sizeof name);
    if (DataFileExists(name)) break;
    if (pass == 0) {
      EnterProgramFolder();
      continue;
    }
    ErrorBox("起動に必要なファイルが不足しています。\nインストールの異常終了、起動するフォルダ異常、等を確認してください。\n"
             "ショートカットからの起動は作業フォルダの設定をご確認ください。");
    EndProcessNow(-1);
  }
  LoadConfigFile(name);
  // Every part's hooks and built-ins, now that the keys they read at install are there.
  StartEngine();
  Startup().fastReadFolder[0] = 0;
  SetUserDataFolder("");
}

static int SameDriveLetter(char a, char b) {
  if (a >= 'a' && a <= 'z') a = char(a - 'a' + 'A');
  if (b >= 'a' && b <= 'z') b = char(b - 'a' + 'A');
  return a == b;
}

// Development: the fast-read file's first line names the user-data folder; off the
// current (fixed) drive it is also the data folder and the archive cache's folder.
static void FastReadFirstPass() {
  char folder[FAST_READ_LINE_BYTES];
  if (ReadFastReadLine(FAST_READ_FOLDER_LINE, folder, sizeof folder) != 0) return;
  char savedata[USER_FOLDER_BYTES + 16];
  const char *last = SjisFindLastChar(folder, '\\');
  snprintf(savedata, sizeof savedata, "%s%ssavedata", folder, last && last[1] == 0 ? "" : "\\");
  MakeDirectoryPath(savedata);  // a failure shows later, when a file cannot be written
  SetUserDataFolder(folder);
  StartupState &s = Startup();
  SjisCopy(s.fastReadFolder, sizeof s.fastReadFolder, folder);
  char current[MAX_PATH + 1] = "";
  GetCurrentDirectoryA(sizeof current, current);
  if (SameDriveLetter(folder[0], current[0])) s.fastReadFolder[0] = 0;
  const char drive[4] = {current[0], ':', '\\', 0};
  if (current[0] && GetDriveTypeA(drive) == DRIVE_FIXED) s.fastReadFolder[0] = 0;
  if (s.fastReadFolder[0]) SetDataFolder(s.fastReadFolder);
}

void StartupFolders() {
  if (!IsProductMode()) FastReadFirstPass();
  if (!UserDataFolder()[0]) {
    char current[USER_FOLDER_BYTES] = "";
    DWORD n = GetCurrentDirectoryA(sizeof current, current);
    if (n == 0 || n >= sizeof current) current[0] = 0;
    SetUserDataFolder(current);
    if (current[0]) SetDataFolder(current);
  }
  if (ConfigKeyInt(CFG_SAVETOMYDOC) == 1) {
    char documents[MAX_PATH + 1];
    if (GetShellFolderPath(nullptr, CSIDL_PERSONAL, documents)) {
      char folder[USER_FOLDER_BYTES];
      snprintf(folder, sizeof folder, "%s\\%s\\%s", documents, ConfigKeyText(CFG_INSTFOL), ConfigKeyText(CFG_INSTTO));
      CreateDirectoryPath(folder);
      SetUserDataFolder(folder);
    }
  }
}

void StartupLauncherNotice() {
  if (IsVistaOrLater()) NotifyLaunchers(GetTitleBarText());
}

// One engine per title. The mutex stays open until the process ends; the setup program
// looks for the same name.
void StartupSingleInstance() {
  const char *title = GetTitleBarText();
  HANDLE mutex = CreateMutexA(nullptr, TRUE, title);
  if (!mutex) {
    ErrorBox("多重起動の確認ができませんでした。起動を中止します。");
    EndProcessNow(-1);
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    SeamMessageBox(nullptr, "既に起動中です", title, BOX_ICONERROR);
    EndProcessNow(0);
  }
}

void StartupCrashFlag() {
  const char *global = GetRegGlobalKey(), *local = GetRegLocalKey();
  if (RegReadUserInt(global, local, "AbnormalTerminateFlg", 0) != 0 && !IsProductMode()) {
    int answer = SeamMessageBox(nullptr,
                                "前回のプログラム実行時に異常終了が確認されました。\n"
                                "繰り返し異常終了が確認される場合はＨＤＤキャッシュの破損が考えられます。\n\n"
                                "ＨＤＤキャッシュを破棄しますか？（推奨）\n",
                                "異常終了の検出", BOX_YESNO | BOX_ICONWARNING);
    if (answer == BOX_IDYES) Startup().discardHddCache = 1;
  }
  // 1 until an orderly exit writes 0: the next start sees a run that did not end in order.
  RegWriteUserStringFlush(global, local, "AbnormalTerminateFlg", "1");
  RestoreMciExtensions();
  PatchMciExtensions();
}
