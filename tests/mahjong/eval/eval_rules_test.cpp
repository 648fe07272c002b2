// Waits, the context left by failed and yaku-less evaluations, the yaku list rules and
// the name table's Shift_JIS texts and prefix lookup.
#include <string.h>

#include <gtest/gtest.h>

#include <string>

#include "hand_notation.h"
#include "mahjong/hand_eval.h"
#include "mahjong/mj_state.h"
#include "mahjong/yaku.h"

namespace {
std::string WaitText() {
  std::string out;
  for (const int32_t *w = GetWaitList(); *w != -1; ++w) {
    int k = *w;
    out += char(k >= 31 ? '0' + (k - 30) : '0' + k % 10);
    out += k >= 31 ? 'z' : "mps"[k / 10];
  }
  return out;
}
}  // namespace

TEST(MahjongWaits, WaitingKinds) {
  const struct {
    const char *hand;
    const char *waits;
  } rows[] = {
      {"1112345678999m", "1m2m3m4m5m6m7m8m9m"},
      {"19m19p19s1234567z", "1m9m1p9p1s9s1z2z3z4z5z6z7z"},
      {"34567m789p234s55s", "2m5m8m"},
      {"1199m3355p77s112z", "2z"},
      {"[555z]123m456p78s11z", "6s9s"},
      // A kind held four times is never offered, even where a fifth tile would fit.
      {"1111m234p567s789s", ""},
      {"1111m23m456p789s5s", "5s"},
      {"123m456p789s1357s", ""},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.hand);
    ASSERT_EQ(SetPlayerHand(r.hand, ""), "");
    ASSERT_EQ(MahjongPrepareSeat(3), 1);
    HandEvalContext &c = GetHandEvalContext();
    EXPECT_EQ(FindWaits(c), int(strlen(r.waits) / 2));
    EXPECT_EQ(WaitText(), r.waits);
    EXPECT_EQ(c.waits, GetWaitList());
  }
}

// Script data is outside input: tiles that are no real tile never index a table.
TEST(MahjongWaits, ForeignTileValues) {
  const int32_t foreignKinds[] = {105, 0, 385, 399, 300};
  const int32_t countStops[] = {-7, 99999, 600};
  for (int32_t tile : foreignKinds) {
    SCOPED_TRACE(tile);
    ASSERT_EQ(SetPlayerHand("234m567p34567s99s+8s", ""), "");
    MahjongState().my_pre_te[4] = tile;
    ASSERT_EQ(MahjongPrepareSeat(3), 1);
    HandEvalContext &c = GetHandEvalContext();
    EXPECT_EQ(CheckAgariShape(c), SHAPE_NONE);
    EXPECT_EQ(FindWaits(c), 0);
    EXPECT_EQ(MahjongEvaluateSeat(3), 0);
  }
  // An empty or negative slot ends the concealed tiles: only slots 0-3 are counted.
  for (int32_t tile : countStops) {
    SCOPED_TRACE(tile);
    ASSERT_EQ(SetPlayerHand("234m567p34567s99s+8s", ""), "");
    MahjongState().my_pre_te[4] = tile;
    ASSERT_EQ(MahjongPrepareSeat(3), 1);
    EXPECT_EQ(CheckAgariShape(GetHandEvalContext()), SHAPE_NONE);
    EXPECT_EQ(GetConcealedCounts()[15] + GetConcealedCounts()[2], 2);
    EXPECT_EQ(MahjongEvaluateSeat(3), 0);
  }
}

TEST(MahjongWaits, ForeignMelds) {
  // A chi of 8-9-10 and a meld tile out of range are no winning readings.
  const int32_t meldTiles[] = {280, 4000, -10};
  for (int32_t tile : meldTiles) {
    SCOPED_TRACE(tile);
    ASSERT_EQ(SetPlayerHand("[234m]567p234s66s67s+5s", ""), "");
    MahjongState().my_pre_te[0] = tile;
    EXPECT_EQ(MahjongEvaluateSeat(3), 0);
  }
  // Meld flags on all five slot groups with a complete concealed rest would make six
  // sets; the reading is refused instead of overrunning the four set places.
  MahjongClearState();
  MahjongScriptState &s = MahjongState();
  const int32_t tiles[14] = {310, 20, 30, 320, 40, 153, 330, 331, 332, 340, 341, 342, 350, 152};
  const int32_t flags[14] = {4, 0, 0, 4, 0, 0, 4, 4, 4, 4, 4, 4, 4, 0};
  memcpy(s.my_pre_te, tiles, sizeof tiles);
  memcpy(s.my_naki_flag, flags, sizeof flags);
  ASSERT_EQ(MahjongPrepareSeat(3), 1);
  EXPECT_EQ(CheckAgariShape(GetHandEvalContext()), SHAPE_SETS);
  EXPECT_EQ(MahjongEvaluateSeat(3), 0);
  EXPECT_EQ(GetHandDecompositions()[0].type, DECOMP_END);
}

