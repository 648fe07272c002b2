// Reading the configuration file through the data file system. The stream of an
// archive member runs on into the archive's following data, so no more than the
// member's size is read; the bytes are taken raw and read as a text stream would.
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
  int32_t size = 0;  // of the stream that opened: a size query may find another file
  FILE *f = FfopenSized(name, "rb", &size);
  if (!f) return 0;
  size_t want = size > 0 ? static_cast<size_t>(size) : 0;
  if (want > kMaxConfigBytes) want = kMaxConfigBytes;
  char *data = static_cast<char *>(malloc(want + 1));
  size_t got = data ? fread(data, 1, want, f) : 0;
  fclose(f);
  if (data) ParseConfigText(data, got);
  free(data);
  return 0;
}
