// The mirror's load and store through the variable access table: every variable's
// name, order and element count, the shorter- and longer-array rules, the type rules
// and the missing-variable box.
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_vars.h"
#include "hand_notation.h"
#include "mahjong/hand_eval.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_vars.h"

namespace {
// The tests declare fake script variables, run MahjongLoadState or MahjongStoreState, and compare
// the mirror, the store and the logs of lookups and errors. Three tables drive this: kState is
// loaded and stored, kRules is only loaded, and kResults is only stored. The mirror is one shared
// state, so each test clears it first, directly or through SetPlayerHand. DeclareAll then has to
// run before the load or store under test, because it empties the store and installs the access
// table.
struct VarDecl {
  const char *name;  // without its group
  int rows, cols;    // 0, 0 for an int
};

// The order matters twice: it is the expected lookup order, and it sets the values. The entry at
// index i starts at 2000 + 1000 * i, so @M_com_sute# at index 30 starts at 32000. Inserting an
// entry shifts the numbers expected in the tests below.
const VarDecl kState[] = {
    {"@M_my_score", 0, 0},         {"@M_my_pre_te#", 1, 14},       {"@M_my_naki_flag#", 1, 14},
    {"@M_my_naki_flag2#", 1, 14},  {"@M_my_sute#", 1, 40},         {"@M_my_is_reach", 0, 0},
    {"@M_my_reach_cyokugo", 0, 0}, {"@M_my_kaze", 0, 0},           {"@M_my_luck", 0, 0},
    {"@M_my_unluck", 0, 0},        {"@M_tatioya", 0, 0},           {"@M_ba_kaze", 0, 0},
    {"@M_ba_mawari", 0, 0},        {"@M_kan_kazu", 0, 0},          {"@M_ba_100ten", 0, 0},
    {"@M_ba_1000ten", 0, 0},       {"@M_dora#", 1, 12},            {"@M_dora_ura#", 1, 12},
    {"@M_dor_mode", 0, 0},         {"@M_pi_tumo_nokori", 0, 0},    {"@M_reach_sel_stat#", 1, 14},
    {"@M_com_end#", 3, 14},        {"@M_com_end2#", 3, 14},        {"@M_com_endnaki#", 3, 14},
    {"@M_com_endnaki2#", 3, 14},   {"@M_com_do_reach#", 1, 3},     {"@M_com_do_naki#", 1, 3},
    {"@M_com_te_susunda#", 1, 3},  {"@M_com_is_tenpai#", 1, 3},    {"@M_com_yuusen", 0, 0},
    {"@M_com_sute#", 3, 40},       {"@M_com_score#", 1, 3},        {"@M_com_kaze#", 1, 3},
    {"@M_com_pre_te#", 3, 14},     {"@M_com_naki_flag#", 3, 14},   {"@M_com_naki_flag2#", 3, 14},
    {"@M_com_is_reach#", 1, 3},    {"@M_com_reach_cyokugo#", 1, 3}, {"@com_id#", 1, 4},
    {"@com_lvl#", 1, 4},           {"@com_tuyosa#", 1, 4},         {"@com_luck#", 1, 4},
    {"@com_unluck#", 1, 4},        {"@ply_luck_seed#", 1, 4},      {"@ply_unluck_seed#", 1, 4},
    {"@O_is_tumo_not_wait", 0, 0}, {"@O_is_quit", 0, 0},           {"@O_winner", 0, 0},
    {"@O_is_tenho", 0, 0},         {"@O_is_haitei", 0, 0},         {"@O_is_tumo", 0, 0},
    {"@O_is_kan_cyokugo", 0, 0},   {"@O_is_kandora_akero", 0, 0},  {"@M_last_sute", 0, 0},
    {"@M_last_sute_pl", 0, 0},
};
// These carry their full names, group included, so Full is not applied to them. Those starting
// with "#" land in the eternal scope of the fake store, the last two in the global one.
const char *const kRules[] = {"#kuitan@CONFIG", "#tumopin@CONFIG", "#uradora@CONFIG", "#kandora@CONFIG",
                              "#akau@CONFIG",   "#dobon@CONFIG",   "#tonnan@CONFIG",  "#syairi@CONFIG",
                              "#oyanagare@CONFIG", "@ConEn@GLOBAL", "@InSuv@GLOBAL"};
const VarDecl kResults[] = {
    {"@M_yaku_no#", 1, 8},       {"@M_yaku_han#", 1, 8},     {"@M_yaku_fu_total", 0, 0},
    {"@M_yaku_han_total", 0, 0}, {"@M_yaku_man_total", 0, 0}, {"@M_yaku_score", 0, 0},
    {"@M_yaku_score_ko", 0, 0},  {"@M_yaku_score_oya", 0, 0}, {"@M_yaku_is_tumo", 0, 0},
    {"@M_yaku_is_reach", 0, 0},  {"@M_yaku_my_kaze", 0, 0},
};

std::string Full(const VarDecl &v) { return std::string(v.name) + "@GLOBAL"; }

// Declares a variable whose values start at base (an int holds base itself).
void Declare(const VarDecl &v, int32_t base) {
  if (v.rows == 0) {
    FakeDeclareInt(Full(v), base);
  } else {
    FakeDeclareArray(Full(v), 1, v.rows, v.cols, base);
  }
}

void DeclareAll() {
  FakeVarsInstall();
  int32_t base = 1000;
  // Starts lie 1000 apart and the longest array has 120 elements, so no two variables share a
  // value and a swapped or shifted copy shows up in the comparison.
  for (const VarDecl &v : kState) Declare(v, base += 1000);
  for (const char *r : kRules) FakeDeclareInt(r, base += 1000);
  // The results start at -1 so that the zeros expected after a store can only come from the store
  // itself.
  for (const VarDecl &v : kResults) Declare(v, -1);
}

std::vector<int32_t> ValuesOf(const VarDecl &v) {
  if (v.rows == 0) return {FakeInt(Full(v))};
  return FakeArray(Full(v));
}

void Overwrite(const VarDecl &v, int32_t value) {
  if (v.rows == 0) {
    // FakeInt returns a copy, so an int is changed by declaring it again. Arrays are changed in
    // place and keep their dims.
    FakeDeclareInt(Full(v), value);
  } else {
    for (int32_t &e : FakeArray(Full(v))) e = value;
  }
}
}  // namespace

