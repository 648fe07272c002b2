// The player's side: seat winds, sorting and the deal, the reach and kan tests, every
// kind of kong, pon and chi as slot tables, furiten and the tenpai count.
#include <string.h>

#include <gtest/gtest.h>

#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"
#include "mahjong/player_ops.h"
#include "play_env.h"

namespace {

MahjongScriptState &S() { return MahjongState(); }

TEST(MahjongSeatWinds, TwoThreeAndFourPlayers) {
  const struct {
    int players, first, rotations;
    int com[3], me;
  } rows[] = {
      {4, 0, 0, {0, 1, 2}, 3}, {4, 0, 1, {3, 0, 1}, 2}, {4, 2, 3, {3, 0, 1}, 2}, {4, 3, 0, {1, 2, 3}, 0},
      {4, -1, -7, {0, 1, 2}, 3},  // script values of any sign stay in 0-3
      {3, 0, 0, {0, 1, 9}, 2},    {3, 3, 0, {1, 2, 9}, 0}, {3, 1, 1, {1, 2, 9}, 0},
      {2, 0, 0, {0, 9, 9}, 2},    {2, 1, 0, {2, 9, 9}, 0}, {2, 0, 1, {2, 9, 9}, 0}, {2, 3, 1, {0, 9, 9}, 2},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.players << " players, first " << r.first << " rotations " << r.rotations);
    FreshGame(r.players, 0);
    for (int s = 0; s < 3; ++s) S().com_kaze[s] = 9;
    S().tatioya = r.first;
    S().ba_mawari = r.rotations;
    EXPECT_EQ(MahjongSetWinds(), 1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(S().com_kaze[s], r.com[s]) << s;
    EXPECT_EQ(S().my_kaze, r.me);
  }
  FreshGame(5, 0);
  MahjongScriptState before = S();
  EXPECT_EQ(MahjongSetWinds(), 0);
  EXPECT_EQ(memcmp(&before, &S(), sizeof before), 0);
}

TEST(MahjongPlayerHand, SortAndDeal) {
  FreshGame(4, 3);
  SetSeatHand(3, "[555p]9s1m3z2m7p1z4s8m3m6s+1p");
  SortConcealedPart(S().my_pre_te, S().my_naki_flag);
  EXPECT_EQ(SeatText(3), "153,152,151,13,23,33,83,113,173,243,263,293,313,333|4,4,4,0,0,0,0,0,0,0,0,0,0,0|"
                         "1,0,0,0,0,0,0,0,0,0,0,0,0,0");
  FreshGame(4, 3);
  std::vector<int32_t> next = NextTiles(13);
  MahjongDealPlayer();
  std::sort(next.begin(), next.end());
  next.push_back(600);
  EXPECT_EQ(Row(S().my_pre_te), next);
  EXPECT_EQ(GetMahjongWall().drawPos, 13);
}

TEST(MahjongPlayerHand, ReachTest) {
  const struct {
    const char *hand;
    int inReach;
    int result;
    const char *marks;
  } rows[] = {
      {"123m456p789s1122z+3z", 0, 1, "00000000000001"},
      {"123m456p789s1122z+1z", 0, 1, "11111111111111"},  // every discard keeps tenpai
      {"[555p]123m789s1122z+3z", 0, 0, "00000000000001"},  // an open pon marks but refuses
      {"(1111z)123m456p789s2z+3z", 0, 1, "00000000000011"},  // a closed kong allows it
      {"123m456p789s1122z+3z", 1, 0, "00000000000000"},  // already in reach
      {"13579m2468p1357s+7z", 0, 0, "00000000000000"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.hand);
    FreshGame(4, 0);
    SetSeatHand(3, r.hand);
    S().my_is_reach = r.inReach;
    for (int32_t &m : S().reach_sel_stat) m = 7;
    std::string before = SeatText(3);
    EXPECT_EQ(MahjongCanReach(), r.result);
    std::string marks;
    for (int32_t m : S().reach_sel_stat) marks += char('0' + m);
    EXPECT_EQ(marks, r.marks);
    EXPECT_EQ(SeatText(3), before);
  }
}

TEST(MahjongPlayerHand, KanTest) {
  const struct {
    const char *hand;
    int any, reach, haitei, kanKazu;
    int result;
  } rows[] = {
      {"123m456p789s111z5z+1z", 0, 0, 0, 0, 1},   // a discard or a draw of the fourth
      {"123m456p789s111z5z+1z", 0, 0, 1, 0, 0},   // the last tile is in play
      {"123m456p789s111z5z+1z", 0, 0, 0, -1, 0},  // no more kongs
      {"123m456p789s115z5z+1z", 0, 0, 0, 0, 0},
      {"1111m456p789s115z+5z", 1, 0, 0, 0, 1},    // four in the hand
      {"[555p]123m789s1234z+5p", 1, 0, 0, 0, 1}, // added to a pon
      {"[123p]123m789s1234z+2p", 1, 0, 0, 0, 0}, // a run does not count
      {"123m456p789s111z5z+1z", 0, 1, 0, 0, 1},  // in reach, the waits stay 5z
      {"1112m456p789s123s+1m", 0, 1, 0, 0, 0},   // in reach, 2m-3m would become 2m only
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.hand);
    FreshGame(4, 0);
    SetSeatHand(3, r.hand);
    S().my_is_reach = r.reach;
    S().is_haitei = r.haitei;
    S().kan_kazu = r.kanKazu;
    MahjongScriptState before = S();
    EXPECT_EQ(MahjongCanKan(r.any), r.result);
    EXPECT_EQ(memcmp(&before, &S(), sizeof before), 0);
  }
}

