// Glyph cache file calls in the native build: no data files, rename, mkdir.
#include <stdio.h>
#include <sys/stat.h>

#include "graphics/glyph_file_io.h"

DataStream *OpenGlyphDataFile(const char *name) { return nullptr; }

int ReplaceGlyphFile(const char *temp, const char *path) {
  if (rename(temp, path) == 0) return 0;
  remove(temp);
  return -1;
}

void MakeGlyphFolder(const char *path) { mkdir(path, 0777); }
