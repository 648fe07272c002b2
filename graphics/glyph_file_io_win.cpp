// Glyph cache file calls on Windows: the data file system, MoveFileEx, CreateDirectory.
#include <windows.h>

#include "core/datafs/datafile.h"
#include "graphics/glyph_file_io.h"

DataStream *OpenGlyphDataFile(const char *name) { return HasDataFile(name) ? OpenDataStream(name) : nullptr; }

int ReplaceGlyphFile(const char *temp, const char *path) {
  if (MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  DeleteFileA(temp);
  return -1;
}

void MakeGlyphFolder(const char *path) { CreateDirectoryA(path, nullptr); }