TEST(MahjongState, EveryVariableRoundTripsInOrder) {
  MahjongClearState();
  DeclareAll();
  MahjongLoadState();
  EXPECT_TRUE(FakeErrors().empty());
  std::vector<std::string> expected;
  for (const VarDecl &v : kState) expected.push_back(Full(v));
  for (const char *r : kRules) expected.push_back(r);
  EXPECT_EQ(FakeLookups(), expected);

  const MahjongScriptState &s = MahjongState();
  EXPECT_EQ(s.my_score, 2000);
  EXPECT_EQ(s.my_pre_te[13], 3013);
  // The last of 3 * 40 elements: 32000 + 119. Checking the end of an array shows that all rows
  // were copied.
  EXPECT_EQ(s.com_sute[119], 32119);
  EXPECT_EQ(s.com_naki_flag2[41], 37041);
  EXPECT_EQ(s.last_sute_pl, 56000);
  EXPECT_EQ(s.kuitan, 57000);
  EXPECT_EQ(s.in_suv, 67000);

  std::vector<std::vector<int32_t>> before;
  for (const VarDecl &v : kState) before.push_back(ValuesOf(v));
  // With every value overwritten, a match with the snapshot below proves that the store wrote it
  // back from the mirror.
  for (const VarDecl &v : kState) Overwrite(v, -5);
  for (const char *r : kRules) FakeDeclareInt(r, -5);
  // Drops the lookups made by the load, so the log compared below holds those of the store alone.
  FakeLookups().clear();
  MahjongStoreState();
  EXPECT_TRUE(FakeErrors().empty());
  for (size_t i = 0; i < sizeof kState / sizeof kState[0]; ++i) EXPECT_EQ(ValuesOf(kState[i]), before[i]) << kState[i].name;
  for (const char *r : kRules) EXPECT_EQ(FakeInt(r), -5) << r;  // rule inputs are never stored
  expected.clear();
  for (const VarDecl &v : kState) expected.push_back(Full(v));
  // The store looks up the results right after the state variables and skips the rules.
  for (const VarDecl &v : kResults) expected.push_back(Full(v));
  EXPECT_EQ(FakeLookups(), expected);
  // The results start at 0 and are never loaded.
  for (const VarDecl &v : kResults) EXPECT_EQ(ValuesOf(v), std::vector<int32_t>(v.rows ? v.cols : 1, 0)) << v.name;
}

