// The wall: the three shuffles, the reservation cases, refused returns and takes, and
// the invariants after long seeded mixes of every operation.
#include <string.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "core/util/random.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"
#include "play_env.h"

namespace {

struct Lcg {  // the generator's published formula, for the order of the swaps
  uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
  }
};

TEST(MahjongWall, ShufflesForTwoThreeAndFourPlayers) {
  const struct {
    int players, size, draws;
  } rows[] = {{2, 136, 40}, {3, 108, 55}, {4, 136, 70}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.players);
    FreshGame(r.players, 0);
    RandSeed(777);
    EXPECT_EQ(MahjongShuffleWall(r.players), r.draws);
    const MahjongWall &w = GetMahjongWall();
    EXPECT_EQ(w.size, r.size);
    EXPECT_EQ(w.drawPos, 0);
    EXPECT_EQ(WallFault(), "");
    for (int k = 2; k <= 8; ++k) EXPECT_EQ(w.undrawn[k], r.players == 3 ? 0 : 4) << k;
    EXPECT_EQ(w.undrawn[1], 4);
    EXPECT_EQ(w.undrawn[37], 4);

    // Two passes over the ordered set, each swapping position i with r(size).
    std::vector<int32_t> order;
    for (int kind = 1; kind < 40; ++kind) {
      if (!IsTileKind(kind) || (r.players == 3 && kind >= 2 && kind <= 8)) continue;
      for (int c = 0; c < 4; ++c) order.push_back(kind * 10 + c);
    }
    Lcg g = {777};
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < r.size; ++i) std::swap(order[i], order[g.Next() % r.size]);
    }
    EXPECT_EQ(Row(w.wall, r.size), order);
    EXPECT_EQ(RandState(), g.state);
  }
}

TEST(MahjongWall, ShuffleOfAnotherPlayerCountChangesNothing) {
  FreshGame(4, 5);
  MahjongWall before = GetMahjongWall();
  uint32_t state = RandState();
  for (int players : {0, 1, 5, -4}) EXPECT_EQ(MahjongShuffleWall(players), -1);
  EXPECT_EQ(memcmp(&before, &GetMahjongWall(), sizeof before), 0);
  EXPECT_EQ(RandState(), state);
}

TEST(MahjongWall, ReservedTileAtTheDrawPositionStaysInTheWall) {
  FreshGame(4, 3);
  const MahjongWall &w = GetMahjongWall();
  int32_t first = w.wall[0], second = w.wall[1];
  int kind = first / 10;
  if (second / 10 == kind) GTEST_SKIP() << "seed puts two of a kind in front";
  for (int i = 0; i < 4; ++i) EXPECT_NE(MahjongReserveTile(kind), -1);
  EXPECT_EQ(MahjongReserveTile(kind), -1);  // every copy is held
  EXPECT_EQ(w.free[kind], 0);
  EXPECT_EQ(MahjongDrawTile(), second);
  EXPECT_EQ(w.wall[1], first);
  EXPECT_EQ(w.reserved[1], 1);
  EXPECT_EQ(w.drawPos, 1);
  EXPECT_EQ(w.undrawn[kind], 4);
  EXPECT_EQ(WallFault(), "");
}

TEST(MahjongWall, ReturnedTileGoesAtOrAfterTheDrawPosition) {
  FreshGame(4, 9);
  const MahjongWall &w = GetMahjongWall();
  for (int i = 0; i < 10; ++i) MahjongDrawTile();
  int32_t tile = MahjongDrawTile();
  int undrawn = w.undrawn[tile / 10];
  ASSERT_EQ(MahjongReturnTile(tile), 1);
  EXPECT_EQ(w.drawPos, 10);
  EXPECT_EQ(w.undrawn[tile / 10], undrawn + 1);
  int at = -1;
  for (int i = 0; i < w.size; ++i) {
    if (w.wall[i] == tile) at = i;
  }
  EXPECT_GE(at, 10);
  EXPECT_EQ(WallFault(), "");
}

TEST(MahjongWall, RefusedReturnsAndTakesChangeNothing) {
  FreshGame(4, 11);
  MahjongWall fresh = GetMahjongWall();
  EXPECT_EQ(MahjongReturnTile(fresh.wall[0]), 0);  // nothing drawn yet
  int32_t drawn = MahjongDrawTile();
  MahjongWall before = GetMahjongWall();
  uint32_t state = RandState();
  for (int32_t bad : {-1, 600, 0, 305, 380, 1000000, fresh.wall[5]}) {  // no tile, or one not drawn
    EXPECT_EQ(MahjongReturnTile(bad), 0) << bad;
  }
  for (int bad : {0, 10, 30, 38, -5, 40, 1 << 30}) {
    EXPECT_EQ(MahjongTakeTileKind(bad), -1) << bad;
    EXPECT_EQ(MahjongTakeFreeTileKind(bad), -1) << bad;
    EXPECT_EQ(MahjongReserveTile(bad), -1) << bad;
    EXPECT_EQ(UndrawnKindCount(bad), 0);
  }
  EXPECT_EQ(memcmp(&before, &GetMahjongWall(), sizeof before), 0);
  EXPECT_EQ(RandState(), state);
  EXPECT_EQ(MahjongReturnTile(drawn), 1);
}

