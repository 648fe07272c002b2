// Backing up, patching and restoring the machine-wide MCI movie extensions.
#include "shell/movie_registry.h"

#include <windows.h>

#include "core/config/config_keys.h"
#include "core/config/registry.h"

const char kMciExtensionsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\MCI Extensions";

static const char *const kMovieExtensions[] = {"mpg", "mpeg"};
static const char kMpegVideo[] = "MPEGVideo";

static void ReadBackup(const char *name, char *out) {
  RegReadUserString(GetRegGlobalKey(), GetRegLocalKey(), name, "", out, REG_VALUE_MAX);
}

static int WriteBackup(const char *name, const char *text) {
  return RegWriteUserString(GetRegGlobalKey(), GetRegLocalKey(), name, text);
}

int RestoreMciExtensions() {
  int result = 0;
  for (const char *name : kMovieExtensions) {
    char backup[REG_VALUE_MAX];
    ReadBackup(name, backup);
    if (!backup[0]) continue;
    // Emptied only once the old value is back: a failed write-back keeps it for later.
    if (RegWriteString(HKEY_LOCAL_MACHINE, kMciExtensionsKey, name, backup, 0) != 0 || WriteBackup(name, "") != 0)
      result = -1;
  }
  return result;
}

int PatchMciExtensions() {
  int result = 0;
  for (const char *name : kMovieExtensions) {
    char backup[REG_VALUE_MAX];
    ReadBackup(name, backup);
    if (!backup[0]) {
      // A backup still held (its restore failed) is the value to put back, not ours.
      char current[REG_VALUE_MAX];
      RegReadString(HKEY_LOCAL_MACHINE, kMciExtensionsKey, name, "", current, sizeof current);
      if (current[0] && WriteBackup(name, current) != 0) {
        result = -1;
        continue;
      }
    }
    if (RegWriteString(HKEY_LOCAL_MACHINE, kMciExtensionsKey, name, kMpegVideo, 0) != 0) result = -1;
  }
  return result;
}
