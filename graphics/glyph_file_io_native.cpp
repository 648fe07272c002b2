// Glyph cache file calls in the native build: no data files; replacing and making
// folders through the platform's file calls.
#include "core/platform/file_io.h"
#include "graphics/glyph_file_io.h"

DataStream *OpenGlyphDataFile(const char *name) { return nullptr; }

int ReplaceGlyphFile(const char *temp, const char *path) {
  if (FileReplace(temp, path) == 0) return 0;
  FileRemove(temp);
  return -1;
}

void MakeGlyphFolder(const char *path) { MakeFolderAt(path); }
