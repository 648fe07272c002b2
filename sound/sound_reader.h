// Checked reading of sound data from a FILE* range or from bytes in memory: every
// read is bounded by the range, so a decoder never trusts a length from a header.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

struct SoundReader {
  FILE *file;             // read from file at base + offset, or
  const uint8_t *bytes;   // from bytes + offset
  uint64_t base;
  uint64_t size;          // bytes in the range
};

SoundReader MakeFileReader(FILE *file, uint64_t base, uint64_t size);
SoundReader MakeBytesReader(const void *bytes, size_t size);
// Reads up to n bytes at offset inside the range; returns the bytes read.
size_t SoundRead(const SoundReader &reader, uint64_t offset, void *out, size_t n);

// 64-bit file positions (archives may pass 2 GB).
int SoundSeek(FILE *file, int64_t position);  // 1 done
int64_t SoundTell(FILE *file);                // -1 on failure
int64_t SoundFileLength(FILE *file);          // keeps the position; -1 on failure
