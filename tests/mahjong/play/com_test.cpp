// The computer players: the discard choice, the lucky draw, the discard position,
// turning tenpai or winning from the target, and pon and chi with their flags, marks,
// progress counter and the fourth-call rule.
#include <string.h>

#include <gtest/gtest.h>

#include "core/util/random.h"
#include "mahjong/com_players.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"
#include "play_env.h"

namespace {

MahjongScriptState &S() { return MahjongState(); }

void Arrange(const std::vector<int32_t> &tiles) {
  ASSERT_EQ(MahjongArrangeWall(tiles.data(), int(tiles.size())), int(tiles.size()));
}

// Takes this tile out of the wall, as a discard of another seat would have.
void DrawOut(int32_t tile) {
  ASSERT_EQ(MahjongArrangeWall(&tile, 1), 1);
  ASSERT_EQ(MahjongDrawTile(), tile);
}

std::vector<int32_t> Kinds(const int32_t *row) {
  std::vector<int32_t> out;
  for (int i = 0; i < 14; ++i) out.push_back(row[i] < 0 || row[i] >= 400 ? row[i] : row[i] / 10);
  return out;
}

const std::vector<int32_t> kHonours = {31, 31, 31, 32, 32, 32, 33, 33, 33, 35, 35, 35, 36, 36};

TEST(MahjongComputerDraw, ThrowsTheLeastUsefulOfFourCandidates) {
  const struct {
    int players;
    std::vector<int32_t> candidates, discards;
    std::vector<int> addends;
    int32_t thrown;
  } rows[] = {
      // No candidate is in the target: the lowest rank weight, terminals and winds first.
      {4, {50, 290, 130, 340}, {}, {0, 0, 0, 0}, 290},
      {4, {50, 290, 130, 340}, {}, {3, 3, 0, 3}, 130},
      // Three players: a character scores 15 x count - 3.
      {3, {10, 290, 130, 340}, {}, {0, 0, 0, 0}, 10},
      // The last three discards count once each (the first of four does not).
      {4, {50, 290, 130, 340}, {110, 120, 130, 290}, {0, 0, 0, 0}, 340},
      {4, {50, 290, 130, 110}, {110, 120, 130, 290}, {0, 3, 0, 0}, 50},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << "thrown " << r.thrown);
    FreshGame(r.players, 2);
    SetTarget(1, kHonours);
    SetDiscards(1, r.discards);
    Arrange(r.candidates);
    Feed(r.addends);
    EXPECT_EQ(ComDraw(1), r.thrown);
    EXPECT_EQ(GetMahjongWall().drawPos, 1);
    EXPECT_EQ(WallFault(), "");
  }
}

// Seat 1 tenpai on a single 5z with East as its value triplet.
void TenpaiComputer() {
  FreshGame(4, 2);
  SetSeatHand(1, "123m456p789s111z5z");
  SeatHand h;
  GetSeatHand(1, &h);
  memcpy(S().com_end2 + 14, h.tiles, 14 * sizeof(int32_t));
  memset(h.tiles, 0, 14 * sizeof(int32_t));
  S().com_is_tenpai[1] = 1;
  S().com_kaze[1] = 0;
}

TEST(MahjongComputerDraw, LuckyDrawOfATenpaiComputer) {
  const std::vector<int32_t> withWinner = {60, 350, 90, 351};
  const struct {
    int luck, unluck;
    std::vector<int> feed;
    int32_t drawn;
  } rows[] = {
      {100, 0, {1, 399}, 350},  // full luck: the first winning candidate
      {0, 0, {1, 0}, 350},      // 0 is never above luck x 4
      {0, 0, {1, 1}, 60},       // the luck gate fails: a plain draw
      {100, 100, {399}, 60},    // full bad luck: never the lucky draw
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.luck << " " << r.unluck);
    TenpaiComputer();
    S().com_luck[1] = r.luck;
    S().com_unluck[1] = r.unluck;
    Arrange(withWinner);
    Feed(r.feed);
    EXPECT_EQ(ComDraw(1), r.drawn);
    EXPECT_EQ(RandFedLeft(), 0);
    if (r.drawn == 350) {  // the lucky draw showed the hand
      EXPECT_EQ(S().com_pre_te[14 + 13], 600);
    }
    EXPECT_EQ(GetMahjongWall().drawPos, 1);
    EXPECT_EQ(WallFault(), "");
  }
  // No candidate wins: all four go back and a plain draw follows.
  TenpaiComputer();
  S().com_luck[1] = 100;
  const std::vector<int32_t> losers = {60, 90, 120, 110};
  Arrange(losers);
  Feed({1, 0});
  int32_t got = ComDraw(1);
  EXPECT_NE(got, -1);
  EXPECT_EQ(GetMahjongWall().drawPos, 1);
  EXPECT_EQ(Row(S().com_pre_te + 14), Row(S().com_end2 + 14));  // the shown hand is the real one
  EXPECT_EQ(WallFault(), "");
}

