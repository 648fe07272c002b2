// The save code's host entries with their defaults, the checked replacing write and
// the bounded whole-file read that every save and system file goes through.
#include "core/save/save_host.h"

#include <stdlib.h>
#include <string.h>

#include "core/config/config.h"
#include "core/platform/file_io.h"
#include "core/util/sjis.h"

// Gives save and system files their disk access through g_host, a table of replaceable entries
// that starts with plain defaults. ReplaceFileWith takes the folder path and each write from it,
// then moves the finished temporary file over the target; ReadSaveFileBytes returns a whole file
// or nothing.
static void PlainUserPath(const char *relative, char *out) { SjisCopy(out, SAVE_PATH_BYTES, relative); }
static int32_t ConfigLoadSaveDisabled() { return GetConfigInt("LOADSAVEDISABLE", 0); }
static void NoOutput(const char *) {}
static int StdioWrite(FILE *file, const void *data, size_t size) {
  return size == 0 || fwrite(data, 1, size, file) == size;
}

static SaveHost g_host = {PlainUserPath, ConfigLoadSaveDisabled, NoOutput, StdioWrite};

SaveHost &SaveHostRecord() { return g_host; }

void SaveUserPath(const char *relative, char *out) {
  // Emptied first and ended last, so an entry that writes nothing gives an empty path and one that
  // fills the buffer still ends.
  out[0] = 0;
  g_host.userPath(relative, out);
  out[SAVE_PATH_BYTES - 1] = 0;
}

int32_t SaveLoadDisabled() { return g_host.loadSaveDisabled(); }

int ReplaceFileWith(const char *path, const SavePiece *pieces, int count) {
  char folder[SAVE_PATH_BYTES], temp[SAVE_PATH_BYTES + 8];
  SaveUserPath("savedata", folder);
  if (!IsFolder(folder)) MakeFolderAt(folder);
  snprintf(temp, sizeof temp, "%s.tmp", path);
  FILE *file = FileOpen(temp, "wb");
  if (!file) return -1;
  int ok = 1;
  for (int k = 0; k < count && ok; ++k)
    if (pieces[k].size) ok = g_host.writeBytes(file, pieces[k].data, pieces[k].size);
  // Buffered bytes may fail only here or at the close, so both results count before the move.
  if (fflush(file) != 0) ok = 0;
  if (fclose(file) != 0) ok = 0;
  if (ok && FileReplace(temp, path) == 0) return 0;
  FileRemove(temp);
  return -1;
}

uint8_t *ReadSaveFileBytes(const char *path, size_t limit, size_t *size) {
  *size = 0;
  FILE *file = FileOpen(path, "rb");
  if (!file) return nullptr;
  const int64_t length = FileLength(file);
  uint8_t *data = nullptr;
  if (length >= 0 && uint64_t(length) <= limit) {
    // The extra byte keeps the request above zero, so an empty file normally gives a block with
    // size 0, not null.
    data = static_cast<uint8_t *>(malloc(size_t(length) + 1));
    if (data && fread(data, 1, size_t(length), file) != size_t(length)) {
      free(data);
      data = nullptr;
    }
  }
  fclose(file);
  if (data) *size = size_t(length);
  return data;
}
