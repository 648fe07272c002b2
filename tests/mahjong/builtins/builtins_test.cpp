// The mahjong built-ins called from an assembled script through the dispatcher, over
// the interpreter's own variables: the evaluation built-ins on hands of the evaluation
// tests, every refused argument, and a short seeded hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "../play/play_env.h"
#include "core/builtins/builtins.h"
#include "core/util/random.h"
#include "mahjong/mj_builtins.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_vars.h"
#include "mahjong/mj_wall.h"
#include "mahjong/yaku.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

// Runs functions of the assembled script "MJ" and checks the variables they leave behind. Each
// test goes through RunFunction, which builds a fresh interpreter, registers the array and mahjong
// built-ins, installs the script variables, resets the engine state and seeds the generator with 1
// before the function runs, so the dealt hand is repeatable. The test then reads the results by
// name through IntVar and IntArray, and last calls End, which takes the interpreter and its
// variables away.
void RunFunction(const char *function) {
  InterpFresh();
  RegisterArrayBuiltins();
  RegisterMahjongBuiltins();
  InstallMahjongScriptVars();
  MahjongResetEngineState();
  RandSeed(1);
  StartAt(0, "MJ", function);
  RunAll(50);
}

// Variable access is cut before the interpreter that owns the variables goes; the zero count of
// live objects makes each test a leak check too.
void End() {
  MahjongSetVarAccess(nullptr);
  InterpTearDown();
  EXPECT_EQ(LiveObjects(), 0);
}

// A missing variable or one of another type gives an empty list, so a size check fails instead of
// a null pointer being followed.
std::vector<int32_t> IntArray(const char *name) {
  Item *v = Var(name);
  std::vector<int32_t> out;
  if (!v || v->type != TYPE_INT_ARRAY || !v->value.a) return out;
  for (int64_t k = 0; k < ArrayElementCount(v->value.a); ++k) out.push_back(v->value.a->elem[k].i);
  return out;
}

TEST(MahjongBuiltins, EvaluationGivesTheValuesOfTheEvaluationTests) {
  RunFunction("$eval@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  const struct {
    int tenpai, ron, agari, fu, han, limit;
    std::vector<const char *> yaku;
  } rows[] = {
      {3, 20, 1, 30, 2, 0, {"立直", "平和"}},
      {1, 16, 1, 25, 2, 0, {"七対子"}},
      {1, 0, 0, 0, 0, 0, {"七対子"}},  // a shape without yaku keeps the last yaku list
  };
  // Row k reads the variables prefixed with its number: k = 1 takes "@e1_tenpai@GLOBAL" and so on.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    std::string e = "@e" + std::to_string(k) + "_";
    EXPECT_EQ(IntVar((e + "tenpai@GLOBAL").c_str()), rows[k].tenpai);
    EXPECT_EQ(IntVar((e + "ron@GLOBAL").c_str()), rows[k].ron);
    EXPECT_EQ(IntVar((e + "agari@GLOBAL").c_str()), rows[k].agari);
    EXPECT_EQ(IntVar((e + "score@GLOBAL").c_str()), rows[k].ron);
    EXPECT_EQ(IntVar((e + "fu_total@GLOBAL").c_str()), rows[k].fu);
    EXPECT_EQ(IntVar((e + "han_total@GLOBAL").c_str()), rows[k].han);
    EXPECT_EQ(IntVar((e + "man_total@GLOBAL").c_str()), rows[k].limit);
    std::vector<int32_t> yaku = IntArray((e + "yaku#@GLOBAL").c_str());
    // Must stop the test here, since the lines below index the list.
    ASSERT_EQ(yaku.size(), 8u);
    for (size_t i = 0; i < rows[k].yaku.size(); ++i) EXPECT_EQ(yaku[i], FindYakuName(rows[k].yaku[i])) << i;
    // The list ends with -1 right after the last yaku: row 0 has two, so slot 2 is checked.
    EXPECT_EQ(yaku[rows[k].yaku.size()], -1);
  }
  End();
}

