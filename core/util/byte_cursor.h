// Checked reading of outside bytes (archives, objects, pictures, sounds, saves).
// Every read either succeeds within [pos, end) or sets the failed flag and yields 0,
// so a reader checks once at the end instead of trusting any length or offset.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

struct ByteCursor {
  const uint8_t *base;
  size_t size;
  size_t pos;
  int failed;
};

inline ByteCursor MakeCursor(const void *data, size_t size) {
  ByteCursor c;
  c.base = static_cast<const uint8_t *>(data);
  c.size = size;
  c.pos = 0;
  c.failed = 0;
  return c;
}
inline size_t CursorLeft(const ByteCursor &c) { return c.pos <= c.size ? c.size - c.pos : 0; }
inline int CursorHas(const ByteCursor &c, size_t n) { return !c.failed && n <= CursorLeft(c); }
inline const uint8_t *CursorTake(ByteCursor &c, size_t n) {
  if (!CursorHas(c, n)) { c.failed = 1; return nullptr; }
  const uint8_t *p = c.base + c.pos;
  c.pos += n;
  return p;
}
inline int CursorSeek(ByteCursor &c, uint64_t pos) {
  if (c.failed || pos > c.size) { c.failed = 1; return 0; }
  c.pos = static_cast<size_t>(pos);
  return 1;
}
inline uint8_t ReadU8(ByteCursor &c) { const uint8_t *p = CursorTake(c, 1); return p ? p[0] : 0; }
inline uint16_t ReadU16(ByteCursor &c) {
  const uint8_t *p = CursorTake(c, 2);
  return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}
inline uint32_t ReadU32(ByteCursor &c) {
  const uint8_t *p = CursorTake(c, 4);
  return p ? (uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)) : 0;
}
inline uint64_t ReadU64(ByteCursor &c) {
  uint64_t lo = ReadU32(c);
  uint64_t hi = ReadU32(c);
  return lo | (hi << 32);
}
inline int16_t ReadI16(ByteCursor &c) { return static_cast<int16_t>(ReadU16(c)); }
inline int32_t ReadI32(ByteCursor &c) { return static_cast<int32_t>(ReadU32(c)); }
inline int ReadBytes(ByteCursor &c, void *out, size_t n) {
  const uint8_t *p = CursorTake(c, n);
  if (!p) return 0;
  memcpy(out, p, n);
  return 1;
}

// Little-endian loads and stores on raw memory whose bounds the caller has checked.
inline uint32_t LoadU32(const void *p) {
  const uint8_t *b = static_cast<const uint8_t *>(p);
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
inline uint16_t LoadU16(const void *p) {
  const uint8_t *b = static_cast<const uint8_t *>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline void StoreU32(void *p, uint32_t v) {
  uint8_t *b = static_cast<uint8_t *>(p);
  b[0] = uint8_t(v); b[1] = uint8_t(v >> 8); b[2] = uint8_t(v >> 16); b[3] = uint8_t(v >> 24);
}
