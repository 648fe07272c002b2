// Checked reading of sound data from a bounded data stream or from bytes in memory:
// every read is bounded by the range, so a decoder never trusts a length from a header.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "core/datafs/data_stream.h"

struct SoundReader {
  DataStream *stream;     // read from the stream at offset, or
  const uint8_t *bytes;   // from bytes + offset
  uint64_t size;          // bytes in the range
};

SoundReader MakeStreamReader(DataStream *stream);
SoundReader MakeBytesReader(const void *bytes, size_t size);
// Reads up to n bytes at offset inside the range; returns the bytes read.
size_t SoundRead(const SoundReader &reader, uint64_t offset, void *out, size_t n);
