// Setting up games for the play tests.
#include "play_env.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <sstream>

#include "../eval/hand_notation.h"
#include "core/util/random.h"
#include "mahjong/mj_builtins.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"

void FreshGame(int players, uint32_t seed) {
  MahjongResetEngineState();
  // Done before the shuffle so that values an earlier test left in the feed cannot steer this
  // game.
  RandFeed(nullptr, 0);
  MahjongScriptState &s = MahjongState();
  s.dor_mode = players;
  for (int k = 0; k < 12; ++k) s.dora[k] = s.dora_ura[k] = -1;
  for (int k = 0; k < 40; ++k) s.my_sute[k] = -1;
  for (int k = 0; k < 120; ++k) s.com_sute[k] = -1;
  for (int k = 0; k < 14; ++k) s.my_pre_te[k] = 600;
  // The 42 slots are three computer seats of 14 each, and 600 marks an empty slot.
  for (int k = 0; k < 42; ++k) s.com_pre_te[k] = s.com_end2[k] = 600;
  if (players && seed) {
    RandSeed(seed);
    s.pi_tumo_nokori = MahjongShuffleWall(players);
  }
}

// The SeatHand members point into the game state, so the copies change the seat itself, and the
// sizes must come from the notated arrays. A failed assertion only leaves this helper; the calling
// test runs on.
void SetSeatHand(int seat, const std::string &notation) {
  NotatedHand h = ParseHand(notation);
  ASSERT_TRUE(h.error.empty()) << h.error << " in " << notation;
  SeatHand dst;
  ASSERT_TRUE(GetSeatHand(seat, &dst));
  memcpy(dst.tiles, h.tiles, sizeof h.tiles);
  memcpy(dst.flags, h.flags, sizeof h.flags);
  memcpy(dst.called, h.called, sizeof h.called);
}

// Rows exist for computer seats 0 to 2 only; seat 1 fills slots 14 to 27. Missing kinds become -1
// and missing plans 0, so nothing from an earlier target survives.
void SetTarget(int seat, const std::vector<int32_t> &kinds, const std::vector<int32_t> &plans) {
  MahjongScriptState &s = MahjongState();
  for (int i = 0; i < 14; ++i) {
    s.com_end[seat * 14 + i] = i < int(kinds.size()) ? kinds[i] : -1;
    s.com_endnaki[seat * 14 + i] = i < int(plans.size()) ? plans[i] : 0;
  }
}

void SetDiscards(int seat, const std::vector<int32_t> &tiles) {
  SeatHand h;
  GetSeatHand(seat, &h);
  for (int k = 0; k < 40; ++k) h.sute[k] = k < int(tiles.size()) ? tiles[k] : -1;
}

static std::string Join(const int32_t *v, int n) {
  std::ostringstream out;
  for (int i = 0; i < n; ++i) out << (i ? "," : "") << v[i];
  return out.str();
}

std::string SeatText(int seat) {
  SeatHand h;
  if (!GetSeatHand(seat, &h)) return "no seat";
  return Join(h.tiles, 14) + "|" + Join(h.flags, 14) + "|" + Join(h.called, 14);
}

std::vector<int32_t> Row(const int32_t *row, int n) { return std::vector<int32_t>(row, row + n); }

std::string WallFault() {
  const MahjongWall &w = GetMahjongWall();
  if (w.size == 0) return "";
  // Consumed tiles are compared too, because drawing only moves drawPos and swaps must keep every
  // tile.
  std::vector<int32_t> tiles(w.wall, w.wall + w.size), expected;
  for (int kind = 1; kind < 40; ++kind) {
    // A 108-tile wall lacks kinds 2 to 8: 136 - 7 x 4 = 108.
    if (!IsTileKind(kind) || (w.size == 108 && kind >= 2 && kind <= 8)) continue;
    for (int c = 0; c < 4; ++c) expected.push_back(kind * 10 + c);
  }
  std::sort(tiles.begin(), tiles.end());
  // Expected is built in ascending order, so it needs no sort. Passing this check also keeps the
  // wall[i] / 10 indexes below within 1 to 39.
  if (tiles != expected) return "the wall is no longer the tile set";
  for (int i = w.size; i < MJ_WALL_SLOTS; ++i) {
    if (w.wall[i] != -1 || w.reserved[i]) return "a position past the wall holds something";
  }
  int undrawn[40] = {0}, free[40] = {0};
  for (int i = 0; i < w.size; ++i) {
    if (i < w.drawPos && w.reserved[i]) return "a consumed position is reserved at " + std::to_string(i);
    if (i >= w.drawPos) {
      ++undrawn[w.wall[i] / 10];
      // Reserved tiles stay undrawn but are not free: two left, both reserved, give undrawn 2 and
      // free 0.
      free[w.wall[i] / 10] += !w.reserved[i];
    }
  }
  for (int k = 0; k < 40; ++k) {
    if (undrawn[k] != w.undrawn[k] || free[k] != w.free[k]) return "counts of kind " + std::to_string(k);
  }
  return "";
}

std::vector<int32_t> NextTiles(int n) {
  const MahjongWall &w = GetMahjongWall();
  // Near the end of the wall this returns fewer than n tiles.
  return std::vector<int32_t>(w.wall + w.drawPos, w.wall + std::min(w.size, w.drawPos + n));
}

void Feed(const std::vector<int> &values) { RandFeed(values.data(), int(values.size())); }