TEST(MahjongComputerDraw, DiscardPositionByNumberOfDiscards) {
  const struct {
    int discards;
    std::vector<int> feed;
    int32_t slot;
  } rows[] = {
      {0, {99, 7}, 7}, {3, {99, 12}, 12}, {4, {69, 3}, 3}, {4, {70}, 13}, {13, {54, 0}, 0},
      {13, {55}, 13}, {17, {39, 5}, 5}, {17, {40}, 13}, {18, {29, 6}, 6}, {40, {30}, 13},
  };
  for (const auto &r : rows) {
    FreshGame(4, 2);
    SetDiscards(0, std::vector<int32_t>(r.discards, 10));
    Feed(r.feed);
    EXPECT_EQ(ComDiscardPosition(0), r.slot) << r.discards << " discards";
    EXPECT_EQ(RandFedLeft(), 0);
  }
}

const std::vector<int32_t> kTarget = {1, 2, 3, 14, 15, 16, 27, 28, 29, 31, 31, 31, 35, 35};

TEST(MahjongComputerHands, TenpaiLeavesOutASlotByCharacter) {
  const struct {
    int32_t character;
    std::vector<int32_t> target, plans;
    std::vector<int> feed;
    int32_t tile;
    std::vector<int32_t> discards;
    int leftOut;
    bool returned;
  } rows[] = {
      {6, kTarget, {}, {}, 0, {}, 13, false},
      {62, kTarget, {}, {}, 0, {}, 0, false},
      {62, {31, 31, 31, 1, 2, 3, 14, 15, 16, 27, 28, 29, 35, 35}, {4, 4, 4}, {}, 0, {}, 3, false},
      // Trials at 13 (one wait) and 9 (two waits): the second is strictly better.
      {1, kTarget, {}, {13, 9, 0}, 0, {}, 9, true},
      // A tile of a waiting kind counts 10 against a trial; so does furiten.
      {1, kTarget, {}, {13, 9, 0}, 310, {}, 13, true},
      {1, kTarget, {}, {13, 9, 0}, 0, {351}, 9, true},
      {1, kTarget, {}, {13, 12, 0}, 0, {}, 13, true},  // equal scores keep the first
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << "character " << r.character << " left out " << r.leftOut);
    FreshGame(4, 2);
    S().com_lvl[1] = r.character;
    SetTarget(1, r.target, r.plans);
    SetDiscards(1, r.discards);
    Feed(r.feed);
    EXPECT_EQ(ComSetTenpai(1, r.tile), 1);
    EXPECT_EQ(RandFedLeft(), 0);
    const int32_t *end2 = S().com_end2 + 14;
    std::vector<int32_t> kinds = r.target;
    kinds[r.leftOut] = kinds[13];
    kinds[13] = 600;
    EXPECT_EQ(Kinds(end2), kinds);
    EXPECT_EQ(Row(S().com_pre_te + 14), Row(end2));
    EXPECT_EQ(S().com_is_tenpai[1], 0);  // the script sets it
    EXPECT_EQ(GetMahjongWall().drawPos, r.returned ? 13 : 14);
    EXPECT_EQ(WallFault(), "");
  }
}

TEST(MahjongComputerHands, WinAndUnavailableTargets) {
  FreshGame(4, 2);
  SetTarget(1, kTarget);
  EXPECT_EQ(ComSetAgari(1), 1);
  EXPECT_EQ(Kinds(S().com_end2 + 14), kTarget);
  EXPECT_EQ(Row(S().com_pre_te + 14), Row(S().com_end2 + 14));

  // Only one 5z left: neither tenpai nor a win, and nothing changes.
  for (auto target : {kTarget, std::vector<int32_t>{1, 2, 3, -1}, std::vector<int32_t>{1, 2, 3, 400}}) {
    FreshGame(4, 2);
    SetTarget(1, target);
    for (int i = 0; i < 3; ++i) MahjongTakeTileKind(35);
    MahjongScriptState before = S();
    MahjongWall wall = GetMahjongWall();
    uint32_t state = RandState();
    EXPECT_EQ(ComSetTenpai(1, 0), 0);
    EXPECT_EQ(ComSetAgari(1), 0);
    EXPECT_EQ(memcmp(&before, &S(), sizeof before), 0);
    EXPECT_EQ(memcmp(&wall, &GetMahjongWall(), sizeof wall), 0);
    EXPECT_EQ(RandState(), state);
  }
}

