// The install file list: sizing, the delete pass over an earlier installation, and the
// copy of each entry (a plain name, or "|" and a mask with at most one sub-folder).
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "core/platform/box_seam.h"
#include "core/platform/msgbox.h"
#include "core/platform/system_info.h"
#include "install/copy_engine.h"
#include "install/folder_rights.h"
#include "install/install_path.h"
#include "install/install_sequence.h"
#include "install/installer_settings.h"

// Carries out the install list in passes that read the same entries by index: add up the sizes,
// check the free space, delete the earlier files if asked, then copy. Source names are relative to
// the current folder, and targets are joined to the install folder. An entry missing on the medium
// is skipped; the first real failure shows a message and ends the run. The wildcard passes share
// the copy engine's single search, so they must not be nested.
static int IsFolder(const char *path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A mask entry's sub-folder ("movie" of "|movie\*.mpg") into sub; 0 when it has none.
static int MaskSubFolder(const char *mask, char *sub) {
  return GetParentFolder(mask, sub, INSTALL_PATH_BYTES) == 0 && sub[0];
}

static void AddListEntryToTotal(const char *entry) {
  if (entry[0] == '|')
    AddMatchingFilesToTotal(entry + 1);
  else
    AddFileToTotal(entry);
}

void DeleteMatchingFiles(const char *folder, const char *mask) {
  char pattern[INSTALL_PATH_BYTES];
  if (JoinPath(pattern, sizeof pattern, folder, mask) != 0 || FindFilesFirst(pattern) != 0) return;
  while (const char *found = FindFilesNext()) {
    // A read-only file could not be deleted otherwise.
    SetFileAttributesA(found, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(found);
  }
}

static void DeleteInstalledEntry(const char *folder, const char *entry) {
  if (entry[0] != '|') {
    char path[INSTALL_PATH_BYTES];
    if (JoinPath(path, sizeof path, folder, entry) == 0) {
      SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path);
    }
    return;
  }
  DeleteMatchingFiles(folder, entry + 1);
  char sub[INSTALL_PATH_BYTES], path[INSTALL_PATH_BYTES];
  // RemoveDirectoryA removes only an empty folder, so the sub-folder stays while other files are
  // left in it, and a later mask for the same folder tries again.
  if (MaskSubFolder(entry + 1, sub) && JoinPath(path, sizeof path, folder, sub) == 0) RemoveDirectoryA(path);
}

// Reads the cancel flag of the copy that just failed, so it must run before another copy clears
// it. The result is 1 so that callers can return it as their own failure.
static int ReportCopyFailure(const char *name) {
  if (IsCopyCancelled())
    ErrorBox("ファイル[%s]のコピーを中止しました。", name);
  else
    ErrorBox("ファイル[%s]のコピーに失敗しました。\nインストール先の容量を確認してください。", name);
  return 1;
}

static int CopyListEntry(const char *folder, const char *entry) {
  int ok = 1;
  if (entry[0] == '|') {
    const char *mask = entry + 1;
    char sub[INSTALL_PATH_BYTES];
    if (MaskSubFolder(mask, sub)) {
      if (!IsFolder(sub)) return 0;  // this medium has no such folder
      char target[INSTALL_PATH_BYTES];
      if (JoinPath(target, sizeof target, folder, sub) != 0) return ReportCopyFailure(mask);
      CreateDirectoryA(target, nullptr);
      GrantFolderFullAccess(target);
    }
    ok = CopyMatchingFiles(mask, folder, 0);
    return ok ? 0 : ReportCopyFailure(mask);
  }
  // Opened just to see whether the file exists, because the list names many variants and
  // CopyFileWithProgress would report a missing one as a failure.
  HANDLE probe = CreateFileA(entry, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return 0;  // not on this medium
  CloseHandle(probe);
  char target[INSTALL_PATH_BYTES];
  ok = JoinPath(target, sizeof target, folder, entry) == 0 && CopyFileWithProgress(entry, target, 0);
  return ok ? 0 : ReportCopyFailure(entry);
}

int CopyFileList(const char *folder, int deleteEarlier) {
  char entry[64];
  OpenTotalProgress(0);
  for (int k = 0; GetInstallListEntry(k, entry) == 0; ++k) AddListEntryToTotal(entry);
  if (IsWindowsNt()) {
    // Checked before the delete pass, so a refusal leaves the earlier installation untouched.
    // Equality refuses too: 700 MB to copy with 700 MB free stops here.
    int64_t free = GetFreeMegabytes(folder);
    // A failed free-space query says nothing about the space: the check is skipped.
    if (free >= 0 && GetTotalMegabytes() >= free) {
      SeamMessageBox(nullptr,
                     "ドライブ容量が不足しています。\nドライブ容量を増やすか、他のドライブを選択してください。",
                     GetTitle(), BOX_OK | BOX_ICONERROR | BOX_TOPMOST);
      CloseProgressDialog();
      return 1;
    }
  }
  if (deleteEarlier)
    for (int k = 0; GetInstallListEntry(k, entry) == 0; ++k) DeleteInstalledEntry(folder, entry);
  for (int k = 0; GetInstallListEntry(k, entry) == 0; ++k) {
    if (CopyListEntry(folder, entry) != 0) {
      CloseProgressDialog();
      return 1;
    }
  }
  CloseProgressDialog();
  return 0;
}
