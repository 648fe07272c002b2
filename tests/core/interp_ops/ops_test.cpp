// Every operator, conversion and store against results worked out independently by the
// fixture: exact result types and bits, the value left on the stack by keep and pop
// forms, the element written, and the reports of wrong kinds of values; through the
// fast steps and through the plain handlers alone.
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/interp/builtin_table.h"
#include "core/util/crc.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_vars.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

// test_array%s (d0, d1, d2): a new array of the name's kind; string arrays start with
// absent elements, as a restored save can hold them.
int MakeArray(const BuiltinCall &c, int32_t type) {
  Item it = MakeIntItem(0);
  it.type = type;
  it.value.a = NewArrayObject(type, ArgInt(c, 0), ArgInt(c, 1), ArgInt(c, 2));
  PushValue(it);
  return 0;
}
int IntArray(const BuiltinCall &c) { return MakeArray(c, TYPE_INT_ARRAY); }
int FloatArray(const BuiltinCall &c) { return MakeArray(c, TYPE_FLOAT_ARRAY); }
int StringArray(const BuiltinCall &c) { return MakeArray(c, TYPE_STRING_ARRAY); }
constexpr BuiltinEntry kArrays[] = {
    BUILTIN("test_array#", "iii", IntArray),
    BUILTIN("test_array%#", "iii", FloatArray),
    BUILTIN("test_array$#", "iii", StringArray),
};

std::string Hex(const char *text) {
  std::string out;
  char b[4];
  for (const char *p = text; *p; ++p) {
    snprintf(b, sizeof b, "%02X", unsigned(uint8_t(*p)));
    out += b;
  }
  return out;
}

// The value of a word as the manifest writes it for a type.
std::string Written(const ValueWord &w, int type) {
  char b[32];
  if (type == TYPE_INT) snprintf(b, sizeof b, "%d", w.i);
  else if (type == TYPE_FLOAT) snprintf(b, sizeof b, "%08X", w.u);
  else return Hex(w.s ? w.s->text : "");
  return b;
}

struct Row {
  std::string name, function, var;
  int type;
  std::string value;
  int errors;
};

std::vector<Row> ReadManifest(const char *path) {
  std::vector<Row> rows;
  std::istringstream in(ReadWholeFile(path));
  Row r;
  while (in >> r.name >> r.function >> r.var >> r.type >> r.value >> r.errors) rows.push_back(r);
  return rows;
}

const ArrayObject *TheArray() {
  for (const char *name : {"@arr#@GLOBAL", "@arr%#@GLOBAL", "@arr$#@GLOBAL"})
    if (Item *v = Var(name)) return v->value.a;
  return nullptr;
}

// @flat@GLOBAL rows: the element at that index holds what @elem@GLOBAL read back, and
// every other element is still zero.
void CheckFlat(const Row &row, const Row &elem) {
  const ArrayObject *a = TheArray();
  ASSERT_NE(a, nullptr);
  int flat = std::stoi(row.value);
  for (int64_t k = 0; k < ArrayElementCount(a); ++k) {
    if (k == flat) EXPECT_EQ(Written(a->elem[k], elem.type), elem.value);
    else EXPECT_EQ(a->elem[k].p, nullptr) << "element " << k;
  }
}

void RunManifestOnce(const char *object, const char *manifest, int plain);

// Each case runs twice: through the fast steps, and instruction by instruction through
// the plain handlers only (as while a trace is set).
void RunManifest(const char *object, const char *manifest) {
  for (int plain = 0; plain < 2; ++plain) RunManifestOnce(object, manifest, plain);
}

void RunManifestOnce(const char *object, const char *manifest, int plain) {
  std::vector<Row> rows = ReadManifest(manifest);
  ASSERT_GT(rows.size(), 20u);
  for (size_t k = 0; k < rows.size();) {
    size_t end = k;
    while (end < rows.size() && rows[end].function == rows[k].function) ++end;
    SCOPED_TRACE(rows[k].name + (plain ? " (plain)" : ""));
    InterpFresh();
    if (plain) UsePlainStepsOnly();
    RegisterBuiltins(kArrays, 3);
    StartAt(0, object, rows[k].function.c_str());
    RunAll(100);
    for (size_t j = k; j < end; ++j) {
      const Row &row = rows[j];
      if (row.var == "@flat@GLOBAL") {
        CheckFlat(row, rows[j - 1]);
        continue;
      }
      Item *v = Var(row.var.c_str());
      ASSERT_NE(v, nullptr) << row.var;
      EXPECT_EQ(v->type, row.type) << row.var;
      EXPECT_EQ(Written(v->value, v->type), row.value) << row.var;
    }
    EXPECT_EQ(ErrorsSeen() > 0, rows[k].errors != 0) << LastError();
    InterpTearDown();
    EXPECT_EQ(LiveObjects(), 0);
    k = end;
  }
}

TEST(Operators, EveryOperatorAndConversion) { RunManifest("OPS", "ops.txt"); }

TEST(Operators, ArraysCompareByIdentity) {
  InterpFresh();
  StartAt(0, "OPS", "$arrays@GLOBAL");
  RunAll();
  EXPECT_EQ(IntVar("@same@GLOBAL"), 1);
  EXPECT_EQ(IntVar("@other@GLOBAL"), 0);
  EXPECT_EQ(IntVar("@differ@GLOBAL"), 1);
  EXPECT_EQ(IntVar("@same_not_differ@GLOBAL"), 0);
  InterpTearDown();
}

TEST(Stores, EveryStoreInKeepAndPopForm) { RunManifest("STORES", "stores.txt"); }

TEST(Stores, AssignedArraysAndStringsAreShared) {
  InterpFresh();
  RegisterBuiltins(kArrays, 3);
  StartAt(0, "STORES", "$el3@GLOBAL");  // a string element store in keep form
  RunAll();
  Item *top = Var("@top@GLOBAL");
  const ArrayObject *a = TheArray();
  ASSERT_TRUE(top && a);
  EXPECT_EQ(top->value.s, a->elem[2].s);  // one string object, held twice
  EXPECT_EQ(top->value.s->refCount, 3);   // the element, @top and @elem
  InterpTearDown();
  EXPECT_EQ(LiveObjects(), 0);
}

}  // namespace
