// The few file-system calls of the glyph caches that differ between Windows and the
// native build: opening a cache among the data files, replacing a file by a freshly
// written one, and making the user-data "savedata" folder.
#pragma once
#include <stdint.h>

#include "core/datafs/data_stream.h"

DataStream *OpenGlyphDataFile(const char *name);  // null when no data file has the name
int ReplaceGlyphFile(const char *temp, const char *path);    // 0, or -1 (the temporary is then removed)
void MakeGlyphFolder(const char *path);                     // no error when it exists
