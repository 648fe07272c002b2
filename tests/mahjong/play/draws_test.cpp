// The player's luck-biased draw, dora indicators for favoured characters, and the
// settlement of an exhaustive draw. Branches are forced by feeding the generator.
#include <string.h>

#include <gtest/gtest.h>

#include "core/util/random.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"
#include "mahjong/mj_wall_play.h"
#include "play_env.h"

namespace {

MahjongScriptState &S() { return MahjongState(); }

void Arrange(const std::vector<int32_t> &tiles) {
  ASSERT_EQ(MahjongArrangeWall(tiles.data(), int(tiles.size())), int(tiles.size()));
}

// The first candidate with the highest (or lowest below 999) usefulness, scored as
// the draw scores them.
int32_t Expected(const std::vector<int32_t> &c, bool best) {
  MahjongCountPlayerTiles();
  int keep = -1, keepScore = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    int score = TileUsefulness(c[i]);
    if (best ? (keep < 0 || score > keepScore) : (score < 999 && (keep < 0 || score < keepScore))) {
      keep = int(i);
      keepScore = score;
    }
  }
  return c[keep < 0 ? 0 : keep];
}

// The player waits on East and South (both triplets are worth a yaku).
const char kShanpon[] = "123m456p789s1122z";
const std::vector<int32_t> kFive = {50, 190, 310, 280, 320};  // 5m 9p 1z 8s 2z

TEST(MahjongPlayerDraw, FullLuckKeepsTheFirstWinningCandidate) {
  FreshGame(4, 8);
  SetSeatHand(3, kShanpon);
  S().my_luck = 115;  // 460: every draw is a best-of-five
  Arrange(kFive);
  Feed({459});
  int32_t got = MahjongPlayerDraw();
  EXPECT_TRUE(got == 310 || got == 320) << got;
  EXPECT_EQ(got, Expected(kFive, true));
  EXPECT_EQ(S().my_pre_te[13], 600);
  EXPECT_EQ(GetMahjongWall().drawPos, 1);
  EXPECT_EQ(WallFault(), "");
}

TEST(MahjongPlayerDraw, BadLuckKeepsTheWorstAndAllWinningKeepsTheFirst) {
  FreshGame(4, 8);
  SetSeatHand(3, kShanpon);
  S().my_unluck = 115;
  Arrange(kFive);
  Feed({459, 0});  // the luck gate fails, the bad-luck gate holds
  int32_t got = MahjongPlayerDraw();
  EXPECT_NE(got / 10, 31);
  EXPECT_NE(got / 10, 32);
  EXPECT_EQ(got, Expected(kFive, false));

  // Nine gates waits on every character: when all five win the first is kept.
  FreshGame(4, 8);
  SetSeatHand(3, "1112345678999m");
  S().my_pre_te[13] = 600;
  S().my_unluck = 115;
  const std::vector<int32_t> winners = {10, 20, 21, 30, 40};
  Arrange(winners);
  Feed({459, 0});
  EXPECT_EQ(MahjongPlayerDraw(), 10);
}

TEST(MahjongPlayerDraw, GatesAtZeroAndAtTheirEdges) {
  const struct {
    int luck, unluck;
    std::vector<int> feed;
    bool fiveDrawn;
  } rows[] = {
      {0, 0, {0, 0}, false},        // no luck at all: always plain
      {1, 0, {3}, true},            // 3 < 1 x 4
      {1, 0, {4, 459}, false},      // 4 is not below 4
      {0, 1, {0, 3}, true},         // the second gate
      {0, 1, {0, 4}, false},
      {-5, -5, {0, 0}, false},      // negative luck never passes
      {1 << 29, 0, {459}, true},    // a huge luck value does not wrap
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.luck << " " << r.unluck << " feed " << r.feed[0]);
    FreshGame(4, 8);
    SetSeatHand(3, kShanpon);
    S().my_luck = r.luck;
    S().my_unluck = r.unluck;
    Arrange(kFive);
    uint32_t state = RandState();
    Feed(r.feed);
    int32_t got = MahjongPlayerDraw();
    EXPECT_EQ(RandFedLeft(), 0);
    // Only a best-of-five returns four candidates, each at a random place.
    EXPECT_EQ(RandState() != state, r.fiveDrawn);
    if (!r.fiveDrawn) {
      EXPECT_EQ(got, 50);
    }
    EXPECT_EQ(GetMahjongWall().drawPos, 1);
    EXPECT_EQ(WallFault(), "");
  }
}

