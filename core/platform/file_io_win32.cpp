// 64-bit file positions through the MinGW CRT.
#include "core/platform/file_io.h"

int FileSeek(FILE *file, int64_t position) {
  return position >= 0 && fseeko64(file, position, SEEK_SET) == 0 ? 0 : -1;
}

int64_t FileTell(FILE *file) { return ftello64(file); }

int64_t FileLength(FILE *file) {
  int64_t here = FileTell(file);
  if (here < 0 || fseeko64(file, 0, SEEK_END) != 0) return -1;
  int64_t end = FileTell(file);
  return FileSeek(file, here) == 0 ? end : -1;
}