TEST(MahjongState, ElementCountsOfLongerShorterAndThreeDimensionalArrays) {
  MahjongClearState();
  DeclareAll();
  // The mirror has 14 elements here. This array is longer with 20 and the next one shorter with
  // 10, so both directions have to stop at the smaller count.
  FakeDeclareArray("@M_my_pre_te#@GLOBAL", 1, 1, 20, 100);
  FakeDeclareArray("@M_my_naki_flag#@GLOBAL", 1, 1, 10, 200);
  FakeDeclareArray("@M_com_pre_te#@GLOBAL", 2, 3, 14, 300);  // the outer dimension is not counted
  MahjongScriptState &s = MahjongState();
  // A marker for the slots the load must not touch: the script array ends after 10 elements, so
  // slots 10 to 13 keep -9.
  for (int i = 0; i < 14; ++i) s.my_naki_flag[i] = -9;
  MahjongLoadState();
  EXPECT_TRUE(FakeErrors().empty());
  for (int i = 0; i < 14; ++i) EXPECT_EQ(s.my_pre_te[i], 100 + i);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(s.my_naki_flag[i], i < 10 ? 200 + i : -9);
  for (int i = 0; i < 42; ++i) EXPECT_EQ(s.com_pre_te[i], 300 + i);

  for (int i = 0; i < 14; ++i) s.my_pre_te[i] = s.my_naki_flag[i] = 7;
  for (int i = 0; i < 42; ++i) s.com_pre_te[i] = 8;
  MahjongStoreState();
  std::vector<int32_t> &te = FakeArray("@M_my_pre_te#@GLOBAL");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(te[i], i < 14 ? 7 : 100 + i);
  EXPECT_EQ(FakeArray("@M_my_naki_flag#@GLOBAL"), std::vector<int32_t>(10, 7));
  std::vector<int32_t> &com = FakeArray("@M_com_pre_te#@GLOBAL");
  // The array has 2 * 3 * 14 = 84 elements, but only the inner 3 * 14 = 42 are exchanged, so the
  // second half keeps its declared values.
  for (int i = 0; i < 84; ++i) EXPECT_EQ(com[i], i < 42 ? 8 : 300 + i);
}

// An int goes only to or from an int or float variable, an array only to or from an
// int or float array with an object; anything else is a missing variable.
TEST(MahjongState, TypeRules) {
  MahjongClearState();
  DeclareAll();
  // The bit pattern of 1.0f. It must arrive unchanged in the mirror's int; a conversion would give
  // 1.
  FakeDeclareInt("@M_my_score@GLOBAL", 0x3F800000, 1);      // float: raw bits
  FakeDeclareInt("@M_my_kaze@GLOBAL", 0x1234, 2);           // string: word is a pointer
  FakeDeclareArray("@M_tatioya@GLOBAL", 1, 1, 3, 50, 3);    // an array under an int name
  FakeDeclareArray("@M_my_sute#@GLOBAL", 1, 1, 40, 70, 4);  // float array
  FakeDeclareArray("@M_dora#@GLOBAL", 1, 1, 12, 80, 5);     // string array
  FakeDeclareArray("@M_dora_ura#@GLOBAL", 1, 1, 12, 90, 3, false);  // no array object
  FakeDeclareInt("@M_reach_sel_stat#@GLOBAL", 5, 0);        // an int under an array name
  MahjongScriptState &s = MahjongState();
  // Values that the two mistyped variables would replace if the load accepted them.
  s.my_kaze = s.tatioya = 77;
  MahjongLoadState();
  EXPECT_EQ(s.my_score, 0x3F800000);
  EXPECT_EQ(s.my_sute[39], 109);
  EXPECT_EQ(s.my_kaze, 77);
  EXPECT_EQ(s.tatioya, 77);
  // The -1 here and the 0 of reach_sel_stat are what MahjongClearState left, so the rejected
  // arrays changed nothing.
  EXPECT_EQ(s.dora[0], -1);
  EXPECT_EQ(s.dora_ura[0], -1);
  EXPECT_EQ(s.reach_sel_stat[0], 0);
  // One box each for my_kaze, tatioya, dora, dora_ura and reach_sel_stat. The float and the float
  // array are accepted.
  EXPECT_EQ(FakeErrors().size(), 5u);

  FakeErrors().clear();
  s.my_score = 5;
  MahjongStoreState();
  EXPECT_EQ(FakeInt("@M_my_score@GLOBAL"), 5);
  EXPECT_EQ(FakeInt("@M_my_kaze@GLOBAL"), 0x1234);
  EXPECT_EQ(FakeArray("@M_dora#@GLOBAL")[0], 80);
  EXPECT_EQ(FakeInt("@M_reach_sel_stat#@GLOBAL"), 5);
  EXPECT_TRUE(FakeErrors().empty());  // each missing variable is reported once, at load
}