TEST(MahjongPlayerCalls, Kongs) {
  const struct {
    const char *hand;
    int players, from, kanKazu;
    int32_t tile;  // 0: the tile in slot 13
    int result, kanKazuAfter;
    const char *after;
  } rows[] = {
      {"123m456p789s111z5z+1z", 4, 1, 0, 0, 1, 1,
       "310,311,312,13,23,33,143,153,163,273,283,293,353,600|-1,-1,-1,0,0,0,0,0,0,0,0,0,0,0|0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s111z5z", 4, 1, 2, 310, 0, 3,
       "310,311,312,13,23,33,143,153,163,273,283,293,353,600|5,5,5,0,0,0,0,0,0,0,0,0,0,0|0,1,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s111z5z", 4, 2, 0, 310, 0, 1,
       "310,311,312,13,23,33,143,153,163,273,283,293,353,600|5,5,5,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s111z5z", 4, 3, 0, 310, 0, 1,  // from the player's own seat: no place in the kong
       "310,311,312,13,23,33,143,153,163,273,283,293,353,600|5,5,5,0,0,0,0,0,0,0,0,0,0,0|0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s111z5z", 3, 0, 0, 310, 0, 1,
       "310,311,312,13,23,33,143,153,163,273,283,293,353,600|5,5,5,0,0,0,0,0,0,0,0,0,0,0|0,0,1,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s111z5z", 3, 1, 0, 310, 0, 1,
       "310,311,312,13,23,33,143,153,163,273,283,293,353,600|5,5,5,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s111z5z", 2, 0, 0, 310, 0, 1,
       "310,311,312,13,23,33,143,153,163,273,283,293,353,600|5,5,5,0,0,0,0,0,0,0,0,0,0,0|0,1,0,0,0,0,0,0,0,0,0,0,0,0"},
      // Added to a pon: the pon keeps its place, the fourth tile's slot empties.
      {"[555p]123m789s1234z+5p", 4, 1, 0, 0, 0, 1,
       "150,151,152,13,23,33,273,283,293,313,323,333,343,600|5,5,5,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      // A fourth kong of a seat with three ends the kongs; of other seats it does not.
      {"(1111m)(2222m)(3333m)5557z+5z", 4, 1, 3, 0, 1, -1,
       "10,11,12,20,21,22,30,31,32,350,351,352,373,600|-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0,0|0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s111z5z+1z", 4, 1, 3, 0, 1, 4, nullptr},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.hand);
    FreshGame(r.players, 0);
    SetSeatHand(3, r.hand);
    S().last_sute_pl = r.from;
    S().kan_kazu = r.kanKazu;
    int32_t tile = r.tile ? r.tile : S().my_pre_te[13];
    EXPECT_EQ(MahjongDoKan(3, tile), r.result);
    EXPECT_EQ(S().is_kan_cyokugo, 1);
    EXPECT_EQ(S().kan_kazu, r.kanKazuAfter);
    if (r.after) {
      EXPECT_EQ(SeatText(3), r.after);
    }
  }
}

