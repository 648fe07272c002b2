// Snapshot copies of script values and their records and value blob in save and
// system files, written and read with the object maps kept beside the bytes.
#include "core/save/save_values.h"

#include <stdlib.h>
#include <string.h>

#include <unordered_map>

#include "core/util/byte_cursor.h"

// Turns script values into flat bytes for save files and turns such bytes back into values. A
// snapshot copier detaches live arrays first, a blob writer then gives each value a 16-byte record
// and puts its object into a shared blob, and a blob reader rebuilds the objects from blob
// offsets. Each of the three keeps a map that lives as long as it does, which is how sharing
// survives across sections. CheckValueRecords must accept the records before a reader sees them,
// because the reading half follows offsets without bounds tests. Running out of memory sticks in
// the failed flag, so writers can append freely and test once at the end.
void SaveBytesAppend(SaveBytes *bytes, const void *data, size_t size) {
  if (bytes->failed || !size) return;
  if (bytes->size + size > bytes->capacity) {
    size_t capacity = bytes->capacity ? bytes->capacity : 4096;
    while (capacity < bytes->size + size) capacity *= 2;
    uint8_t *grown = static_cast<uint8_t *>(realloc(bytes->data, capacity));
    if (!grown) { bytes->failed = 1; return; }
    bytes->data = grown;
    bytes->capacity = capacity;
  }
  memcpy(bytes->data + bytes->size, data, size);
  bytes->size += size;
}

void SaveBytesU32(SaveBytes *bytes, uint32_t value) {
  uint8_t b[4];
  StoreU32(b, value);
  SaveBytesAppend(bytes, b, 4);
}

void SaveBytesFree(SaveBytes *bytes) {
  free(bytes->data);
  memset(bytes, 0, sizeof *bytes);
}

// ---- snapshot copies

struct SnapshotCopier {
  // Keyed by address and holding no reference, so the live arrays and their copies must both stay
  // alive while the copier is in use.
  std::unordered_map<const ArrayObject *, ArrayObject *> arrays;  // live array -> its copy
};

SnapshotCopier *NewSnapshotCopier() { return new SnapshotCopier; }
void FreeSnapshotCopier(SnapshotCopier *copier) { delete copier; }

static ArrayObject *CopyArray(const ArrayObject *a, int32_t type) {
  ArrayObject *copy = NewArrayObject(type, a->dim[0], a->dim[1], a->dim[2]);
  if (!copy) return nullptr;
  const int64_t n = ArrayElementCount(a);
  // Number elements hold no references and can be copied as raw words; string elements each need
  // an object of their own.
  if (type != TYPE_STRING_ARRAY) {
    memcpy(copy->elem, a->elem, size_t(n) * sizeof(ValueWord));
    return copy;
  }
  for (int64_t k = 0; k < n; ++k) {
    const StringObject *s = a->elem[k].s;
    // Sizes count the terminating zero, so the empty string has size 1. A null element becomes an
    // empty string in the copy.
    copy->elem[k].s = s ? NewStringObject(s->text, s->size) : NewStringObject("", 1);
    if (!copy->elem[k].s) { ReleaseArrayObject(copy, type); return nullptr; }
  }
  return copy;
}

int SnapshotValues(SnapshotCopier *copier, const Item *values, int32_t count, Item *out) {
  int ok = 1;
  for (int32_t k = 0; k < count; ++k) {
    const Item &v = values[k];
    out[k] = v;
    if (v.type == TYPE_STRING) {
      // The string object itself is shared, so it gains a reference for the snapshot's value.
      AddValueRef(&v);
    } else if (IsArrayType(v.type) && v.value.a) {
      auto found = copier->arrays.find(v.value.a);
      ArrayObject *copy;
      if (found != copier->arrays.end()) {
        copy = found->second;
        // Two variables holding one live array get one copy here: the first makes it, the second
        // only raises its count.
        ++copy->refCount;
      } else {
        copy = CopyArray(v.value.a, v.type);
        if (copy) copier->arrays[v.value.a] = copy;
      }
      // out[k] still holds the live array's pointer at this point. Turning it into an int 0 keeps
      // a later release of the snapshot from touching the live array.
      if (!copy) { out[k].type = TYPE_INT; SetWordInt(out[k].value, 0); ok = 0; continue; }
      out[k].value.a = copy;
    } else if (!IsValidType(v.type)) {
      out[k].type = TYPE_INT;
      SetWordInt(out[k].value, 0);
    }
  }
  return ok;
}

