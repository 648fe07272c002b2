// Shortcuts: programs [\ INST_GROUP] \ title holds the program, read-me and uninstaller
// links; the desktop holds the program link. All users' folders from Vista on.
#include "install/shortcuts.h"

#include <string.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "core/platform/box_seam.h"
#include "core/platform/system_info.h"
#include "install/folder_rights.h"
#include "install/install_path.h"
#include "install/install_resource_ids.h"
#include "install/install_sequence.h"
#include "install/installer_settings.h"

// Creates and deletes the installer's links through the shell's COM objects, so COM must be
// initialised on the calling thread. Creating and deleting share the same folder and name
// builders; old links are therefore found only while title, group and read-me settings give the
// same names. MakeLink joins those names with a target in the install folder and hands both to
// this function. The install sequence deletes old links before copying and creates new ones after
// it, when it is known whether the uninstaller was copied.
long CreateShortcut(const char *target, const char *linkPath, const char *description) {
  IShellLinkA *link = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void **)&link);
  if (FAILED(hr)) return hr;
  link->SetPath(target);
  link->SetDescription(description);
  char folder[INSTALL_PATH_BYTES];
  if (GetParentFolder(target, folder, sizeof folder) == 0) link->SetWorkingDirectory(folder);
  IPersistFile *file = nullptr;
  hr = link->QueryInterface(IID_IPersistFile, (void **)&file);
  if (SUCCEEDED(hr)) {
    WCHAR wide[INSTALL_PATH_BYTES];
    if (MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wide, INSTALL_PATH_BYTES) == 0)
      hr = E_INVALIDARG;
    else
      hr = file->Save(wide, TRUE);
    file->Release();
  }
  link->Release();
  return hr;
}

static int ShellFolder(int vistaCsidl, int olderCsidl, char *out) {
  out[0] = 0;
  int csidl = IsVistaOrLater() ? vistaCsidl : olderCsidl;
  // The last argument has Windows create the folder if it does not exist yet.
  return SHGetSpecialFolderPathA(nullptr, out, csidl, TRUE) ? 0 : -1;
}

// programs [\ INST_GROUP]; the title folder below it.
static int ProgramsGroup(char *out) {
  if (ShellFolder(CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, out) != 0) return -1;
  if (const char *group = GetInstGroup()) {
    char base[INSTALL_PATH_BYTES];
    // JoinPath must not read from the buffer it formats into, so the programs path is copied aside
    // first.
    strcpy(base, out);
    if (JoinPath(out, INSTALL_PATH_BYTES, base, group) != 0) return -1;
  }
  return 0;
}

int GetStartMenuFolder(char *out) {
  char group[INSTALL_PATH_BYTES];
  if (ProgramsGroup(group) != 0) return -1;
  return JoinPath(out, INSTALL_PATH_BYTES, group, GetGroupFolderName());
}

int GetDesktopFolder(char *out) { return ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY, out); }

enum LinkKind { LINK_PROGRAM, LINK_README, LINK_UNINSTALLER };

// The menu path comes without a trailing backslash. For menu "M", title "T" and read-me part "R"
// the names are "M\T.LNK" and "M\T R.LNK".
static int LinkName(const char *menu, LinkKind kind, char *out) {
  const char *title = GetTitle();
  switch (kind) {
    case LINK_PROGRAM: return FormatPath(out, INSTALL_PATH_BYTES, "%s\\%s.LNK", menu, title);
    case LINK_README:
      return FormatPath(out, INSTALL_PATH_BYTES, "%s\\%s %s.LNK", menu, title, GetInstReadme());
    case LINK_UNINSTALLER: return FormatPath(out, INSTALL_PATH_BYTES, "%s\\%s アンインストール.LNK", menu, title);
  }
  return -1;
}

static int MakeLink(const char *menu, LinkKind kind, const char *folder, const char *file) {
  char link[INSTALL_PATH_BYTES], target[INSTALL_PATH_BYTES];
  if (LinkName(menu, kind, link) != 0 || JoinPath(target, sizeof target, folder, file) != 0) return -1;
  return CreateShortcut(target, link, GetInstTo()) == S_OK ? 0 : -1;
}

