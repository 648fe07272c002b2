// RunInstall and its steps: the folder choice through the "SETUP" dialog, the BIN files
// with the uninstall entry, and the machine-wide state of single- and multi-disc runs.
#include "install/install_sequence.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <shlobj.h>

#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/platform/box_seam.h"
#include "core/platform/msgbox.h"
#include "core/platform/system_info.h"
#include "install/copy_engine.h"
#include "install/folder_rights.h"
#include "install/font_prebuild.h"
#include "install/install_path.h"
#include "install/install_resource_ids.h"
#include "install/installer_settings.h"
#include "install/shortcuts.h"

// Carries out one medium's share of an installation. RunInstall either resumes with the stored
// disc mask and folder or asks for a folder, then copies the files and stores the grown mask or
// the finished state. The folder dialog works on a single buffer, which holds the proposal on the
// way in and the typed text on the way out. This flag is set while the BIN files are copied and
// read when the Start menu links are made, so copying has to come first.
static int g_uninstallerCopied;  // "UnInst.exe" was copied in this run
int IsUninstallerCopied() { return g_uninstallerCopied; }

static char WindowsDrive() {
  char windows[MAX_PATH] = "C:\\";
  GetWindowsDirectoryA(windows, sizeof windows);
  return windows[0];
}

static void ProposeFolder(char *out) {
  char base[INSTALL_PATH_BYTES];
  // The base ends with a backslash in both cases, "C:\" or "C:\Program Files\", which is why the
  // formats below put none after it.
  FormatPath(base, sizeof base, "%c:\\%s", WindowsDrive(), ConfigKeyInt(CFG_INSTTOPROGRAM) ? "Program Files\\" : "");
  if (const char *fol = GetInstFol())
    FormatPath(out, INSTALL_PATH_BYTES, "%s%s\\%s", base, fol, GetInstTo());
  else
    FormatPath(out, INSTALL_PATH_BYTES, "%s%s", base, GetInstTo());
  // The folder of an earlier finished installation replaces the computed proposal, so installing
  // again leads to the same place unless the user changes it.
  if (ReadMachineInt("IsInst", 0) != 0) {
    char earlier[INSTALL_PATH_BYTES];
    ReadMachineValue("InstTo", "", earlier, sizeof earlier);
    if (earlier[0]) strcpy(out, earlier);
  }
}

static void BrowseInstallFolder(HWND owner) {
  char picked[MAX_PATH] = "";
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = picked;
  info.lpszTitle = "フォルダを作成する場所を選択してください";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  LPITEMIDLIST item = SHBrowseForFolderA(&info);
  if (!item) return;
  int ok = SHGetPathFromIDListA(item, picked);
  // The item list belongs to the caller, so it is freed before the result is looked at and both
  // outcomes release it.
  CoTaskMemFree(item);
  if (!ok) return;
  char proposal[INSTALL_PATH_BYTES], withFol[INSTALL_PATH_BYTES];
  const char *fol = GetInstFol();
  // The middle folder is added only when the picked path does not contain it yet. With "F" as
  // middle and "G" as install folder, "D:\X" gives "D:\X\F\G" and "D:\F" gives "D:\F\G". If a path
  // does not fit, the edit field keeps its text.
  if (fol && !strstr(picked, fol)) {
    if (JoinPath(withFol, sizeof withFol, picked, fol) != 0) return;
  } else if (FormatPath(withFol, sizeof withFol, "%s", picked) != 0) {
    return;
  }
  if (JoinPath(proposal, sizeof proposal, withFol, GetInstTo()) != 0) return;
  SetDlgItemTextA(owner, IDC_INSTALL_FOLDER, proposal);
}

struct SetupDialogState {
  char *folder;  // proposal in, typed folder out
};

static INT_PTR CALLBACK SetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The state pointer has to outlive this message, because the later WM_COMMAND reads it back.
    // It points into ChooseInFolder's stack frame, which stays valid while the modal dialog runs.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    SendDlgItemMessageA(dialog, IDC_INSTALL_FOLDER, EM_LIMITTEXT, INSTALL_PATH_BYTES - 1, 0);
    SetDlgItemTextA(dialog, IDC_INSTALL_FOLDER, ((SetupDialogState *)lParam)->folder);
    RECT r;
    GetWindowRect(dialog, &r);
    SetWindowPos(dialog, HWND_TOPMOST, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  SetupDialogState *state = (SetupDialogState *)GetWindowLongPtrA(dialog, DWLP_USER);
  switch (LOWORD(wParam)) {
    case IDOK:
      GetDlgItemTextA(dialog, IDC_INSTALL_FOLDER, state->folder, INSTALL_PATH_BYTES);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case IDC_BROWSE: BrowseInstallFolder(dialog); return TRUE;
  }
  return FALSE;
}

