// Reference-counted string and array objects behind script values.
#include "core/interp/script_value.h"

#include <stdlib.h>

#include "core/platform/memalloc.h"

// Creates, counts and frees the string and array objects that Items point to. A new object starts
// with one reference, CopyValueRef adds one, ReleaseValue drops one, and the object is freed when
// the count reaches zero. An array of strings holds a reference to each of its elements and drops
// them when it is freed itself. The two live counters move with each creation and release.
static int g_liveStrings;
static int g_liveArrays;

int LiveStringObjects() { return g_liveStrings; }
int LiveArrayObjects() { return g_liveArrays; }

StringObject *NewStringObject(const char *bytes, int32_t size) {
  if (size < 1) size = 1;
  if (size > 0x7FFFFFF0 - 64) return nullptr;
  StringObject *s = static_cast<StringObject *>(MemAlloc(offsetof(StringObject, text) + size_t(size) + 16));
  if (!s) return nullptr;
  s->refCount = 1;
  s->size = size;
  // size includes the terminating zero: for "abc" it is 4 and three bytes are copied.
  if (bytes && size > 1) memcpy(s->text, bytes, size_t(size) - 1);
  s->text[size - 1] = 0;
  ++g_liveStrings;
  return s;
}

StringObject *NewStringFromText(const char *text) {
  size_t n = text ? strlen(text) : 0;
  // Longer text is cut, which keeps n + 1 inside an int32 and below the limit of NewStringObject.
  if (n > 0x7FFFFF00u) n = 0x7FFFFF00u;
  return NewStringObject(text, int32_t(n + 1));
}

int64_t ArrayElementCount(const ArrayObject *a) {
  return int64_t(a->dim[0]) * int64_t(a->dim[1]) * int64_t(a->dim[2]);
}

ArrayObject *NewArrayObject(int32_t arrayType, int32_t d0, int32_t d1, int32_t d2) {
  if (!IsArrayType(arrayType) || d0 < 1 || d1 < 1 || d2 < 1) return nullptr;
  // The count is checked after each product: three dimensions near 2^31 would overflow
  // 64 bits and could wrap to a small block behind huge dimensions.
  const int64_t limit = int64_t(0x3FFFFFFF) / int64_t(sizeof(ValueWord));
  int64_t n = int64_t(d0) * d1;  // below 2^62
  // With 4-byte words the limit is 268435455, so 20000 x 20000 = 400000000 already fails here.
  if (n > limit) return nullptr;
  n *= d2;  // below 2^28 * 2^31
  if (n > limit) return nullptr;
  size_t bytes = offsetof(ArrayObject, elem) + size_t(n) * sizeof(ValueWord);
  ArrayObject *a = static_cast<ArrayObject *>(MemAlloc(bytes));
  if (!a) return nullptr;
  // Elements of a string array start as null pointers, which ItemText reads as "".
  memset(a, 0, bytes);
  a->refCount = 1;
  a->dim[0] = d0;
  a->dim[1] = d1;
  a->dim[2] = d2;
  ++g_liveArrays;
  return a;
}

const char *ItemText(const Item &item) {
  return (item.type == TYPE_STRING && item.value.s) ? item.value.s->text : "";
}

int32_t ItemTextSize(const Item &item) {
  return (item.type == TYPE_STRING && item.value.s) ? item.value.s->size : 1;
}

void ReleaseStringObject(StringObject *s) {
  if (!s || s->refCount <= 0) return;
  if (--s->refCount == 0) {
    free(s);
    --g_liveStrings;
  }
}

// The object does not record its element type, so the caller must pass the right one; only
// TYPE_STRING_ARRAY makes the strings inside be released.
void ReleaseArrayObject(ArrayObject *a, int32_t arrayType) {
  if (!a || a->refCount <= 0) return;
  if (--a->refCount != 0) return;
  if (arrayType == TYPE_STRING_ARRAY) {
    int64_t n = ArrayElementCount(a);
    for (int64_t k = 0; k < n; ++k) ReleaseStringObject(a->elem[k].s);
  }
  free(a);
  --g_liveArrays;
}

void ReleaseValue(Item *item) {
  if (item->type == TYPE_STRING) ReleaseStringObject(item->value.s);
  else if (IsArrayType(item->type)) ReleaseArrayObject(item->value.a, item->type);
}

void AddValueRef(const Item *item) {
  if (item->type == TYPE_STRING) {
    if (item->value.s) ++item->value.s->refCount;
  } else if (IsArrayType(item->type)) {
    if (item->value.a) ++item->value.a->refCount;
  }
}

// Does not release what destination held before; that is up to the caller. Hash and scope are
// copied as well.
void CopyValueRef(Item *destination, const Item *source) {
  *destination = *source;
  AddValueRef(destination);
}

// Overwrites the payload without releasing it and keeps hash and scope. When memory runs out the
// object pointer stays null.
void InitValueStorage(Item *item) {
  switch (item->type) {
    case TYPE_STRING:
      item->value.p = nullptr;
      item->value.s = NewStringObject("", 1);
      break;
    case TYPE_INT_ARRAY:
    case TYPE_FLOAT_ARRAY:
    case TYPE_STRING_ARRAY: {
      item->value.p = nullptr;
      ArrayObject *a = NewArrayObject(item->type, 1, 1, 1);
      if (a && item->type == TYPE_STRING_ARRAY) a->elem[0].s = NewStringObject("", 1);
      item->value.a = a;
      break;
    }
    case TYPE_FLOAT:
      SetWordInt(item->value, 0);
      break;
    default:  // an int, and any type word that is not a value type
      item->type = TYPE_INT;
      SetWordInt(item->value, 0);
      break;
  }
}

int ValueIsTrue(const Item &item) {
  switch (item.type) {
    case TYPE_INT: return item.value.i != 0;
    case TYPE_FLOAT: return WordFloat(item.value) != 0.0f;
    // Any text counts as true, even "0" with size 2; only "" with size 1 is false.
    case TYPE_STRING: return ItemTextSize(item) > 1;
    default: return 1;  // arrays are always true
  }
}
