// Name hashes: CRC-32 (zlib's) and the engine's own table-driven CRC-64.
// Every name the engine stores (variables, functions, built-ins, archive members,
// loose files, seen objects) is one of these two hashes.
#pragma once
#include <stddef.h>
#include <stdint.h>

uint32_t Crc32String(const char *text);
uint32_t Crc32Bytes(const void *data, size_t length);
uint64_t Crc64String(const char *text);

// Compile-time CRC-32 of a text, for built-in and event keys written as names.
constexpr uint32_t Crc32Const(const char *s, uint32_t crc = 0xFFFFFFFFu) {
  if (*s == 0) return ~crc;
  uint32_t c = (crc ^ static_cast<uint8_t>(*s)) & 0xFFu;
  for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
  return Crc32Const(s + 1, c ^ (crc >> 8));
}
