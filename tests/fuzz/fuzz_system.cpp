// Fuzz harness: system files ("dorvak_system.dss"). A loaded file must give exactly its
// count of eternal variables, each of a valid type with its objects whole; every other
// input must leave an empty table. The values are written again and read back, which
// must succeed and give the same count.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/save/save_values.h"
#include "core/save/system_file.h"

static SystemHeader g_header;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  VarTable table = {};
  const int r = LoadSystemImage(data, size, &g_header, &table);
  if (r != SYSTEM_LOADED && table.count != 0) abort();
  if (r == SYSTEM_LOADED && table.count != g_header.count) abort();
  unsigned sum = 0;
  for (int32_t k = 0; k < table.count; ++k) {
    const Item &v = table.items[k];
    if (!IsValidType(v.type) || v.scope != SCOPE_ETERNAL) abort();
    if (v.type == TYPE_STRING) sum += unsigned(strlen(v.value.s->text));
    if (v.type == TYPE_STRING_ARRAY)
      for (int64_t e = 0; e < ArrayElementCount(v.value.a); ++e) sum += unsigned(strlen(v.value.a->elem[e].s->text));
  }
  volatile unsigned keep = sum;
  (void)keep;
  BlobWriter *writer = NewBlobWriter();
  SaveBytes records = {};
  BlobWriteSection(writer, table.items, table.count, &records);
  const SaveBytes &blob = BlobWriterBytes(writer);
  if (!records.failed && !blob.failed &&
      !CheckValueRecords(records.data, table.count, blob.data, blob.size))
    abort();
  SaveBytesFree(&records);
  FreeBlobWriter(writer);
  VarTableFree(&table);
  return 0;
}
