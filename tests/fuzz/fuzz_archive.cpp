// Fuzz harness: an archive file's header and index as the data file system reads them
// (header, index size against the file size, index checks), then lookups of every
// member's key and of a name taken from the file's last bytes through the name rules.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/datafs/arc_names.h"
#include "core/datafs/archive_index.h"
#include "core/util/crc.h"

static void Names(const uint8_t *data, size_t size) {
  char name[300], key[ARC_KEY_TEXT], group[260], joined[260];
  size_t n = size < sizeof name - 1 ? size : sizeof name - 1;
  memcpy(name, data + size - n, n);
  name[n] = 0;
  DataKeyText(name, key, sizeof key);
  LooseKeyText(name, name + n / 2, 1, key, sizeof key);
  GroupNameFromPath(name, group, sizeof group);
  JoinPath(joined, sizeof joined, group, "\\", name);
  EndsWithBackslash(name);
  IsSoundName(name);
  LooseSkipFolder(name);
  LooseSkipFile(name, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Names(data, size);
  ArcHeader header;
  int version = ParseArcHeader(data, size, &header);
  size_t bytes = 0;
  if (version < 0 || ArcIndexBytes(version, header.count, size, &bytes) != 0) return 0;
  if (bytes > size - ARC_HEADER_SIZE) return 0;  // the reader's fread comes up short
  void *entries = malloc(size_t(header.count) * (version == 3 ? sizeof(ArcEntry64) : sizeof(ArcEntry32)));
  ArcEntry32 *e32 = version == 3 ? nullptr : static_cast<ArcEntry32 *>(entries);
  ArcEntry64 *e64 = version == 3 ? static_cast<ArcEntry64 *>(entries) : nullptr;
  if (entries && ParseArcIndex(version, header.count, data + ARC_HEADER_SIZE, bytes, size, e32, e64) == 0) {
    for (uint32_t k = 0; k < header.count; ++k) {
      if (e32 && FindArcEntry32(e32, header.count, e32[k].key) < 0) abort();  // every key is found
      if (e64 && FindArcEntry64(e64, header.count, e64[k].key) < 0) abort();
      uint64_t end = e32 ? uint64_t(e32[k].offset) + e32[k].size : uint64_t(e64[k].offset) + e64[k].size;
      if (end > size) abort();  // no member reaches past the file
    }
    FindArcEntry32(e32 ? e32 : nullptr, e32 ? header.count : 0, Crc32String("bg01.png"));
    FindArcEntry64(e64 ? e64 : nullptr, e64 ? header.count : 0, Crc64String("bg01.png"));
  }
  free(entries);
  return 0;
}
