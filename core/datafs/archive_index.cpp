// Archive header and index parsing with every count, offset and end checked against the
// file size in 64-bit arithmetic before anything is trusted.
#include "core/datafs/archive_index.h"

#include <string.h>

#include "core/util/byte_cursor.h"

// Turns the raw bytes of an archive header and index into entry arrays and searches them by key.
// The header yields version and count, ArcIndexBytes turns these into a byte size bounded by the
// file, and ParseArcIndex fills an array that the caller has sized for count entries. The binary
// searches depend on the ascending order that parsing checks.
static const char kArcMagics[3][ARC_MAGIC_SIZE] = {
    {'D', 'o', 'r', 'v', 'a', 'k', 'A', 'r', 'c', 'V', '1', '.', '0', '0', '0', 0},
    {'D', 'o', 'r', 'v', 'a', 'k', 'A', 'r', 'c', 'V', '2', '.', '0', '0', '0', 0},
    {'D', 'o', 'r', 'v', 'a', 'k', 'A', 'r', 'c', 'V', '3', '.', '0', '0', '0', 0},
};

int ParseArcHeader(const void *bytes, size_t size, ArcHeader *out) {
  ByteCursor c = MakeCursor(bytes, size);
  ReadBytes(c, out->magic, ARC_MAGIC_SIZE);
  out->count = ReadU32(c);
  out->reserved[0] = ReadU32(c);
  out->reserved[1] = ReadU32(c);
  if (c.failed) return -1;
  // The table's row order is the version order: row 0 is version 1.
  for (int v = 0; v < 3; ++v)
    if (memcmp(out->magic, kArcMagics[v], ARC_MAGIC_SIZE) == 0) return v + 1;
  return -1;
}

static uint64_t EntryBytes(int version) { return version == 1 ? 8 : version == 2 ? 12 : 16; }

int ArcIndexBytes(int version, uint32_t count, uint64_t fileSize, size_t *bytes) {
  if (version < 1 || version > 3 || count == 0) return -1;
  // V1 has a closing entry on top of count: 3 members take 4 * 8 = 32 bytes, in V2 3 * 12 = 36.
  uint64_t entries = uint64_t(count) + (version == 1 ? 1 : 0);
  uint64_t need = entries * EntryBytes(version);  // at most 16 * 2^32: no overflow
  // The first test guards the subtraction, which would wrap for a file shorter than the header.
  if (fileSize < ARC_HEADER_SIZE || need > fileSize - ARC_HEADER_SIZE) return -1;
  // Matters where size_t has 32 bits: the cast below would cut a larger value.
  if (need > SIZE_MAX / 2) return -1;
  *bytes = static_cast<size_t>(need);
  return 0;
}

// Reads one entry ahead, because a member's size is known only from the next offset. Offsets 100,
// 150, 180 with count 2 give sizes 50 and 30, and the file must be 180 bytes long.
static int ParseV1(uint32_t count, ByteCursor &c, uint64_t fileSize, ArcEntry32 *out) {
  uint32_t key = ReadU32(c), offset = ReadU32(c);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t nextKey = ReadU32(c), nextOffset = ReadU32(c);
    // Must come before the subtraction below, which would wrap for a falling offset. Equal offsets
    // pass and give an empty member.
    if (c.failed || nextOffset < offset) return -1;
    if (i > 0 && key < out[i - 1].key) return -1;
    out[i].key = key;
    out[i].offset = offset;
    out[i].size = nextOffset - offset;
    key = nextKey;  // the closing entry's key is ignored
    offset = nextOffset;
  }
  return uint64_t(offset) == fileSize ? 0 : -1;
}

// Members may lie in any order in the file, so the furthest end counts, not the last entry's:
// offset 100 size 50 followed by offset 28 size 72 ends at 150. The sum is 64-bit because two
// 32-bit values can overflow.
template <typename Entry>
static int CheckSortedAndEnd(const Entry *e, uint32_t count, uint64_t fileSize) {
  uint64_t end = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i > 0 && e[i].key < e[i - 1].key) return -1;
    uint64_t last = uint64_t(e[i].offset) + e[i].size;
    if (last > end) end = last;
  }
  return end == fileSize ? 0 : -1;
}

int ParseArcIndex(int version, uint32_t count, const void *index, size_t size, uint64_t fileSize,
                  ArcEntry32 *out32, ArcEntry64 *out64) {
  size_t need;
  if (ArcIndexBytes(version, count, fileSize, &need) != 0 || size < need) return -1;
  ByteCursor c = MakeCursor(index, size);
  if (version == 1) return ParseV1(count, c, fileSize, out32);
  if (version == 2) {
    for (uint32_t i = 0; i < count; ++i) {
      out32[i].key = ReadU32(c);
      out32[i].offset = ReadU32(c);
      out32[i].size = ReadU32(c);
    }
    return c.failed ? -1 : CheckSortedAndEnd(out32, count, fileSize);
  }
  for (uint32_t i = 0; i < count; ++i) {
    out64[i].key = ReadU64(c);
    out64[i].offset = ReadU32(c);
    out64[i].size = ReadU32(c);
  }
  return c.failed ? -1 : CheckSortedAndEnd(out64, count, fileSize);
}

// The match, if there is one, stays within lo up to but not including hi. With equal keys the
// first midpoint to hit wins: keys 5, 5, 9 searched for 5 give index 1.
template <typename Entry, typename Key>
static int FindSorted(const Entry *e, uint32_t count, Key key) {
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (e[mid].key < key) lo = mid + 1;
    else if (key < e[mid].key) hi = mid;
    else return static_cast<int>(mid);
  }
  return -1;
}

int FindArcEntry32(const ArcEntry32 *entries, uint32_t count, uint32_t key) {
  return entries ? FindSorted(entries, count, key) : -1;
}

int FindArcEntry64(const ArcEntry64 *entries, uint32_t count, uint64_t key) {
  return entries ? FindSorted(entries, count, key) : -1;
}