void SetCharacters(int32_t a, int32_t b, int32_t c) {
  S().com_lvl[0] = a;
  S().com_lvl[1] = b;
  S().com_lvl[2] = c;
}

// Seat targets as 14 slots of kinds.
void Target(int seat, std::vector<int32_t> kinds) {
  kinds.resize(14, -1);
  SetTarget(seat, kinds);
}

// Candidates are drawn one after the other and each one not kept goes back at once:
// the i-th return is fed the value i, which puts the returned tile where the next
// arranged candidate stood and brings that candidate to the draw position.
std::vector<int> OrderThenReturns(int order, int returns) {
  std::vector<int> feed = {order};
  for (int i = 1; i <= returns; ++i) feed.push_back(i);
  return feed;
}

const std::vector<int32_t> kTen = {50, 120, 230, 340, 170, 60, 290, 110, 350, 80};  // 5m 2p 3s 4z 7p 6m 9s 1p 5z 8m

TEST(MahjongDora, ScanGoesOnAndALaterCharacterReplacesTheEarlier) {
  FreshGame(4, 6);
  SetCharacters(24, 0, 41);  // 24 would draw 6 more; 41 after it draws 4 more
  Target(0, std::vector<int32_t>(14, 7));  // seat 0 would want the 6m (index 5)
  Target(2, std::vector<int32_t>(14, 35));  // seat 2 wants the North (index 3)
  Arrange(kTen);
  Feed(OrderThenReturns(0, 4));  // seats 0, 1, 2 in turn
  EXPECT_EQ(ChooseDoraIndicator(), 340);
  EXPECT_EQ(GetMahjongWall().drawPos, 1);
  EXPECT_EQ(WallFault(), "");
}

TEST(MahjongDora, StoppingCharacterAndTheFewestRule) {
  FreshGame(4, 6);
  SetCharacters(73, 41, 0);
  Target(0, {24, 24, 24});  // seat 0 wants index 2 (3s)
  Target(1, {18, 18});       // seat 1 would want index 4
  Arrange(kTen);
  Feed(OrderThenReturns(0, 4));
  EXPECT_EQ(ChooseDoraIndicator(), 230);

  // 82: the candidate with the fewest matches, a later one only when strictly fewer.
  FreshGame(4, 6);
  SetCharacters(0, 82, 0);
  Target(1, {6, 6, 6, 13, 13, 24, 24, 24, 18});  // matches 3, 2, 3, 0, 1
  Arrange(kTen);
  Feed(OrderThenReturns(0, 4));
  EXPECT_EQ(ChooseDoraIndicator(), 340);

  // Order 1, 2, 0 by r(3) = 1: seat 2's stopping 65 is met before seat 0's 73.
  FreshGame(4, 6);
  SetCharacters(73, 0, 65);
  Target(2, {12});  // index 7 (1p), ninth extra candidate of 65's nine
  Target(0, {35});
  Arrange(kTen);
  Feed(OrderThenReturns(1, 9));
  EXPECT_EQ(ChooseDoraIndicator(), 110);
}

TEST(MahjongDora, ThreePlayersLookAtTwoSeatsWithoutADraw) {
  FreshGame(3, 6);
  SetCharacters(0, 0, 24);  // seat 2 is no player of this game
  Target(2, {35});
  const std::vector<int32_t> front = {90, 340};
  Arrange(front);
  uint32_t state = RandState();
  EXPECT_EQ(ChooseDoraIndicator(), 90);
  EXPECT_EQ(RandState(), state);
}

