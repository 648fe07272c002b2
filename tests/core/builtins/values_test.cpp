// The number, string and array built-ins called from assembled scripts, against the
// results the fixture works out on its own (zlib, the generator's formula, Shift_JIS
// split by the lead-byte rule), and the sharing and copying of arrays.
#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/builtins/builtins.h"
#include "core/util/random.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

std::string Hex(const char *text) {
  std::string out = "x";
  char b[4];
  for (const char *p = text; *p; ++p) {
    snprintf(b, sizeof b, "%02X", unsigned(uint8_t(*p)));
    out += b;
  }
  return out;
}

std::string Shown(const ValueWord &w, int type) {
  char b[32];
  if (type == TYPE_INT) snprintf(b, sizeof b, "%d", w.i);
  else if (type == TYPE_FLOAT) snprintf(b, sizeof b, "%08X", w.u);
  else return w.s ? Hex(w.s->text) : "null";
  return b;
}

// The manifest's form of a value: arrays as "d0,d1,d2:" and their elements.
std::string Shown(const Item &it) {
  if (!IsArrayType(it.type)) return Shown(it.value, it.type);
  const ArrayObject *a = it.value.a;
  if (!a) return "null";
  char b[64];
  snprintf(b, sizeof b, "%d,%d,%d:", a->dim[0], a->dim[1], a->dim[2]);
  std::string out = b;
  for (int64_t k = 0; k < ArrayElementCount(a); ++k) out += (k ? "," : "") + Shown(a->elem[k], it.type - TYPE_INT_ARRAY);
  return out;
}

void RegisterAll() {
  RegisterNumberBuiltins();
  RegisterStringBuiltins();
  RegisterArrayBuiltins();
}

struct Case {
  std::string var;
  int type;
  std::string value;
};
struct Group {
  std::string function;
  uint32_t seed;
  int errors;
  std::vector<Case> cases;
};

std::vector<Group> ReadGroups() {
  std::vector<Group> groups;
  std::istringstream in(ReadWholeFile("values.txt"));
  std::string tag;
  while (in >> tag) {
    if (tag == "G") {
      Group g;
      in >> g.function >> g.seed >> g.errors;
      groups.push_back(g);
    } else if (!groups.empty()) {
      Case c;
      in >> c.var >> c.type >> c.value;
      groups.back().cases.push_back(c);
    }
  }
  return groups;
}

TEST(ValueBuiltins, EveryCaseOfTheFixture) {
  std::vector<Group> groups = ReadGroups();
  ASSERT_GT(groups.size(), 10u);
  for (const Group &g : groups) {
    SCOPED_TRACE(g.function);
    InterpFresh();
    RegisterAll();
    RandSeed(g.seed);
    StartAt(0, "VALUES", g.function.c_str());
    RunAll(10);
    for (const Case &c : g.cases) {
      Item *v = Var(c.var.c_str());
      ASSERT_NE(v, nullptr) << c.var;
      EXPECT_EQ(v->type, c.type) << c.var;
      EXPECT_EQ(Shown(*v), c.value) << c.var;
    }
    EXPECT_EQ(ErrorsSeen(), g.errors) << LastError();
    InterpTearDown();
    EXPECT_EQ(LiveObjects(), 0);
  }
}

TEST(ValueBuiltins, RefusedSizesNameTheRule) {
  InterpFresh();
  RegisterAll();
  StartAt(0, "VALUES", "$refused_sizes@GLOBAL");
  RunAll(10);
  EXPECT_NE(LastError().find("配列数は1以上を指定してください。"), std::string::npos) << LastError();
  InterpTearDown();
}

TEST(ValueBuiltins, AssignmentSharesAnArrayAndDimCopyMakesANewOne) {
  InterpFresh();
  RegisterAll();
  StartAt(0, "VALUES", "$sharing@GLOBAL");
  RunAll(10);
  Item *a = Var("@a#@GLOBAL"), *b = Var("@b#@GLOBAL"), *c = Var("@c#@GLOBAL");
  ASSERT_TRUE(a && b && c);
  // @b# held @a#'s array until dim_release# replaced it: one reference is left.
  EXPECT_EQ(a->value.a->refCount, 1);
  EXPECT_EQ(Shown(*b), "1,1,1:0");
  EXPECT_EQ(Shown(*a), "1,1,3:0,41,0");
  EXPECT_EQ(Shown(*c), "1,1,3:0,99,0");  // the copy's own element changed, not the source's
  EXPECT_EQ(c->value.a->refCount, 1);
  EXPECT_EQ(Shown(*Var("@g%#@GLOBAL")), "1,1,2:3FC00000,00000000");
  Item *s = Var("@s$#@GLOBAL"), *t = Var("@t$#@GLOBAL");
  ASSERT_TRUE(s && t);
  EXPECT_EQ(Shown(*t), "1,2,2:x,x,x,x835C");
  // Every element of the copy is a string of its own.
  for (int k = 0; k < 4; ++k) {
    EXPECT_NE(t->value.a->elem[k].s, s->value.a->elem[k].s) << k;
    EXPECT_EQ(t->value.a->elem[k].s->refCount, 1) << k;
  }
  // Local date and time as "yy/mm/dd" and "hh:mm:ss".
  for (const char *name : {"@date@GLOBAL", "@time@GLOBAL"}) {
    std::string text = TextVar(name);
    ASSERT_EQ(text.size(), 8u) << name;
    for (int k = 0; k < 8; ++k)
      EXPECT_TRUE(k % 3 == 2 ? text[k] == (name[1] == 'd' ? '/' : ':') : isdigit(uint8_t(text[k]))) << text;
  }
  InterpTearDown();
  EXPECT_EQ(LiveObjects(), 0);
}

}  // namespace
