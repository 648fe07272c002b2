// What save files, the system file and the script-state reset need from the rest of
// the program: the user-data path, the LOADSAVEDISABLE switch, the debugger output and
// the file writes (a seam where tests inject a failing write). Every entry has a plain
// default: paths relative to the current folder, the configuration key, no output.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

struct SaveHost {
  void (*userPath)(const char *relative, char *out /* 260 */);
  int32_t (*loadSaveDisabled)();
  void (*debugOutput)(const char *text);
  // Writes size bytes to the file; 1 when all were written. Tests fail it on purpose.
  int (*writeBytes)(FILE *file, const void *data, size_t size);
};

SaveHost &SaveHostRecord();  // the live entries; a part fills what it owns at start-up

void SaveUserPath(const char *relative, char *out /* 260 */);
int32_t SaveLoadDisabled();

enum { SAVE_PATH_BYTES = 260 };

// Writes the parts of a file to "<path>.tmp" in the same folder, checking every write
// and the close, and then moves it over path: a failure at any step leaves the old
// file whole and removes the temporary one. Creates the user-data "savedata" folder
// first. 0 when the new file is in place, -1 otherwise.
struct SavePiece {
  const void *data;
  size_t size;
};
int ReplaceFileWith(const char *path, const SavePiece *pieces, int count);

// The whole of a file in a malloc block (caller frees), when it opens and is at most
// limit bytes long; null otherwise.
uint8_t *ReadSaveFileBytes(const char *path, size_t limit, size_t *size);