TEST(MahjongState, MissingVariablesAndScopes) {
  MahjongClearState();
  DeclareAll();
  // One variable is removed from each table, so the load reports the first two and the store the
  // third, which the load never looks up.
  FakeRemove("@M_my_sute#@GLOBAL");
  FakeRemove("#kuitan@CONFIG");
  FakeRemove("@M_yaku_score@GLOBAL");
  MahjongScriptState &s = MahjongState();
  s.my_sute[0] = 33;
  s.kuitan = 44;
  // The second round expects the same three boxes, so a report is not suppressed because an
  // earlier round made it.
  for (int call = 0; call < 2; ++call) {
    FakeErrors().clear();
    MahjongLoadState();
    MahjongStoreState();
    ASSERT_EQ(FakeErrors().size(), 3u);
    EXPECT_EQ(FakeErrors()[0], "item[@M_my_sute#@GLOBAL]が発見できませんでした");
    EXPECT_EQ(FakeErrors()[1], "item[#kuitan@CONFIG]が発見できませんでした");
    EXPECT_EQ(FakeErrors()[2], "item[@M_yaku_score@GLOBAL]が発見できませんでした");
  }
  EXPECT_EQ(s.my_sute[0], 33);
  EXPECT_EQ(s.kuitan, 44);
  EXPECT_EQ(s.my_score, 2000);  // the rest is still processed
  // Without any access table every lookup fails quietly.
  MahjongSetVarAccess(nullptr);
  // The mirror keeps its values when nothing can be looked up. The access table stays null after
  // this test until DeclareAll installs it again.
  MahjongLoadState();
  EXPECT_EQ(s.my_score, 2000);
}

// The store writes what the last export left, not the last evaluation.
TEST(MahjongState, StoreWritesTheLastExport) {
  ASSERT_EQ(SetPlayerHand("234m567p34567s99s+8s", "reach"), "");
  ASSERT_EQ(MahjongEvaluateSeat(3), 20);
  MahjongGetYakuStat();
  NotatedHand other = ParseHand("555z123m456m789m9m+9m");
  ASSERT_EQ(other.error, "");
  // Only the tiles need replacing, since neither hand has melds and the flags stay the same. Going
  // through SetPlayerHand would call MahjongClearState between the export and the store.
  memcpy(MahjongState().my_pre_te, other.tiles, sizeof other.tiles);
  MahjongState().my_is_reach = 0;
  // No MahjongGetYakuStat follows, so this 120 stays out of the exported results, which still hold
  // the 20 of the first hand.
  ASSERT_EQ(MahjongEvaluateSeat(3), 120);
  DeclareAll();
  MahjongStoreState();
  EXPECT_EQ(FakeInt("@M_yaku_score@GLOBAL"), 20);
  EXPECT_EQ(FakeInt("@M_yaku_han_total@GLOBAL"), 2);
  EXPECT_EQ(FakeInt("@M_yaku_fu_total@GLOBAL"), 30);
  // The reach flag as it was at the export, although my_is_reach has been 0 since then.
  EXPECT_EQ(FakeInt("@M_yaku_is_reach@GLOBAL"), 1);
  // The reach hand has two yaku of 1 han each, so slot 1 holds the second index and slot 2 the -1
  // that ends the list.
  EXPECT_EQ(FakeArray("@M_yaku_no#@GLOBAL")[1], 37);
  EXPECT_EQ(FakeArray("@M_yaku_no#@GLOBAL")[2], -1);
  EXPECT_EQ(FakeArray("@M_yaku_han#@GLOBAL")[0], 1);
}
