// Script values in save and system files: copying live values into a snapshot, the
// 16-byte Item records with the value blob behind them, and reading records back with
// every object checked before any value is made.
//
// Record: u32 name hash, i32 type, word 3 (int/float: the scope; string/array: the
// object's offset in the blob), word 4 (int/float: the value; otherwise unused).
// Blob objects, offsets from the blob start, each reachable object once, in the order
// the records first reach them:
//   string:       i32 count, i32 own offset, i32 size (with the zero), size bytes of text
//   int/float []: i32 count, i32 own offset, 3 x i32 dims, n x 4 elements, 4 spare bytes
//   string []:    i32 count, i32 own offset, 3 x i32 dims, 4 spare bytes, n x i32 element
//                 offsets (-1: none); strings not written before follow at once
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "core/interp/script_value.h"

enum {
  SAVE_ITEM_BYTES = 16,
  // An array in a file may hold at most this many elements (the engine's own limit).
  SAVE_ARRAY_LIMIT = 0x3FFFFFFF / 4,
};

// A growable byte buffer for a file being built.
struct SaveBytes {
  uint8_t *data;
  size_t size;
  size_t capacity;
  int failed;  // memory ran out: the contents are incomplete
};
void SaveBytesAppend(SaveBytes *bytes, const void *data, size_t size);
void SaveBytesU32(SaveBytes *bytes, uint32_t value);
void SaveBytesFree(SaveBytes *bytes);

// Copies count live values into out as a snapshot copy: numbers as they are, strings
// shared, arrays as new copies made once per live array (so values that shared an
// array share its copy), string-array elements as new strings. Sections copied by one
// copier share copies among themselves. 0 when memory ran out (out then holds ints 0
// where copies failed and may be released as usual).
struct SnapshotCopier;
SnapshotCopier *NewSnapshotCopier();
int SnapshotValues(SnapshotCopier *copier, const Item *values, int32_t count, Item *out);
void FreeSnapshotCopier(SnapshotCopier *copier);

// Serialises sections of values: AddSection for each in file order, then the records
// of each section and the blob. Objects met again in a later section are stored once.
struct BlobWriter;
BlobWriter *NewBlobWriter();
// Appends the section's records to records and its new objects to the writer's blob.
void BlobWriteSection(BlobWriter *writer, const Item *values, int32_t count, SaveBytes *records);
const SaveBytes &BlobWriterBytes(const BlobWriter *writer);
void FreeBlobWriter(BlobWriter *writer);

// Checks count records of a section against the blob: types, offsets inside the blob,
// every object whole with its terminating zero, dimensions at least 1 with a bounded
// product, element offsets that lead to strings. 1 when all hold.
int CheckValueRecords(const uint8_t *records, int32_t count, const uint8_t *blob, size_t blobSize);

// Makes the values of checked records, with the section's scope; objects reached
// twice (also across sections read through one reader) are shared. 0 when memory ran
// out (out then holds what was made; the rest are ints 0).
struct BlobReader;
BlobReader *NewBlobReader(const uint8_t *blob, size_t blobSize);
int BlobReadSection(BlobReader *reader, const uint8_t *records, int32_t count, int32_t scope, Item *out);
void FreeBlobReader(BlobReader *reader);