TEST(MahjongWall, TakeReservedFirstAndExhaustedKind) {
  FreshGame(4, 21);
  const MahjongWall &w = GetMahjongWall();
  int32_t held = MahjongReserveTile(27);
  // Three free tiles go: only the reserved one is left, and the take finds it.
  for (int i = 0; i < 3; ++i) EXPECT_NE(MahjongTakeFreeTileKind(27), -1);
  EXPECT_EQ(MahjongTakeFreeTileKind(27), -1);
  EXPECT_EQ(w.undrawn[27], 1);
  int reservedBefore = 0;
  for (int i = w.drawPos; i < w.size; ++i) reservedBefore += w.reserved[i];
  EXPECT_EQ(MahjongTakeTileKind(27), held);
  int reservedAfter = 0;
  for (int i = w.drawPos; i < w.size; ++i) reservedAfter += w.reserved[i];
  EXPECT_EQ(reservedAfter, reservedBefore - 1);
  EXPECT_EQ(w.undrawn[27], 0);
  EXPECT_EQ(w.drawPos, 4);  // every take used up one draw
  MahjongWall before = w;
  EXPECT_EQ(MahjongTakeTileKind(27), -1);
  EXPECT_EQ(memcmp(&before, &w, sizeof before), 0);
}

TEST(MahjongWall, DrawWithOnlyReservedTilesLeftGivesMinusOne) {
  FreshGame(2, 4);
  const MahjongWall &w = GetMahjongWall();
  for (int k = 1; k < 40; ++k) {
    while (MahjongReserveTile(k) != -1) {
    }
  }
  MahjongWall before = w;
  EXPECT_EQ(MahjongDrawTile(), -1);
  EXPECT_EQ(memcmp(&before, &w, sizeof before), 0);
  // Past the end of a fully drawn wall as well.
  FreshGame(3, 4);
  for (int i = 0; i < 108; ++i) EXPECT_NE(MahjongDrawTile(), -1);
  EXPECT_EQ(MahjongDrawTile(), -1);
  EXPECT_EQ(WallFault(), "");
}

// Long seeded mixes of draws, returns, takes and reservations: after every step the
// tile set is whole, the counts match, and a reservation stays with its tile.
TEST(MahjongWall, InvariantsHoldOverSeededMixes) {
  for (uint32_t seed : {1u, 2u, 99u}) {
    for (int players : {2, 3, 4}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " players " << players);
      FreshGame(players, seed);
      const MahjongWall &w = GetMahjongWall();
      std::mt19937 pick(seed * 7 + players);
      std::vector<int32_t> held;   // drawn or taken, not returned
      std::set<int32_t> reserved;  // TileIds reserved and not taken
      for (int step = 0; step < 1500; ++step) {
        int op = pick() % 6, kind = 1 + pick() % 37;
        if (op <= 1) {
          int32_t t = MahjongDrawTile();
          if (t != -1) held.push_back(t);
          EXPECT_EQ(reserved.count(t), 0u);
        } else if (op == 2 && !held.empty()) {
          size_t k = pick() % held.size();
          ASSERT_EQ(MahjongReturnTile(held[k]), 1);
          held.erase(held.begin() + k);
        } else if (op == 3) {
          int32_t t = MahjongTakeTileKind(kind);
          if (t != -1) {
            held.push_back(t);
            // A reserved tile of the kind is taken first.
            bool hadReserved = false;
            for (int32_t r : reserved) hadReserved |= r / 10 == kind;
            EXPECT_EQ(reserved.erase(t) == 1, hadReserved);
          }
        } else if (op == 4) {
          int32_t t = MahjongTakeFreeTileKind(kind);
          if (t != -1) held.push_back(t);
          EXPECT_EQ(reserved.count(t), 0u);
        } else {
          int32_t t = MahjongReserveTile(kind);
          if (t != -1) {
            EXPECT_TRUE(reserved.insert(t).second);
          }
        }
        ASSERT_EQ(WallFault(), "") << "step " << step;
        std::set<int32_t> now;
        for (int i = w.drawPos; i < w.size; ++i) {
          if (w.reserved[i]) now.insert(w.wall[i]);
        }
        ASSERT_EQ(now, reserved) << "step " << step;
        ASSERT_EQ(int(held.size()), w.drawPos);
      }
    }
  }
}

}  // namespace
