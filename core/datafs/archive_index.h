// Archive (".arc") header and index: parsing and checking from bytes, and the binary
// searches over the sorted index. No file access here; the data file system reads the
// bytes and decides what a damaged archive means.
//
// Layout, little-endian, offsets absolute from the start of the file:
//   0   16  magic "DorvakArcV1.000" / "DorvakArcV2.000" / "DorvakArcV3.000" + one zero byte
//   16   4  entry count n
//   20   8  two reserved words (not read)
//   28      index, then the member data
//   V1: n + 1 entries {u32 crc32 key, u32 offset}; size = next offset - own offset,
//       the closing entry only marks the end of the data
//   V2: n entries {u32 crc32 key, u32 offset, u32 size}
//   V3: n entries {u64 crc64 key (low word first), u32 offset, u32 size}
// Keys ascend (unsigned). The file ends exactly at the end of the data.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum { ARC_HEADER_SIZE = 28, ARC_MAGIC_SIZE = 16 };

struct ArcHeader {
  char magic[ARC_MAGIC_SIZE];
  uint32_t count;
  uint32_t reserved[2];
};

struct ArcEntry32 {
  uint32_t key;
  uint32_t offset;
  uint32_t size;
};

struct ArcEntry64 {
  uint64_t key;
  uint32_t offset;
  uint32_t size;
};

// Reads the 28-byte header; returns the version (1, 2, 3) or -1 for a short header or a
// magic that is none of the three.
int ParseArcHeader(const void *bytes, size_t size, ArcHeader *out);

// Bytes of the index that follows the header. Returns 0, or -1 when the index is empty
// or cannot fit in a file of fileSize bytes (so a huge count never becomes an allocation).
int ArcIndexBytes(int version, uint32_t count, uint64_t fileSize, size_t *bytes);

// Converts the index bytes into count entries (out32 for V1/V2, out64 for V3) and checks
// them: V1 offsets never decrease, keys ascend, and the data ends exactly at fileSize.
// Returns 0, or -1 for a damaged index.
int ParseArcIndex(int version, uint32_t count, const void *index, size_t size, uint64_t fileSize,
                  ArcEntry32 *out32, ArcEntry64 *out64);

// Binary searches; the index of an entry with the key, or -1.
int FindArcEntry32(const ArcEntry32 *entries, uint32_t count, uint32_t key);
int FindArcEntry64(const ArcEntry64 *entries, uint32_t count, uint64_t key);