// ---- writing

struct BlobWriter {
  SaveBytes blob;
  // Objects are recognised by address, so they must stay alive until the last section is written;
  // a new object at a reused address would be taken for the old one.
  std::unordered_map<const void *, uint32_t> written;  // object -> its blob offset
};

BlobWriter *NewBlobWriter() {
  BlobWriter *w = new BlobWriter;
  // Plain new leaves the blob's fields indeterminate, and the first append reads them.
  memset(&w->blob, 0, sizeof w->blob);
  return w;
}
void FreeBlobWriter(BlobWriter *writer) {
  SaveBytesFree(&writer->blob);
  delete writer;
}
// The reference points into the writer and ends with FreeBlobWriter.
const SaveBytes &BlobWriterBytes(const BlobWriter *writer) { return writer->blob; }

// Stands in for null strings. Having one address, it is stored at most once per writer however
// many nulls refer to it.
static const StringObject kEmptyString = {1, 0, 1, {0}};

static uint32_t WriteString(BlobWriter *w, const StringObject *s) {
  if (!s) s = &kEmptyString;
  auto found = w->written.find(s);
  if (found != w->written.end()) return found->second;
  // Objects follow one another without padding: a string "ab" at offset 0 takes 12 + 2 + 1 = 15
  // bytes, so the next object starts at 15.
  const uint32_t at = uint32_t(w->blob.size);
  w->written[s] = at;
  // A size below 1 is raised to 1, so that size - 1 below cannot go negative.
  const int32_t size = s->size >= 1 ? s->size : 1;
  // The count and the object's own offset are part of the format, but the reader here uses
  // neither.
  SaveBytesU32(&w->blob, uint32_t(s->refCount));
  SaveBytesU32(&w->blob, at);
  SaveBytesU32(&w->blob, uint32_t(size));
  SaveBytesAppend(&w->blob, s->text, size_t(size - 1));
  SaveBytesAppend(&w->blob, "", 1);  // the zero, whatever the object holds there
  return at;
}

static uint32_t WriteArray(BlobWriter *w, const ArrayObject *a, int32_t type) {
  auto found = w->written.find(a);
  if (found != w->written.end()) return found->second;
  const uint32_t at = uint32_t(w->blob.size);
  w->written[a] = at;
  const int64_t n = ArrayElementCount(a);
  SaveBytesU32(&w->blob, uint32_t(a->refCount));
  SaveBytesU32(&w->blob, at);
  for (int d = 0; d < 3; ++d) SaveBytesU32(&w->blob, uint32_t(a->dim[d]));
  if (type != TYPE_STRING_ARRAY) {
    for (int64_t k = 0; k < n; ++k) SaveBytesU32(&w->blob, a->elem[k].u);
    SaveBytesU32(&w->blob, 0);
    return at;
  }
  // String arrays have their spare word before the elements, number arrays after them. Either way
  // the object takes 24 + 4n bytes, without its strings.
  SaveBytesU32(&w->blob, 0);
  const size_t table = w->blob.size;
  // The whole table is reserved before any string is written, since the strings land right behind
  // it. With two elements at offset 0 the table covers bytes 24 to 31 and the first new string
  // starts at 32.
  for (int64_t k = 0; k < n; ++k) SaveBytesU32(&w->blob, 0xFFFFFFFFu);
  for (int64_t k = 0; k < n; ++k) {
    const uint32_t e = WriteString(w, a->elem[k].s);
    // After a failed append the table may not be there to patch.
    if (w->blob.failed) break;
    // The address is worked out anew for each element, because WriteString may have moved the
    // buffer.
    StoreU32(w->blob.data + table + size_t(k) * 4, e);
  }
  return at;
}

