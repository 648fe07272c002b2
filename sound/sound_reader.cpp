// Range-checked reads for the sound decoders, over a data stream or memory.
#include "sound/sound_reader.h"

#include <string.h>

// Both makers fill one struct in which a non-null bytes pointer selects memory over the stream,
// and SoundRead cuts each request to the range before touching either.
SoundReader MakeStreamReader(DataStream *stream) {
  int64_t size = stream ? DataStreamSize(stream) : 0;
  SoundReader r = {stream, nullptr, static_cast<uint64_t>(size > 0 ? size : 0)};
  return r;
}

SoundReader MakeBytesReader(const void *bytes, size_t size) {
  SoundReader r = {nullptr, static_cast<const uint8_t *>(bytes), size};
  return r;
}

size_t SoundRead(const SoundReader &reader, uint64_t offset, void *out, size_t n) {
  if (offset >= reader.size) return 0;
  // Compared by subtraction because offset + n could wrap: with size 100, offset 90 and n 20, n
  // becomes 10.
  if (n > reader.size - offset) n = static_cast<size_t>(reader.size - offset);
  if (n == 0) return 0;
  if (reader.bytes) {
    memcpy(out, reader.bytes + offset, n);
    return n;
  }
  if (!reader.stream || DataStreamSeek(reader.stream, static_cast<int64_t>(offset)) != 0) return 0;
  return DataStreamRead(reader.stream, out, n);
}
