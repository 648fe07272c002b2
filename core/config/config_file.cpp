// Reading the configuration file through the data file system: the bytes of the file or
// archive member that the lookup opened, taken raw and read as a text stream would.
#include <stdio.h>
#include <stdlib.h>

#include "core/config/config.h"
#include "core/datafs/datafile.h"

// Lines past the 400th are never read, so no more than this is ever needed: 400
// lines of 511 characters, each character at most two bytes (a CR LF pair).
static const size_t kMaxConfigBytes = size_t(CONFIG_MAX_LINES) * (CONFIG_LINE_BYTES - 1) * 2;

int LoadConfigFile(const char *name) {
  static int registered;
  if (!registered) {
    registered = 1;
    atexit(FreeConfig);
  }
  DataStream *f = FfopenStream(name);
  int64_t size = DataStreamSize(f);
  size_t want = size < int64_t(kMaxConfigBytes) ? static_cast<size_t>(size) : kMaxConfigBytes;
  char *data = static_cast<char *>(malloc(want + 1));
  size_t got = data ? DataStreamRead(f, data, want) : 0;
  DataStreamClose(f);
  if (data) ParseConfigText(data, got);
  free(data);
  return 0;
}