void BlobWriteSection(BlobWriter *writer, const Item *values, int32_t count, SaveBytes *records) {
  for (int32_t k = 0; k < count; ++k) {
    const Item &v = values[k];
    uint32_t third = uint32_t(v.scope), fourth = 0;
    int32_t type = IsValidType(v.type) ? v.type : TYPE_INT;
    if (type == TYPE_STRING) {
      third = WriteString(writer, v.value.s);
    } else if (IsArrayType(type) && v.value.a) {
      third = WriteArray(writer, v.value.a, type);
    } else if (IsArrayType(type)) {
      type = TYPE_INT;  // an array value without its object is kept as an int 0
    } else if (IsValidType(v.type)) {
      // Tests v.type, not type: an unknown type has already become TYPE_INT, and its word is
      // stored as 0 instead of being carried over.
      fourth = v.value.u;
    }
    SaveBytesU32(records, v.hash);
    SaveBytesU32(records, uint32_t(type));
    SaveBytesU32(records, third);
    SaveBytesU32(records, fourth);
  }
  // A caller that tests only the records still learns that the blob is incomplete.
  if (writer->blob.failed) records->failed = 1;
}

// ---- checking

// The object's element count, or -1 when its dimensions are not at least 1 with a
// product the engine can hold.
static int64_t CheckedCount(const uint8_t *dims) {
  int64_t n = 1;
  for (int d = 0; d < 3; ++d) {
    const int32_t v = int32_t(LoadU32(dims + 4 * d));
    if (v < 1) return -1;
    // n is at most 268,435,455 before each multiplication, so the product stays below 2^59 and
    // cannot overflow. Testing after every dimension is what keeps it so.
    n *= v;
    if (n > SAVE_ARRAY_LIMIT) return -1;
  }
  return n;
}

static int CheckString(const uint8_t *blob, size_t blobSize, uint32_t at) {
  ByteCursor c = MakeCursor(blob, blobSize);
  CursorSeek(c, at);
  ReadU32(c);
  ReadU32(c);
  const int32_t size = ReadI32(c);
  // One test covers the seek and the three reads before it.
  if (c.failed || size < 1) return 0;
  const uint8_t *text = CursorTake(c, size_t(size));
  // Only the last byte must be zero; a zero earlier in the text is accepted too.
  return text && text[size - 1] == 0;
}

static int CheckObject(const uint8_t *blob, size_t blobSize, int32_t type, uint32_t at) {
  if (type == TYPE_STRING) return CheckString(blob, blobSize, at);
  ByteCursor c = MakeCursor(blob, blobSize);
  CursorSeek(c, at);
  // 24 is the fixed part of both array layouts. A number array has only 20 bytes before its
  // elements, but its 4 spare bytes at the end make the total the same.
  const uint8_t *head = CursorTake(c, 24);
  if (!head) return 0;
  const int64_t n = CheckedCount(head + 8);
  if (n < 0) return 0;
  const uint8_t *rest = CursorTake(c, size_t(n) * 4);
  if (!rest) return 0;
  if (type != TYPE_STRING_ARRAY) return 1;
  for (int64_t k = 0; k < n; ++k) {
    const uint32_t e = LoadU32(rest + k * 4);
    if (e != 0xFFFFFFFFu && !CheckString(blob, blobSize, e)) return 0;
  }
  return 1;
}

// The length of records is not passed in, so the caller must make sure that count * 16 bytes are
// there.
int CheckValueRecords(const uint8_t *records, int32_t count, const uint8_t *blob, size_t blobSize) {
  if (count < 0) return 0;
  // Each object is checked once per kind it is read as: an offset read once as a
  // string and once as an array is checked both ways.
  std::unordered_map<uint64_t, int> checked;
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t *r = records + size_t(k) * SAVE_ITEM_BYTES;
    const int32_t type = int32_t(LoadU32(r + 4));
    if (!IsValidType(type)) return 0;
    if (!IsRefType(type)) continue;
    const uint32_t at = LoadU32(r + 8);
    // Type in the upper half, offset in the lower, so the same offset under another type is a
    // different key.
    const uint64_t key = (uint64_t(type) << 32) | at;
    if (checked.count(key)) continue;
    if (!CheckObject(blob, blobSize, type, at)) return 0;
    checked[key] = 1;
  }
  return 1;
}