TEST(MahjongBuiltins, RefusedArgumentsPushTheirNeutralResultAndStoreNothing) {
  RunFunction("$refused@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  std::ifstream list("refused.txt");
  int k;
  std::string name;
  int32_t want;
  int rows = 0;
  // Each line gives a number, a name and the expected result; number 3 is looked up as
  // "@x3@GLOBAL", and the name only labels a failure.
  while (list >> k >> name >> want) {
    EXPECT_EQ(IntVar(("@x" + std::to_string(k) + "@GLOBAL").c_str()), want) << name;
    ++rows;
  }
  // Without this count an unreadable list would run no checks and still pass.
  EXPECT_EQ(rows, 26);
  EXPECT_EQ(IntVar("@M_yaku_score@GLOBAL"), 77);  // any store writes the engine's 0 here
  EXPECT_EQ(IntArray("@M_my_pre_te#@GLOBAL"),
            (std::vector<int32_t>{20, 40, 150, 160, 170, 230, 240, 250, 260, 270, 290, 291, 350, 600}));
  EXPECT_EQ(IntArray("@M_com_kaze#@GLOBAL"), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(GetMahjongWall().size, 0);
  End();
}

TEST(MahjongBuiltins, ShortSeededHand) {
  RunFunction("$game@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(IntVar("@M_pi_tumo_nokori@GLOBAL"), 70);
  EXPECT_EQ(IntVar("@g_deal@GLOBAL"), 0);
  EXPECT_EQ(IntVar("@M_my_kaze@GLOBAL"), 2);
  // Together with the 2 above, the four seats hold each wind 0 to 3 once.
  EXPECT_EQ(IntArray("@M_com_kaze#@GLOBAL"), (std::vector<int32_t>{3, 0, 1}));
  std::vector<int32_t> hand = IntArray("@M_my_pre_te#@GLOBAL");
  ASSERT_EQ(hand.size(), 14u);
  // The last slot holds 600, the empty mark, which is above every tile value and so keeps the
  // whole array sorted; only the first 13 slots are tiles.
  EXPECT_EQ(hand[13], 600);
  EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end()));

  // Every tile that left the wall is a real tile and no tile left it twice.
  std::vector<int32_t> out(hand.begin(), hand.begin() + 13);
  out.push_back(IntArray("@M_dora#@GLOBAL")[0]);
  out.push_back(IntArray("@M_dora_ura#@GLOBAL")[0]);
  EXPECT_EQ(IntArray("@M_dora#@GLOBAL")[1], -1);
  for (const char *v : {"@g_draw0", "@g_draw1", "@g_tumo"}) out.push_back(IntVar((std::string(v) + "@GLOBAL").c_str()));
  for (int turn = 0; turn < 2; ++turn) {
    for (int seat = 0; seat < 3; ++seat) {
      std::string n = std::to_string(seat) + "_" + std::to_string(turn) + "@GLOBAL";
      out.push_back(IntVar(("@g_com" + n).c_str()));
      // A position, not a tile, so it is range-checked and kept out of the tile list.
      int pos = IntVar(("@g_pos" + n).c_str());
      EXPECT_TRUE(pos >= 0 && pos <= 13) << pos;
    }
  }
  for (int32_t t : out) EXPECT_NE(TileKind(t), 0) << t;
  EXPECT_EQ(std::set<int32_t>(out.begin(), out.end()).size(), out.size());
  // 13 hand tiles, 2 dora tiles, 3 draws and 6 from the other seats make 24, which must be the
  // wall's draw position.
  EXPECT_EQ(GetMahjongWall().drawPos, int(out.size()));
  EXPECT_EQ(WallFault(), "");

  // Whatever the settlement found, it moves points between the seats only.
  std::vector<int32_t> scores = IntArray("@M_com_score#@GLOBAL");
  EXPECT_EQ(scores[0] + scores[1] + scores[2] + IntVar("@M_my_score@GLOBAL"), 0);
  End();
}

// set_com_end hands the work to the dealer installed for it, on the loaded mirror.
void TestDealer() { MahjongState().com_do_reach[0] = 5; }

TEST(MahjongBuiltins, SetComEndRunsTheInstalledDealer) {
  // Installed before RunFunction, as the script runs inside that call, and removed straight after
  // so that later tests do not run it.
  MahjongSetTargetDealer(TestDealer);
  RunFunction("$game@GLOBAL");
  MahjongSetTargetDealer(nullptr);
  EXPECT_EQ(IntVar("@g_deal@GLOBAL"), 0);
  // The 5 was written to the mirror, so finding it in the script variable shows the mirror was
  // stored back.
  EXPECT_EQ(IntArray("@M_com_do_reach#@GLOBAL"), (std::vector<int32_t>{5, 0, 0}));
  End();
}

}  // namespace