static int ChooseInFolder(char *out) {
  char typed[INSTALL_PATH_BYTES];
  ProposeFolder(typed);
  SetupDialogState state = {typed};
  // IDOK ends the dialog with 1; cancelling gives 0 and a dialog that cannot be created gives -1,
  // and both stop here.
  if (DialogBoxParamA(GetModuleHandleA(nullptr), "SETUP", nullptr, SetupDlgProc, (LPARAM)&state) != 1) return -1;
  char path[INSTALL_PATH_BYTES];
  switch (NormaliseInstallPath(typed, WindowsDrive(), GetInstMakeFol(), GetInstTo(), path)) {
    case INSTALL_PATH_OK: break;
    case INSTALL_PATH_NETWORK:
      ErrorBox("ネットワークドライブには対応していません。\nローカルドライブを選択して下さい。");
      return -1;
    case INSTALL_PATH_ROOT: ErrorRetryBox("ルートにはインストールできません"); return -1;
    case INSTALL_PATH_TOO_LONG: ErrorBox("指定された場所には書き込み出来ません。"); return -1;
  }
  if (!YesNoBox("[%s]にインストールします", path)) return -1;
  // Written only after the confirmation, so a refusal leaves the caller's buffer as it was.
  strcpy(out, path);
  return 0;
}

int ChooseInstallFolder(char *out) {
  char current[MAX_PATH] = "";
  // Later steps open relative paths such as "BIN\...", so the current folder is put back after the
  // dialogs, whether a folder was chosen or not.
  GetCurrentDirectoryA(sizeof current, current);
  int r = ChooseInFolder(out);
  SetCurrentDirectoryA(current);
  return r;
}