TEST(MahjongPlayerCalls, PonAndChiSlotTables) {
  const struct {
    const char *hand;
    int players, from;
    int32_t tile, startKind;  // startKind 0: a pon
    const char *after;
  } rows[] = {
      // no place for a call from the own seat: no mark (4 players from 3)
      {"123m456p789s115z5z", 4, 2, 351, 0,
       "351,353,352,13,23,33,143,153,163,273,283,293,312,313|4,4,4,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s115z5z", 4, 0, 351, 0,
       "352,353,351,13,23,33,143,153,163,273,283,293,312,313|4,4,4,0,0,0,0,0,0,0,0,0,0,0|0,0,1,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s115z5z", 4, 1, 351, 0,
       "352,351,353,13,23,33,143,153,163,273,283,293,312,313|4,4,4,0,0,0,0,0,0,0,0,0,0,0|0,1,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s115z5z", 4, 3, 351, 0,
       "352,353,351,13,23,33,143,153,163,273,283,293,312,313|4,4,4,0,0,0,0,0,0,0,0,0,0,0|0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s115z5z", 3, 0, 351, 0,
       "352,353,351,13,23,33,143,153,163,273,283,293,312,313|4,4,4,0,0,0,0,0,0,0,0,0,0,0|0,0,1,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s115z5z", 3, 1, 351, 0,
       "351,353,352,13,23,33,143,153,163,273,283,293,312,313|4,4,4,0,0,0,0,0,0,0,0,0,0,0|1,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"123m456p789s115z5z", 2, 0, 351, 0,
       "352,351,353,13,23,33,143,153,163,273,283,293,312,313|4,4,4,0,0,0,0,0,0,0,0,0,0,0|0,1,0,0,0,0,0,0,0,0,0,0,0,0"},
      // Chi 2-3-4m on the 3m: flags 1, 2, 3 and the mark on the 3m's slot.
      {"24m456p789s1122z5z", 4, 2, 30, 2,
       "23,30,43,143,153,163,273,283,293,312,313,322,323,353|1,2,3,0,0,0,0,0,0,0,0,0,0,0|0,1,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"[555z]24m789s1122z5z", 4, 2, 30, 2,
       "353,352,351,23,30,43,273,283,293,312,313,322,323,350|4,4,4,1,2,3,0,0,0,0,0,0,0,0|1,0,0,0,1,0,0,0,0,0,0,0,0,0"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.hand << " " << r.players << " players from " << r.from);
    FreshGame(r.players, 0);
    SetSeatHand(3, r.hand);
    S().last_sute_pl = r.from;
    int got = r.startKind ? MahjongDoChi(3, r.tile, r.startKind) : MahjongDoPon(3, r.tile);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(SeatText(3), r.after);
  }
}

TEST(MahjongPlayerCalls, CallsTheHandCannotHoldChangeNothing) {
  const struct {
    const char *hand;
    char call;
    int32_t tile, startKind;
  } rows[] = {
      {"123m456p789s115z6z", 'p', 352, 0},            // one 5z in the hand
      {"123m456p789s115z6z", 'p', 600, 0},            // no tile
      {"[111m][222m][333m][444m]5z", 'p', 352, 0},   // no room after four melds
      {"24m456p789s1122z5z", 'c', 30, 3},            // 3m is not in 3-4-5m's ... 5m missing
      {"24m456p789s1122z5z", 'c', 30, 8},            // no run starts at 8m
      {"24m456p789s1122z5z", 'c', 30, 31},           // honours make no run
      {"24m456p789s1122z5z", 'c', 60, 2},            // the tile is not in the run
      {"123m456p789s115z6z", 'k', 352, 0},            // two and the discard are no kong
      {"[123m]456p78s1125z6z+1m", 'k', 13, 0},       // the kind is in a run
      {"123m456p789s115z6z", 'k', -1, 0},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.hand);
    FreshGame(4, 0);
    SetSeatHand(3, r.hand);
    MahjongScriptState before = S();
    int got = r.call == 'p' ? MahjongDoPon(3, r.tile)
              : r.call == 'c' ? MahjongDoChi(3, r.tile, r.startKind)
                              : MahjongDoKan(3, r.tile);
    EXPECT_EQ(got, -1);
    EXPECT_EQ(memcmp(&before, &S(), sizeof before), 0);
  }
  EXPECT_EQ(MahjongDoPon(7, 352), -1);
  EXPECT_EQ(MahjongDoKan(-1, 352), -1);
}

TEST(MahjongPlayerHand, FuritenAndTenpaiCount) {
  FreshGame(4, 0);
  SetSeatHand(3, "123m456p789s1122z");
  EXPECT_EQ(MahjongSeatWaits(3), 2);
  EXPECT_EQ(MahjongIsFuriten(3), 0);
  SetDiscards(3, {50, 310});  // another copy of a waiting kind
  EXPECT_EQ(MahjongIsFuriten(3), 1);
  SetDiscards(3, {50, 330});
  EXPECT_EQ(MahjongIsFuriten(3), 0);
  SetSeatHand(2, "1112345678999m");
  S().com_pre_te[2 * 14 + 13] = 600;
  EXPECT_EQ(MahjongSeatWaits(2), 9);
  SetDiscards(2, {90});
  EXPECT_EQ(MahjongIsFuriten(2), 1);
}

}  // namespace
