// Range-checked reads for the sound decoders, over a file or memory.
#include "sound/sound_reader.h"

#include <string.h>

SoundReader MakeFileReader(FILE *file, uint64_t base, uint64_t size) {
  SoundReader r = {file, nullptr, base, size};
  return r;
}

SoundReader MakeBytesReader(const void *bytes, size_t size) {
  SoundReader r = {nullptr, static_cast<const uint8_t *>(bytes), 0, size};
  return r;
}

size_t SoundRead(const SoundReader &reader, uint64_t offset, void *out, size_t n) {
  if (offset >= reader.size) return 0;
  if (n > reader.size - offset) n = static_cast<size_t>(reader.size - offset);
  if (n == 0) return 0;
  if (reader.bytes) {
    memcpy(out, reader.bytes + offset, n);
    return n;
  }
  if (!reader.file || !SoundSeek(reader.file, static_cast<int64_t>(reader.base + offset))) return 0;
  return fread(out, 1, n, reader.file);
}

int SoundSeek(FILE *file, int64_t position) {
  if (position < 0) return 0;
#ifdef _WIN32
  return fseeko64(file, position, SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}

int64_t SoundTell(FILE *file) {
#ifdef _WIN32
  return ftello64(file);
#else
  return static_cast<int64_t>(ftello(file));
#endif
}

int64_t SoundFileLength(FILE *file) {
  int64_t here = SoundTell(file);
  if (here < 0) return -1;
#ifdef _WIN32
  int ok = fseeko64(file, 0, SEEK_END) == 0;
#else
  int ok = fseeko(file, 0, SEEK_END) == 0;
#endif
  int64_t end = ok ? SoundTell(file) : -1;
  SoundSeek(file, here);
  return end;
}