static int IsFolder(const char *path) {
  DWORD a = GetFileAttributesA(path);
  // The error value has all bits set and would pass the directory test, so it has to be ruled out
  // first.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Nonzero means success here, unlike the path functions it calls, which return 0. A path that does
// not fit counts as a failed copy.
static int CopyBinFile(const char *folder, const char *source, const char *target) {
  char from[INSTALL_PATH_BYTES], to[INSTALL_PATH_BYTES];
  return FormatPath(from, sizeof from, "BIN\\%s", source) == 0 && JoinPath(to, sizeof to, folder, target) == 0 &&
         CopyFileWithProgress(from, to, 0);
}

static int CopyBinFileReported(const char *folder, const char *source, const char *target) {
  if (CopyBinFile(folder, source, target)) return 1;
  if (IsCopyCancelled())
    ErrorBox("ファイル[%s]のコピーを中止しました。", source);
  else
    ErrorBox("ファイル[%s]のコピーに失敗しました。\nインストール先の容量を確認してください。", source);
  return 0;
}

// The uninstall entry; its command is quoted, since install folders hold blanks.
static void WriteUninstallEntry(const char *folder) {
  // The 16 extra bytes cover two quotes, the backslash, the ten characters of "UnInst.exe" and the
  // terminator, 14 in all, so the longest folder still fits.
  char key[REG_PATH_BYTES], command[INSTALL_PATH_BYTES + 16];
  if (FormatPath(key, sizeof key, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DorvakApp%s", GetTitle()) !=
          0 ||
      FormatPath(command, sizeof command, "\"%s\\UnInst.exe\"", folder) != 0)
    return;
  RegWriteString(HKEY_LOCAL_MACHINE, key, "DisplayName", GetTitle(), 0);
  RegWriteString(HKEY_LOCAL_MACHINE, key, "UninstallString", command, 0);
}

int CopyBinFiles(const char *folder) {
  // A medium without this folder is no error: nothing is copied and the uninstaller flag stays 0.
  if (!IsFolder("bin")) return 0;
  OpenCopyProgress();
  // The uninstaller is optional. If its copy fails, no message appears, and neither the uninstall
  // entry nor its link is made.
  if (CopyBinFile(folder, "UnInst.exe", "UnInst.exe")) {
    WriteUninstallEntry(folder);
    g_uninstallerCopied = 1;
  }
  int ok;
  // On a multi-disc set a failed copy of the program file is passed over and AAssist.bin alone
  // decides the result; on a single disc the program file is required.
  if (GetTotalDisks() > 1) {
    CopyBinFile(folder, GetExeName(), GetExeName());
    ok = CopyBinFileReported(folder, "AAssist.bin", "AAssist.bin");
  } else {
    ok = CopyBinFileReported(folder, GetExeName(), GetExeName());
  }
  CloseProgressDialog();
  return ok ? 0 : 1;
}

int RunInstall() {
  g_uninstallerCopied = 0;
  // Probed before any question, so a user without the rights is not led through the folder choice
  // first.
  if (ProbeMachineKey() != 0) {
    ErrorBox("インストールにはAdministrator権限が必要です。");
    return -1;
  }
  uint32_t done = 0;
  char folder[INSTALL_PATH_BYTES] = "";
  if (GetTotalDisks() > 1) {
    done = (uint32_t)ReadMachineInt("MultiInstStat", 0);
    ReadMachineValue("InstTo", "", folder, sizeof folder);
  }
  // A single-disc run never reads the mask, so it always counts as fresh.
  int fresh = done == 0;
  int deleteEarlier = 0;
  if (!fresh) {
    if (SeamMessageBox(nullptr, "インストールを継続します。宜しいですか？", GetTitle(),
                       BOX_OKCANCEL | BOX_ICONQUESTION | BOX_TOPMOST) != BOX_IDOK) {
      // Declining clears the mask, so the next start asks for a folder instead of offering to
      // continue.
      WriteMachineValue("MultiInstStat", "0");
      WriteMachineValue("IsInst", "0");
      return -1;
    }
    // With done = 5 (binary 101), disc 3 has bit 4 and ends here, while disc 2 has bit 2 and goes
    // on.
    if (done & GetDiskBit()) return 1;
  } else {
    // Earlier copies are deleted only from the folder of an earlier finished
    // installation, never from whatever folder the user picks.
    char earlier[INSTALL_PATH_BYTES] = "";
    // Has to be read before IsInst is reset further down, or the earlier folder would no longer be
    // recognised.
    if (ReadMachineInt("IsInst", 0) == 1) ReadMachineValue("InstTo", "", earlier, sizeof earlier);
    if (ChooseInstallFolder(folder) != 0) {
      ErrorBox("インストールを中止しました");
      return -1;
    }
    // The comparison ignores case, so "C:\Game" and "c:\game" count as the same folder.
    deleteEarlier = earlier[0] && lstrcmpiA(earlier, folder) == 0;
    if (CreateFolderPath(folder) != 0) {
      ErrorBox("指定された場所には書き込み出来ません。");
      return -1;
    }
    if (ProbeWritable(folder) != 0) {
      ErrorBox("指定された場所には書き込み出来ません。\nインストールにはAdministrator権限が必要です。");
      return -1;
    }
    PrepareSaveFolder(folder);
  }
  // Cleared before the first file is touched, so that a failed or cancelled copy does not leave
  // the machine marked as installed.
  WriteMachineValue("IsInst", "0");
  // Only the first medium removes old links; a continued installation leaves them alone.
  if (fresh) {
    DeleteStartMenuShortcuts();
    DeleteDesktopShortcut();
  }
  // A failure returns before the mask is stored, so this medium's bit stays unset and the medium
  // can be run again.
  if (CopyFileList(folder, deleteEarlier) != 0 || CopyBinFiles(folder) != 0) return -1;
  uint32_t mask = done | GetDiskBit();
  // With three discs the full mask is 7. Disc 2 after disc 1 gives 1 | 2 = 3, which is stored for
  // the next medium; disc 3 then gives 7 and falls through to the finishing steps.
  if (GetTotalDisks() > 1 && mask != GetAllDisksMask()) {
    WriteMachineInt("MultiInstStat", (int32_t)mask);
    WriteMachineValue("InstTo", folder);
    return 1;
  }
  WriteMachineValue("MultiInstStat", "0");
  WriteMachineValue("IsInst", "1");
  WriteMachineValue("InstTo", folder);
  if (!IsVistaOrLater()) {
    PrebuildFontCache();
    PrebuildFontCache2();
  }
  char assist[INSTALL_PATH_BYTES];
  // Removes the copy made by the multi-disc branch of CopyBinFiles. On a single disc there may be
  // none, and the failed delete is ignored.
  if (JoinPath(assist, sizeof assist, folder, "AAssist.bin") == 0) DeleteFileA(assist);
  CreateStartMenuShortcuts(folder);
  AskDesktopShortcut(folder);
  InfoBox("インストールを終了しました。");
  return 0;
}
