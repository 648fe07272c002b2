// Array built-ins: dim_create, dim_release and dim_copy for int, float and string
// arrays. No array with a dimension below 1, or one whose size would not fit, ever
// comes into being: such a request is reported and answered with a 1 x 1 x 1 array.
#include "core/builtins/builtins.h"

#include "core/interp/builtin_table.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"

static const char kBadSize[] = "配列数は1以上を指定してください。";

// A new array whose elements are empty: zero words, or a new empty string each.
// Null when memory runs out (the allocator has shown its box then): a string array is
// given up at its first string that cannot be made, so one box is shown, not one for
// every element.
static ArrayObject *NewEmptyArray(int32_t type, int32_t d0, int32_t d1, int32_t d2) {
  ArrayObject *a = NewArrayObject(type, d0, d1, d2);
  if (a && type == TYPE_STRING_ARRAY) {
    int64_t n = ArrayElementCount(a);
    for (int64_t k = 0; k < n; ++k)
      if (!(a->elem[k].s = NewStringObject("", 1))) {
        ReleaseArrayObject(a, type);
        return nullptr;
      }
  }
  return a;
}

static int PushArray(int32_t type, ArrayObject *a) {
  Item it = MakeIntItem(0);
  it.type = type;
  it.value.a = a;
  PushValue(it);
  return 0;
}

static int PushUnitArray(int32_t type) { return PushArray(type, NewEmptyArray(type, 1, 1, 1)); }

// Dimensions aligned to the right: (d1) is 1, 1, d1; (d1, d2) is 1, d1, d2.
static int Create(const BuiltinCall &c, int32_t type) {
  int32_t d[3] = {1, 1, 1};
  int given = c.n < 1 ? 1 : c.n > 3 ? 3 : c.n;
  for (int k = 0; k < given; ++k) d[3 - given + k] = ArgInt(c, k);
  ArrayObject *a = nullptr;
  if (d[0] >= 1 && d[1] >= 1 && d[2] >= 1) a = NewEmptyArray(type, d[0], d[1], d[2]);
  if (!a) {  // a dimension below 1, or more elements than an array can hold
    ScriptError(kBadSize);
    return PushUnitArray(type);
  }
  return PushArray(type, a);
}

// The array argument when it is one of the type; string elements are copied as new
// strings, so the copy shares nothing with its source.
static int Copy(const BuiltinCall &c, int32_t type, const char *name) {
  const Item *src = ArgItem(c, 0);
  const ArrayObject *from = (src && src->type == type) ? src->value.a : nullptr;
  if (!from) {
    ScriptError("%s : 配列の型が違います", name);
    return PushUnitArray(type);
  }
  ArrayObject *a = NewArrayObject(type, from->dim[0], from->dim[1], from->dim[2]);
  if (!a) return PushUnitArray(type);
  int64_t n = ArrayElementCount(a);
  for (int64_t k = 0; k < n; ++k) {
    if (type != TYPE_STRING_ARRAY) {
      a->elem[k] = from->elem[k];
      continue;
    }
    const StringObject *s = from->elem[k].s;
    if (!(a->elem[k].s = s ? NewStringObject(s->text, s->size) : NewStringObject("", 1))) {
      ReleaseArrayObject(a, type);
      return PushUnitArray(type);
    }
  }
  return PushArray(type, a);
}

static int CreateInt(const BuiltinCall &c) { return Create(c, TYPE_INT_ARRAY); }
static int CreateFloat(const BuiltinCall &c) { return Create(c, TYPE_FLOAT_ARRAY); }
static int CreateString(const BuiltinCall &c) { return Create(c, TYPE_STRING_ARRAY); }
static int ReleaseInt(const BuiltinCall &) { return PushUnitArray(TYPE_INT_ARRAY); }
static int ReleaseFloat(const BuiltinCall &) { return PushUnitArray(TYPE_FLOAT_ARRAY); }
static int ReleaseString(const BuiltinCall &) { return PushUnitArray(TYPE_STRING_ARRAY); }
static int CopyInt(const BuiltinCall &c) { return Copy(c, TYPE_INT_ARRAY, "dim_copy#"); }
static int CopyFloat(const BuiltinCall &c) { return Copy(c, TYPE_FLOAT_ARRAY, "dim_copy%#"); }
static int CopyString(const BuiltinCall &c) { return Copy(c, TYPE_STRING_ARRAY, "dim_copy$#"); }

static constexpr BuiltinEntry kArrayBuiltins[] = {
    BUILTIN("dim_create#", "i[i[i]]", CreateInt),
    BUILTIN("dim_create%#", "i[i[i]]", CreateFloat),
    BUILTIN("dim_create$#", "i[i[i]]", CreateString),
    BUILTIN("dim_release#", "", ReleaseInt),
    BUILTIN("dim_release%#", "", ReleaseFloat),
    BUILTIN("dim_release$#", "", ReleaseString),
    BUILTIN("dim_copy#", "a", CopyInt),
    BUILTIN("dim_copy%#", "a", CopyFloat),
    BUILTIN("dim_copy$#", "a", CopyString),
};

void RegisterArrayBuiltins() { RegisterBuiltins(kArrayBuiltins, int(sizeof kArrayBuiltins / sizeof *kArrayBuiltins)); }
