// Fuzz harness: the development fast-read file as the start-up reads it (written to
// "fastread.inf" in the current folder), each clean line then taken as the user-data
// folder under which the engine's file names are joined.
#include <stdint.h>
#include <stdio.h>

#include "core/platform/file_io.h"
#include "shell/startup_fastread.h"
#include "shell/user_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FILE *file = FileOpen("fastread.inf", "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  char line[FAST_READ_LINE_BYTES];
  for (int index = 0; index < 4; ++index) {
    if (ReadFastReadLine(index, line, sizeof line) != 0) break;
    SetUserDataFolder(line);
    MakeUserPath("savedata\\dorvak_system.dss");
    MakeUserPath("debugout.log");
  }
  SetUserDataFolder("");
  FileRemove("fastread.inf");
  return 0;
}