// Seat 1 plans a pon of East at slots 6-8 and runs elsewhere; its hand shows placeholders.
void PonPlan() {
  FreshGame(4, 2);
  SetTarget(1, {1, 2, 3, 14, 15, 16, 31, 31, 31, 27, 28, 29, 35, 35}, {0, 0, 0, 1, 2, 3, 4, 4, 4});
  ComShowHand(1);
  S().com_do_naki[1] = 1;
  S().com_yuusen = 0;
  S().last_sute = 312;
  S().last_sute_pl = 3;
  DrawOut(312);
}

TEST(MahjongComputerCalls, PonMovesTheTargetGroupAndMarksTheCalledTile) {
  PonPlan();
  Feed({0});
  EXPECT_EQ(ComTryPon(1), 1);
  EXPECT_EQ(Row(S().com_naki_flag + 14), (std::vector<int32_t>{4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(S().com_pre_te[14], 312);
  EXPECT_EQ(S().com_pre_te[15] / 10, 31);
  EXPECT_EQ(S().com_pre_te[16] / 10, 31);
  EXPECT_EQ(Row(S().com_end + 14), (std::vector<int32_t>{31, 31, 31, 1, 2, 3, 14, 15, 16, 27, 28, 29, 35, 35}));
  EXPECT_EQ(Row(S().com_endnaki + 14), (std::vector<int32_t>{4, 4, 4, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Row(S().com_end2 + 14, 3), Row(S().com_pre_te + 14, 3));
  EXPECT_EQ(Row(S().com_endnaki2 + 14, 3), (std::vector<int32_t>{4, 4, 4}));
  EXPECT_EQ(Row(S().com_naki_flag2 + 14, 3), (std::vector<int32_t>{0, 1, 0}));  // from the player
  EXPECT_EQ(S().com_te_susunda[1], 1);
  EXPECT_EQ(GetMahjongWall().undrawn[31], 1);
  EXPECT_EQ(WallFault(), "");
}

TEST(MahjongComputerCalls, PonMarkByPlayersCallerAndDiscarder) {
  const struct {
    int players, caller, from, offset;
  } rows[] = {
      {2, 0, 3, 1}, {3, 0, 1, 2}, {3, 0, 3, 0}, {3, 1, 0, 0}, {3, 1, 3, 2}, {4, 0, 1, 2}, {4, 0, 2, 1},
      {4, 0, 3, 0}, {4, 1, 0, 0}, {4, 1, 2, 2}, {4, 1, 3, 1}, {4, 2, 0, 1}, {4, 2, 1, 0}, {4, 2, 3, 2},
      {3, 0, 2, -1},  // no such seat: no mark
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.players << " players, " << r.caller << " from " << r.from);
    FreshGame(r.players, 2);
    SetTarget(r.caller, {31, 31, 31}, {4, 4, 4});
    S().last_sute = 312;
    S().last_sute_pl = r.from;
    DrawOut(312);
    ComDoPon(r.caller);
    const int32_t *called = S().com_naki_flag2 + r.caller * 14;
    for (int j = 0; j < 3; ++j) EXPECT_EQ(called[j], j == r.offset) << j;
  }
}

TEST(MahjongComputerCalls, PonRefusals) {
  // Its own earlier discard of the kind, tenpai, no will to call, its own discard:
  // 0 without a draw.
  for (int c = 0; c < 4; ++c) {
    PonPlan();
    if (c == 0) SetDiscards(1, {50, 313});
    if (c == 1) S().com_is_tenpai[1] = 1;
    if (c == 2) S().com_do_naki[1] = 0;
    if (c == 3) S().last_sute_pl = 1;
    MahjongScriptState before = S();
    Feed({0});
    EXPECT_EQ(ComTryPon(1), 0) << c;
    EXPECT_EQ(RandFedLeft(), 1) << c;
    EXPECT_EQ(memcmp(&before, &S(), sizeof before), 0) << c;
  }
  // One tile left for it: the counter moves on (it did consider the call), no pon.
  PonPlan();
  MahjongTakeTileKind(31);
  MahjongTakeTileKind(31);
  Feed({0});
  EXPECT_EQ(ComTryPon(1), 0);
  EXPECT_EQ(S().com_te_susunda[1], 1);
  EXPECT_EQ(S().com_naki_flag[14], 0);
  // Two left but reserved: only the priority seat may take them, reserved ones first.
  PonPlan();
  MahjongReserveTile(31);
  MahjongReserveTile(31);
  MahjongTakeFreeTileKind(31);
  Feed({1});
  EXPECT_EQ(ComTryPon(1), 0);
  S().com_yuusen = 1;
  Feed({1});
  EXPECT_EQ(ComTryPon(1), 1);
  EXPECT_EQ(S().com_te_susunda[1], 0);
  EXPECT_EQ(GetMahjongWall().undrawn[31], 0);
  EXPECT_EQ(WallFault(), "");
}

TEST(MahjongComputerCalls, FourthCallSetsTheProgressCounter) {
  FreshGame(4, 2);
  SetTarget(1, {1, 2, 3, 14, 15, 16, 27, 28, 29, 31, 31, 31, 35, 35}, {1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 4, 4});
  int32_t *flags = S().com_naki_flag + 14;
  for (int i = 0; i < 9; ++i) flags[i] = i % 3 + 1;
  ComShowHand(1);
  S().com_do_naki[1] = 1;
  S().com_te_susunda[1] = 3;
  S().last_sute = 312;
  S().last_sute_pl = 0;
  DrawOut(312);
  Feed({0});
  EXPECT_EQ(ComTryPon(1), 1);
  EXPECT_EQ(S().com_te_susunda[1], 15);
  EXPECT_EQ(Row(flags + 9, 3), (std::vector<int32_t>{4, 4, 4}));
  // Four melds: no further call.
  S().last_sute = 350;
  Feed({0});
  EXPECT_EQ(ComTryPon(1), 0);
  EXPECT_EQ(RandFedLeft(), 1);
}

// Seat 1 plans 123m and 456p as chis; the discard is the 5p from seat 0.
void ChiPlan(int32_t doNaki) {
  FreshGame(4, 2);
  SetTarget(1, kTarget, {1, 2, 3, 1, 2, 3});
  ComShowHand(1);
  S().com_do_naki[1] = doNaki;
  S().last_sute = 150;
  S().last_sute_pl = 0;
  DrawOut(150);
}

TEST(MahjongComputerCalls, ChiBuildsThePlannedRunWithFlagsAndMark) {
  const struct {
    int32_t doNaki;
    std::vector<int> feed;
    int result, progress;
  } rows[] = {{2, {0, 0}, 1, 1}, {2, {1, 1}, 0, 0}, {1, {1, 4}, 1, 0}, {1, {0, 2}, 0, 1}};
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << "do_naki " << r.doNaki << " feed " << r.feed[1]);
    ChiPlan(r.doNaki);
    Feed(r.feed);
    EXPECT_EQ(ComTryChi(1), r.result);
    EXPECT_EQ(RandFedLeft(), 0);
    EXPECT_EQ(S().com_te_susunda[1], r.progress);
    if (!r.result) {
      EXPECT_EQ(S().com_naki_flag[14], 0);
      continue;
    }
    EXPECT_EQ(Row(S().com_naki_flag + 14, 4), (std::vector<int32_t>{1, 2, 3, 0}));
    EXPECT_EQ(Row(S().com_endnaki2 + 14, 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Kinds(S().com_pre_te + 14)[0], 14);
    EXPECT_EQ(S().com_pre_te[15], 150);
    EXPECT_EQ(S().com_end2[15], 150);
    EXPECT_EQ(Kinds(S().com_end2 + 14)[2], 16);
    EXPECT_EQ(Row(S().com_naki_flag2 + 14, 3), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(Row(S().com_end + 14, 6), (std::vector<int32_t>{14, 15, 16, 1, 2, 3}));
    EXPECT_EQ(WallFault(), "");
  }
}

TEST(MahjongComputerCalls, ChiPrefersTheMiddlePlaceAndNeedsItsPartners) {
  // Two planned runs hold the 5p: as the lowest (5-6-7p) and in the middle (4-5-6p).
  FreshGame(4, 2);
  SetTarget(1, {15, 16, 17, 14, 15, 16, 27, 28, 29, 31, 31, 31, 35, 35}, {1, 2, 3, 1, 2, 3});
  ComShowHand(1);
  S().com_do_naki[1] = 2;
  S().last_sute = 150;
  S().last_sute_pl = 0;
  DrawOut(150);
  Feed({0, 0});
  EXPECT_EQ(ComTryChi(1), 1);
  EXPECT_EQ(Row(S().com_end + 14, 6), (std::vector<int32_t>{14, 15, 16, 15, 16, 17}));

  // Every 6p is gone: no chi, though the counter moved on.
  ChiPlan(2);
  for (int i = 0; i < 4; ++i) MahjongTakeTileKind(16);
  Feed({0});
  EXPECT_EQ(ComTryChi(1), 0);
  EXPECT_EQ(S().com_te_susunda[1], 1);
  EXPECT_EQ(RandFedLeft(), 0);
  // A planned run that would start before the hand's first concealed slot or run past
  // the last group is no plan to call.
  ChiPlan(2);
  S().com_endnaki[14 + 3] = 3;  // the 4p "third" of a run from slot 1
  S().com_endnaki[14 + 4] = 0;
  S().com_naki_flag[14 + 0] = 1;
  S().com_naki_flag[14 + 1] = 2;
  S().com_naki_flag[14 + 2] = 3;
  S().last_sute = 140;
  MahjongScriptState before = S();
  Feed({0, 0});
  EXPECT_EQ(ComTryChi(1), 0);
  EXPECT_EQ(memcmp(&before, &S(), sizeof before), 0);
}

}  // namespace