TEST(MahjongContext, FailedAndYakulessEvaluations) {
  ASSERT_EQ(SetPlayerHand("234m567p34567s99s+8s", "reach"), "");
  ASSERT_EQ(MahjongEvaluateSeat(3), 20);
  HandEvalContext &c = GetHandEvalContext();
  HandEvalContext won = c;

  // No complete shape: the result stays, the hand fields are filled anew.
  ASSERT_EQ(SetPlayerHand("123m456p789s13s99m+4s", "tsumo seat=2"), "");
  EXPECT_EQ(MahjongEvaluateSeat(3), 0);
  EXPECT_EQ(memcmp(c.yaku, won.yaku, sizeof c.yaku), 0);
  EXPECT_EQ(c.fu, 30);
  EXPECT_EQ(c.han, 2);
  EXPECT_EQ(c.ron, 20);
  EXPECT_EQ(c.dealerPays, 10);
  EXPECT_EQ(c.otherPays, 5);
  EXPECT_EQ(c.isTsumo, 1);
  EXPECT_EQ(c.seatWind, 2);
  EXPECT_EQ(c.reach, 0);

  // A complete shape without yaku clears the values and keeps the list.
  ASSERT_EQ(SetPlayerHand("123m456p789s13s99m+2s", ""), "");
  EXPECT_EQ(MahjongEvaluateSeat(3), 0);
  EXPECT_EQ(memcmp(c.yaku, won.yaku, sizeof c.yaku), 0);
  EXPECT_EQ(c.fu + c.han + c.ron + c.dealerPays + c.otherPays, 0);
  MahjongGetYakuStat();
  const MahjongScriptState &s = MahjongState();
  EXPECT_EQ(s.yaku_no[0], YAKU_REACH);
  EXPECT_EQ(s.yaku_no[1], YAKU_PINFU);
  EXPECT_EQ(s.yaku_no[2], -1);
  EXPECT_EQ(s.yaku_score, 0);
  EXPECT_EQ(s.yaku_man_total, 0);
}

TEST(MahjongYakuList, NinthYakuFoldsIntoOther) {
  YakuEntry list[YAKU_ENTRIES];
  memset(list, 0, sizeof list);
  YakuTally t = {list, 0, 0};
  for (int i = 0; i < 9; ++i) AddYaku(t, YakuNameTable[YAKU_EAST + i % 4], i + 1, i != 8);
  EXPECT_STREQ(list[6].name, YakuNameTable[YAKU_EAST + 2]);
  EXPECT_STREQ(list[7].name, YakuNameTable[YAKU_OTHER]);
  EXPECT_EQ(list[7].han, 8 + 9);
  EXPECT_EQ(t.handHan, 45);
  EXPECT_EQ(t.yakuHan, 36);  // the last one did not count as yaku
}

TEST(MahjongYakuList, NameTableAndPrefixLookup) {
  EXPECT_EQ(YakuNameTable[YAKU_NAME_COUNT], nullptr);
  EXPECT_STREQ(YakuNameTable[62], "役牌");
  // Shift_JIS bytes in the binary.
  EXPECT_STREQ(YakuNameTable[39], "\x97\xa7\x92\xbc");
  EXPECT_STREQ(YakuNameTable[0], "\x82\xbb\x82\xcc\x91\xbc");
  EXPECT_STREQ(YakuNameTable[54], "\x83\x68\x83\x89\x82\x52");
  // Every name finds itself: longer names stand before their prefixes.
  for (int i = 0; i < YAKU_NAME_COUNT; ++i) EXPECT_EQ(FindYakuName(YakuNameTable[i]), i) << i;
  EXPECT_EQ(FindYakuName("ドラドラドラ"), 53);
  EXPECT_EQ(FindYakuName("xyz"), 0);
  EXPECT_EQ(FindYakuName(""), 0);
}
