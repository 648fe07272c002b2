// CRC-32 and CRC-64 tables, built on first use. Building a table twice gives the
// same contents, so two threads racing on the first call need no lock.
#include "core/util/crc.h"

static uint32_t g_crc32Table[256];
static volatile int g_crc32Ready;
static uint64_t g_crc64Table[256];
static volatile int g_crc64Ready;

static void BuildCrc32Table() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    g_crc32Table[i] = c;
  }
  g_crc32Ready = 1;
}

// The engine's CRC-64 table step: exclusive-or before the shift (not a textbook
// reflected table); archive indexes and loose-file keys depend on exactly this rule.
static void BuildCrc64Table() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint64_t c = i;
    for (int k = 0; k < 8; ++k) {
      if (c & 1u) c ^= 0x85E1C3D753D46D27ull;
      c >>= 1;
    }
    g_crc64Table[i] = c;
  }
  g_crc64Ready = 1;
}

uint32_t Crc32Bytes(const void *data, size_t length) {
  if (!g_crc32Ready) BuildCrc32Table();
  const uint8_t *p = static_cast<const uint8_t *>(data);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) crc = g_crc32Table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

uint32_t Crc32String(const char *text) {
  if (!g_crc32Ready) BuildCrc32Table();
  const uint8_t *p = reinterpret_cast<const uint8_t *>(text);
  uint32_t crc = 0xFFFFFFFFu;
  for (; *p; ++p) crc = g_crc32Table[(crc ^ *p) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

uint64_t Crc64String(const char *text) {
  if (!g_crc64Ready) BuildCrc64Table();
  const uint8_t *p = reinterpret_cast<const uint8_t *>(text);
  uint64_t v = ~0ull;
  for (; *p; ++p) v = g_crc64Table[(v ^ *p) & 0xFFu] ^ (v >> 8);
  return ~v;
}