int CreateStartMenuShortcuts(const char *folder) {
  char programs[INSTALL_PATH_BYTES], menu[INSTALL_PATH_BYTES];
  if (ShellFolder(CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, programs) != 0) return -1;
  if (const char *group = GetInstGroup()) {
    char path[INSTALL_PATH_BYTES];
    // CreateDirectoryA makes one level only, so the group folder has to come before the title
    // folder. It fails on an existing folder, and so full access is granted only to folders
    // created here.
    if (JoinPath(path, sizeof path, programs, group) == 0 && CreateDirectoryA(path, nullptr))
      GrantFolderFullAccess(path);
  }
  if (GetStartMenuFolder(menu) != 0) return -1;
  if (CreateDirectoryA(menu, nullptr)) GrantFolderFullAccess(menu);
  // Failures are collected instead of returned at once, so one link that cannot be made does not
  // keep the others from being tried.
  int failed = MakeLink(menu, LINK_PROGRAM, folder, GetExeName());
  if (const char *readme = GetReadmeTarget()) failed |= MakeLink(menu, LINK_README, folder, readme);
  if (IsUninstallerCopied()) failed |= MakeLink(menu, LINK_UNINSTALLER, folder, "UnInst.exe");
  return failed ? -1 : 0;
}

void DeleteStartMenuShortcuts() {
  char menu[INSTALL_PATH_BYTES], link[INSTALL_PATH_BYTES];
  if (GetStartMenuFolder(menu) != 0) return;
  if (LinkName(menu, LINK_PROGRAM, link) == 0) DeleteFileA(link);
  if (GetReadmeTarget() && LinkName(menu, LINK_README, link) == 0) DeleteFileA(link);
  // Tried without asking the uninstaller flag, because that flag speaks of the current run and the
  // link may stem from an earlier one.
  if (LinkName(menu, LINK_UNINSTALLER, link) == 0) DeleteFileA(link);
  RemoveDirectoryA(menu);  // stays when not empty
  char group[INSTALL_PATH_BYTES];
  // Without a group, ProgramsGroup gives the programs folder itself, so the group setting is
  // checked first. The title folder must already be gone, since only an empty folder can be
  // removed.
  if (GetInstGroup() && ProgramsGroup(group) == 0) RemoveDirectoryA(group);
}

void DeleteDesktopShortcut() {
  char desktop[INSTALL_PATH_BYTES], link[INSTALL_PATH_BYTES];
  if (GetDesktopFolder(desktop) == 0 && LinkName(desktop, LINK_PROGRAM, link) == 0) DeleteFileA(link);
}

int CreateDesktopShortcut(const char *folder) {
  char desktop[INSTALL_PATH_BYTES];
  if (GetDesktopFolder(desktop) != 0) return -1;
  return MakeLink(desktop, LINK_PROGRAM, folder, GetExeName());
}

static INT_PTR CALLBACK MakeShortcutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Only the pointer is kept; the caller's folder text stays valid because the dialog is modal.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    CheckDlgButton(dialog, IDC_SHORTCUT_CHECK, BST_CHECKED);
    RECT r;
    GetWindowRect(dialog, &r);
    SetWindowPos(dialog, HWND_TOPMOST, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // Cancelling or clearing the check box closes the dialog without a link. A link that cannot be
    // made is not reported.
    if (LOWORD(wParam) == IDOK && IsDlgButtonChecked(dialog, IDC_SHORTCUT_CHECK) == BST_CHECKED)
      CreateDesktopShortcut((const char *)GetWindowLongPtrA(dialog, DWLP_USER));
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

void AskDesktopShortcut(const char *folder) {
  // With an answerer set, no window opens, and its OK stands for pressing OK with the box checked.
  if (BoxAnswerer answer = GetBoxAnswerer()) {
    BoxRequest request = {"dialog", "MAKESHORTCUT", "", 0, nullptr};
    if (answer(request) == BOX_IDOK) CreateDesktopShortcut(folder);
    return;
  }
  DialogBoxParamA(GetModuleHandleA(nullptr), "MAKESHORTCUT", nullptr, MakeShortcutDlgProc, (LPARAM)folder);
}
