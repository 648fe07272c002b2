// The mahjong variable access over the interpreter's real variable tables.
#include <gtest/gtest.h>

#include "tests/support/box_script.h"
#include "core/util/crc.h"
#include "core/interp/script_value.h"
#include "core/interp/script_vars.h"
#include "mahjong/mj_vars.h"

namespace {

// Builds a template item and hands it to FindOrCreateVariable, which looks the variable up by the
// hash of its name. The type replaces the int one before InitValueStorage runs, so the storage
// fits the type asked for. The returned pointer lets a test look at the variable without going
// through the mahjong access.
Item *MakeGlobal(const char *name, int32_t type) {
  Item it = MakeIntItem(0);
  it.hash = Crc32String(name);
  it.scope = SCOPE_GLOBAL;
  it.type = type;
  InitValueStorage(&it);
  return FindOrCreateVariable(&it, nullptr);
}

TEST(MahjongScriptVars, ReadsAndWritesInterpreterVariables) {
  InstallMahjongScriptVars();
  Item *score = MakeGlobal("@M_my_score@GLOBAL", TYPE_INT);
  ASSERT_NE(score, nullptr);
  score->value.i = 25000;
  int32_t v = 0;
  EXPECT_EQ(MahjongGetInt("@M_my_score@GLOBAL", &v), 1);
  EXPECT_EQ(v, 25000);
  EXPECT_EQ(MahjongSetInt("@M_my_score@GLOBAL", 31000, 1), 1);
  EXPECT_EQ(score->value.i, 31000);

  Item *hand = MakeGlobal("@M_hand#@GLOBAL", TYPE_INT_ARRAY);
  ArrayObject *a = NewArrayObject(TYPE_INT_ARRAY, 1, 1, 5);
  ASSERT_NE(a, nullptr);
  // Lets go of the value MakeGlobal set up; overwriting the pointer first would lose it.
  ReleaseValue(hand);
  hand->value.a = a;
  const int32_t in[5] = {11, 12, 13, 14, 15};
  EXPECT_EQ(MahjongSetArray("@M_hand#@GLOBAL", in, 5, 1), 1);
  int32_t out[5] = {};
  EXPECT_EQ(MahjongGetArray("@M_hand#@GLOBAL", out, 5), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], in[i]);
  // Read from the interpreter's own array, so the write did not just land in some copy.
  EXPECT_EQ(a->elem[4].i, 15);

  // A string is never written over: it counts as missing and the box says so.
  Item *name = MakeGlobal("@M_name@GLOBAL", TYPE_STRING);
  // Empties the log, so that the one entry expected below comes from this read.
  BoxScriptClear();
  EXPECT_EQ(MahjongGetInt("@M_name@GLOBAL", &v), 0);
  EXPECT_EQ(name->type, TYPE_STRING);
  EXPECT_STREQ(ItemText(*name), "");
  ASSERT_EQ(BoxScriptLog().size(), 1u);
  EXPECT_EQ(BoxScriptLog()[0].text, "item[@M_name@GLOBAL]が発見できませんでした");
  MahjongSetVarAccess(nullptr);
}

}  // namespace
