// The user-data folder, paths under it, and folder creation without changing the
// current folder.
#include "shell/user_paths.h"

#include <string.h>

#include "core/platform/file_io.h"
#include "core/util/sjis.h"

static char g_userDataFolder[USER_FOLDER_BYTES];

void SetUserDataFolder(const char *folder) { SjisCopy(g_userDataFolder, sizeof g_userDataFolder, folder ? folder : ""); }

const char *UserDataFolder() { return g_userDataFolder; }

// 1 when the text's last character is a single-byte backslash (not a trail byte).
static int EndsInBackslash(const char *text) {
  const char *last = SjisFindLastChar(text, '\\');
  return last && last[1] == 0;
}

int MakeUserPathInto(const char *name, char *out, size_t size) {
  if (!out || size == 0) return -1;
  out[0] = 0;
  if (!name) return -1;
  const size_t folder = strlen(g_userDataFolder);
  const int separator = folder && !EndsInBackslash(g_userDataFolder) ? 1 : 0;
  const size_t total = folder + separator + strlen(name);
  if (total >= size || total >= USER_PATH_BYTES) return -1;
  memcpy(out, g_userDataFolder, folder);
  if (separator) out[folder] = '\\';
  memcpy(out + folder + separator, name, strlen(name) + 1);
  return 0;
}

UserPath MakeUserPath(const char *name) {
  UserPath path;
  MakeUserPathInto(name, path.text, sizeof path.text);
  return path;
}

// Where the first level that can be made starts: after "X:\" (or "X:"), after
// "\\server\share\" of a share, after a leading "\" of the current drive's root.
static size_t RootLength(const char *path) {
  if (path[0] && path[1] == ':' && !IsSjisLead(static_cast<unsigned char>(path[0])))
    return path[2] == '\\' ? 3 : 2;
  if (path[0] == '\\' && path[1] == '\\') {
    size_t k = 2;
    for (int parts = 0; path[k] && parts < 2;) {
      if (path[k] == '\\') {
        ++parts;
        ++k;
        continue;
      }
      k += SjisCharLen(path + k);
    }
    return k;
  }
  return path[0] == '\\' ? 1 : 0;
}

// One level: present already, or made now (or made meanwhile by someone else).
static int EnsureFolder(const char *prefix) {
  if (IsFolder(prefix)) return 1;
  MakeFolderAt(prefix);
  return IsFolder(prefix);
}

static int WalkDirectoryPath(const char *given) {
  if (!given) return 1;
  char path[USER_PATH_BYTES];
  const size_t length = strlen(given);
  if (length == 0 || length >= sizeof path) return 1;
  memcpy(path, given, length + 1);
  const size_t root = RootLength(path);
  size_t end = strlen(path);
  // A trailing backslash names the same folder; a drive root keeps its own.
  while (end > root && EndsInBackslash(path)) path[--end] = 0;
  if (root >= end) return EnsureFolder(path) ? 0 : 1;
  char prefix[USER_PATH_BYTES];
  size_t k = root;
  for (int level = 0; level < DIRECTORY_LEVELS_MAX && k < end; ++level) {
    const size_t start = k;
    while (k < end && path[k] != '\\') k += SjisCharLen(path + k);
    // An empty level (two backslashes in a row) adds nothing to the prefix before it.
    if (k > start) {
      memcpy(prefix, path, k);
      prefix[k] = 0;
      if (!EnsureFolder(prefix)) return 1;
    }
    ++k;
  }
  return 0;
}

int MakeDirectoryPath(const char *path) { return WalkDirectoryPath(path); }
int CreateDirectoryPath(const char *path) { return WalkDirectoryPath(path); }