TEST(MahjongDora, AddDoraFillsTheNextPairAndAFullListChangesNothing) {
  FreshGame(4, 6);
  S().dora[0] = 10;
  S().dora[1] = 20;
  S().dora_ura[0] = 11;
  S().dora_ura[1] = 21;
  std::vector<int32_t> next = NextTiles(2);
  MahjongAddDora();
  EXPECT_EQ(S().dora[2], next[0]);
  EXPECT_EQ(S().dora_ura[2], next[1]);
  EXPECT_EQ(S().dora[3], -1);
  EXPECT_EQ(S().dora[1], 20);
  for (int k = 3; k < 6; ++k) MahjongAddDora();
  EXPECT_NE(S().dora[5], -1);
  MahjongScriptState before = S();
  MahjongWall wall = GetMahjongWall();
  MahjongAddDora();
  EXPECT_EQ(memcmp(&before, &S(), sizeof before), 0);
  EXPECT_EQ(memcmp(&wall, &GetMahjongWall(), sizeof wall), 0);
}

TEST(MahjongSettlement, PaymentsByPlayersAndTenpaiSeats) {
  const struct {
    int players;
    int com[3];
    bool me;
    int inSuv;
    int kaze[4];  // computers 0-2, then the player
    int delta[4];
    int result;
  } rows[] = {
      {4, {1, 0, 0}, true, 0, {0, 1, 2, 3}, {15, -15, -15, 15}, 1},
      {4, {1, 0, 0}, true, 1, {0, 1, 2, 3}, {0, -15, -15, 0}, 1},
      {4, {1, 1, 1}, true, 0, {1, 2, 3, 0}, {0, 0, 0, 0}, 1},
      {4, {0, 0, 0}, false, 0, {0, 1, 2, 3}, {0, 0, 0, 0}, 0},
      {4, {0, 0, 0}, true, 0, {0, 1, 2, 3}, {-10, -10, -10, 30}, 0},
      {4, {1, 1, 0}, true, 0, {3, 2, 0, 1}, {10, 10, -30, 10}, 0},
      {3, {1, 0, 1}, false, 0, {1, 0, 0, 2}, {30, -15, 0, -15}, 0},
      {3, {1, 0, 0}, true, 0, {2, 0, 0, 1}, {15, -30, 0, 15}, 0},
      {2, {1, 1, 1}, false, 0, {2, 0, 0, 0}, {15, 0, 0, -15}, 0},
      {2, {0, 0, 0}, true, 0, {2, 0, 0, 0}, {-15, 0, 0, 15}, 1},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.players << " players, computers " << r.com[0] << r.com[1] << r.com[2]
                                    << " player " << r.me << " InSuv " << r.inSuv);
    FreshGame(r.players, 0);
    SetSeatHand(3, r.me ? "123m456p789s1122z" : "13579m2468p1357s");
    for (int s = 0; s < 3; ++s) {
      S().com_is_tenpai[s] = r.com[s];
      S().com_kaze[s] = r.kaze[s];
      S().com_score[s] = 250;
    }
    S().my_kaze = r.kaze[3];
    S().my_score = 250;
    S().in_suv = r.inSuv;
    EXPECT_EQ(MahjongSettleExhaustiveDraw(), r.result);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(S().com_score[s], 250 + r.delta[s]) << "seat " << s;
    EXPECT_EQ(S().my_score, 250 + r.delta[3]);
  }
  FreshGame(5, 0);
  MahjongScriptState before = S();
  EXPECT_EQ(MahjongSettleExhaustiveDraw(), -1);
  EXPECT_EQ(memcmp(&before, &S(), sizeof before), 0);
}

}  // namespace
