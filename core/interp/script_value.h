// Script values: the 16-byte Item of every variable table and operand stack slot, and
// the reference-counted string and array objects that Items of types 2 to 5 point to.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

enum ValueType {
  TYPE_INT = 0,
  TYPE_FLOAT = 1,
  TYPE_STRING = 2,
  TYPE_INT_ARRAY = 3,
  TYPE_FLOAT_ARRAY = 4,
  TYPE_STRING_ARRAY = 5,
};
enum VarScope { SCOPE_ETERNAL = 0, SCOPE_GLOBAL = 1, SCOPE_THREAD = 2, SCOPE_LOCAL = 3 };

struct StringObject;
struct ArrayObject;

// The payload word: an integer, the bits of a single-precision float, or an object
// pointer. It is 4 bytes on the 32-bit target; a native 64-bit build widens it to hold
// a pointer. Only the member that matches the value's type is ever read.
union ValueWord {
  int32_t i;
  uint32_t u;
  StringObject *s;
  ArrayObject *a;
  void *p;
};

struct Item {
  uint32_t hash;   // name hash of a variable; carried along but unused on the stack
  int32_t type;    // ValueType
  int32_t scope;   // VarScope; every stack value has SCOPE_LOCAL
  ValueWord value;
};

struct StringObject {
  int32_t refCount;
  int32_t marker;  // used only while a save file or snapshot is written
  int32_t size;    // bytes of text including the terminating zero (1 for "")
  char text[1];    // size bytes (the block is allocated for all of them, like elem below)
};

struct ArrayObject {
  int32_t refCount;
  int32_t marker;
  int32_t dim[3];      // aligned to the right: n elements are 1, 1, n
  ValueWord elem[1];   // dim[0] * dim[1] * dim[2] words, last dimension fastest
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(Item) == 16, "an Item is four 32-bit words on the target");
static_assert(sizeof(ValueWord) == 4, "array elements are 4-byte words on the target");
#endif

inline int IsRefType(int32_t type) { return type >= TYPE_STRING && type <= TYPE_STRING_ARRAY; }
inline int IsNumberType(int32_t type) { return type == TYPE_INT || type == TYPE_FLOAT; }
inline int IsArrayType(int32_t type) { return type >= TYPE_INT_ARRAY && type <= TYPE_STRING_ARRAY; }
inline int IsValidType(int32_t type) { return type >= TYPE_INT && type <= TYPE_STRING_ARRAY; }

inline float BitsToFloat(uint32_t bits) { float f; memcpy(&f, &bits, 4); return f; }
inline uint32_t FloatToBits(float f) { uint32_t u; memcpy(&u, &f, 4); return u; }

// Payload setters clear the whole word first so that copies are deterministic.
inline void SetWordInt(ValueWord &w, int32_t v) { w.p = nullptr; w.i = v; }
inline void SetWordBits(ValueWord &w, uint32_t v) { w.p = nullptr; w.u = v; }
inline void SetWordFloat(ValueWord &w, float f) { SetWordBits(w, FloatToBits(f)); }
inline float WordFloat(const ValueWord &w) { return BitsToFloat(w.u); }

inline Item MakeIntItem(int32_t v) {
  Item it;
  it.hash = 0; it.type = TYPE_INT; it.scope = SCOPE_LOCAL;
  SetWordInt(it.value, v);
  return it;
}
inline Item MakeFloatItem(float f) {
  Item it;
  it.hash = 0; it.type = TYPE_FLOAT; it.scope = SCOPE_LOCAL;
  SetWordFloat(it.value, f);
  return it;
}

// A new string object with count 1 holding size - 1 bytes of text and a zero
// (size at least 1); null when memory runs out. Extra spare bytes follow the text.
StringObject *NewStringObject(const char *bytes, int32_t size);
StringObject *NewStringFromText(const char *text);
// A new array (type 3 to 5) of d0 x d1 x d2 zeroed elements, count 1; null when a
// dimension is below 1, the size is out of reach or memory runs out.
ArrayObject *NewArrayObject(int32_t arrayType, int32_t d0, int32_t d1, int32_t d2);
int64_t ArrayElementCount(const ArrayObject *a);

// Text of a string Item (type 2): never null; a missing object reads as "".
const char *ItemText(const Item &item);
int32_t ItemTextSize(const Item &item);  // including the zero; 1 for a missing object

void ReleaseValue(Item *item);                        // drops one reference of types 2-5
void CopyValueRef(Item *destination, const Item *source);  // copies and adds a reference
void AddValueRef(const Item *item);
void InitValueStorage(Item *item);  // the empty value of item->type
void ReleaseStringObject(StringObject *s);
void ReleaseArrayObject(ArrayObject *a, int32_t arrayType);

int ValueIsTrue(const Item &item);  // truth used by the branch instructions

// Live object counts, for leak checks.
int LiveStringObjects();
int LiveArrayObjects();