// ---- reading

struct BlobReader {
  // Borrowed: the bytes must outlive the reader's last use.
  const uint8_t *blob;
  size_t size;
  // Counts no reference of its own; the objects belong to the values and arrays that hold them.
  std::unordered_map<uint64_t, void *> made;  // (type, offset) -> the object made from it
};

BlobReader *NewBlobReader(const uint8_t *blob, size_t blobSize) {
  BlobReader *r = new BlobReader;
  r->blob = blob;
  r->size = blobSize;
  return r;
}
void FreeBlobReader(BlobReader *reader) { delete reader; }

static StringObject *ReadString(BlobReader *r, uint32_t at) {
  const uint64_t key = (uint64_t(TYPE_STRING) << 32) | at;
  auto found = r->made.find(key);
  if (found != r->made.end()) {
    StringObject *s = static_cast<StringObject *>(found->second);
    ++s->refCount;
    return s;
  }
  // The size is taken from the text: a checked object has its zero within size.
  const char *text = reinterpret_cast<const char *>(r->blob + at + 12);
  StringObject *s = NewStringFromText(text);
  if (s) r->made[key] = s;
  return s;
}

static ArrayObject *ReadArray(BlobReader *r, int32_t type, uint32_t at) {
  const uint64_t key = (uint64_t(type) << 32) | at;
  auto found = r->made.find(key);
  if (found != r->made.end()) {
    ArrayObject *a = static_cast<ArrayObject *>(found->second);
    ++a->refCount;
    return a;
  }
  const uint8_t *head = r->blob + at;
  ArrayObject *a = NewArrayObject(type, int32_t(LoadU32(head + 8)), int32_t(LoadU32(head + 12)),
                                  int32_t(LoadU32(head + 16)));
  if (!a) return nullptr;
  const int64_t n = ArrayElementCount(a);
  // Skips two words and three dimensions, 20 bytes, plus the spare word that string arrays have in
  // front.
  const uint8_t *elems = head + (type == TYPE_STRING_ARRAY ? 24 : 20);
  for (int64_t k = 0; k < n; ++k) {
    const uint32_t e = LoadU32(elems + k * 4);
    if (type != TYPE_STRING_ARRAY) {
      SetWordBits(a->elem[k], e);
      continue;
    }
    // Elements go through the same map as string values, so a variable and an element with one
    // offset end up sharing one object.
    a->elem[k].s = e == 0xFFFFFFFFu ? NewStringObject("", 1) : ReadString(r, e);
    if (!a->elem[k].s) { ReleaseArrayObject(a, type); return nullptr; }
  }
  r->made[key] = a;
  return a;
}

int BlobReadSection(BlobReader *reader, const uint8_t *records, int32_t count, int32_t scope, Item *out) {
  int ok = 1;
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t *rec = records + size_t(k) * SAVE_ITEM_BYTES;
    Item &v = out[k];
    v.hash = LoadU32(rec);
    v.type = int32_t(LoadU32(rec + 4));
    v.scope = scope;
    // Word 4 is the value of an int or float. For strings and arrays the pointer made below
    // replaces it.
    SetWordBits(v.value, LoadU32(rec + 12));
    const uint32_t at = LoadU32(rec + 8);
    if (v.type == TYPE_STRING) v.value.s = ReadString(reader, at);
    else if (IsArrayType(v.type)) v.value.a = ReadArray(reader, v.type, at);
    // A null pointer here means that the object could not be made. The entry becomes an int 0 and
    // the loop goes on, so every entry of out is filled.
    if (IsRefType(v.type) && !v.value.p) {
      v.type = TYPE_INT;
      SetWordInt(v.value, 0);
      ok = 0;
    }
  }
  return ok;
}
