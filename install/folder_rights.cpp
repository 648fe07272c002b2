// Folder creation and the Everyone full-access entry through the security API.
#include "install/folder_rights.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <aclapi.h>

#include "core/platform/system_info.h"
#include "install/install_path.h"

// Creates install folders and opens them to every user. CreateFolderPath checks and trims the
// path, then CreateFolderLevels walks it from the top and hands each newly created level to
// GrantFolderFullAccess, which merges an Everyone entry into the folder's existing access list. A
// failed grant does not change the result of the creation. ProbeWritable tests a folder by really
// creating a file in it.
int GrantFolderFullAccess(const char *path) {
  if (!IsWindowsNt()) return 0;
  char full[INSTALL_PATH_BYTES];
  DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return -1;
  PACL oldAcl = nullptr, newAcl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(full, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &oldAcl, nullptr,
                            &descriptor) != ERROR_SUCCESS)
    return -1;
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  int result = -1;
  if (AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) {
    EXPLICIT_ACCESSA access = {};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = (LPSTR)everyone;
    if (SetEntriesInAclA(1, &access, oldAcl, &newAcl) == ERROR_SUCCESS &&
        SetNamedSecurityInfoA(full, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, newAcl, nullptr) ==
            ERROR_SUCCESS)
      result = 0;
    FreeSid(everyone);
  }
  if (newAcl) LocalFree(newAcl);
  // oldAcl points into this descriptor, so the descriptor must outlive the merge and oldAcl is not
  // freed by itself.
  if (descriptor) LocalFree(descriptor);
  return result;
}

static int IsFolder(const char *path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Each level: the prefix before the n-th backslash; a level that is not a folder yet
// is created and opened to every user.
static int CreateFolderLevels(const char *path) {
  for (int n = 1; n < 999; ++n) {
    char prefix[INSTALL_PATH_BYTES];
    int whole = GetPathPrefix(path, prefix, n);
    // For C:\Game\Data the prefixes are C:, C:\Game and the whole path; the bare drive is skipped,
    // as is the empty prefix before a leading backslash.
    size_t len = strlen(prefix);
    int driveOnly = len == 2 && prefix[1] == ':';
    if (len && !driveOnly && !IsFolder(prefix)) {
      if (!CreateDirectoryA(prefix, nullptr)) return 1;
      GrantFolderFullAccess(prefix);
    }
    if (whole) break;
  }
  return 0;
}

int CreateFolderPath(const char *path) {
  size_t n = strlen(path);
  if (n <= 2 || n >= INSTALL_PATH_BYTES) return 1;
  char work[INSTALL_PATH_BYTES];
  strcpy(work, path);
  if (!(n >= 2 && work[n - 2] == ':')) StripTrailingBackslash(work);
  return CreateFolderLevels(work);
}

void PrepareSaveFolder(const char *folder) {
  char save[INSTALL_PATH_BYTES];
  if (JoinPath(save, sizeof save, folder, "savedata") != 0) return;
  // This fails when the folder already exists, which does no harm: the grant below then applies to
  // the existing folder.
  CreateDirectoryA(save, nullptr);
  GrantFolderFullAccess(save);
}

int ProbeWritable(const char *folder) {
  char probe[INSTALL_PATH_BYTES];
  if (JoinPath(probe, sizeof probe, folder, "UserAccountCheck.id") != 0) return 1;
  FILE *f = fopen(probe, "wb");
  if (!f) return 1;
  fclose(f);
  DeleteFileA(probe);
  return 0;
}
