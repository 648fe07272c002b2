// 64-bit file positions through POSIX (off_t is 64 bits on the native build).
#include "core/platform/file_io.h"

#include <sys/types.h>

int FileSeek(FILE *file, int64_t position) {
  return position >= 0 && fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0 ? 0 : -1;
}

int64_t FileTell(FILE *file) { return static_cast<int64_t>(ftello(file)); }

int64_t FileLength(FILE *file) {
  int64_t here = FileTell(file);
  if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
  int64_t end = FileTell(file);
  return FileSeek(file, here) == 0 ? end : -1;
}
