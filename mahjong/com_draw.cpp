// A computer's draw and discard: the least useful of four candidates for a computer
// that is not tenpai, the luck-biased draw of a tenpai one, and where the discard is
// shown to come from.
#include <string.h>

#include "core/util/random.h"
#include "mahjong/com_players.h"
#include "mahjong/hand_eval.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"

// Takes up to four candidates out of the wall, scores them, keeps one and puts the others back, so
// the wall loses just the tile that is returned. A seat that is not tenpai keeps the lowest score;
// a tenpai seat passes random gates and then keeps the most valuable winning tile, or draws
// blindly. The remaining functions give a seat's view of the shared script state, build its shown
// hand and tell which wall tiles it may use.
enum { COM_CANDIDATES = 4, COM_LUCK_RANGE = 400, RECENT_DISCARDS = 3 };

ComSeat GetComSeat(int32_t seat) {
  MahjongScriptState &s = MahjongState();
  // Each seat owns one row of 14 slots, so seat 2 starts at entry 28; the pointers lead into the
  // shared state and writes through them change it.
  int row = seat * MJ_HAND_SLOTS;
  SeatHand h;
  GetSeatHand(seat, &h);
  return {seat, s.com_end + row, s.com_endnaki + row, s.com_end2 + row, s.com_endnaki2 + row,
          h.tiles, h.flags, h.called, h.sute};
}

static int IsTenpai(int32_t seat) { return MahjongState().com_is_tenpai[seat] != 0; }

void ComShowHand(int32_t seat) {
  ComSeat c = GetComSeat(seat);
  if (IsTenpai(seat)) {
    memcpy(c.tiles, c.end2, MJ_HAND_SLOTS * sizeof c.tiles[0]);
    memcpy(c.flags, c.endnaki2, MJ_HAND_SLOTS * sizeof c.flags[0]);
    return;
  }
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    // A target value that is no kind shows as an empty slot.
    if (c.flags[i] == 0) c.tiles[i] = IsTileKind(c.end[i]) ? c.end[i] * 10 : MJ_EMPTY_SLOT;
  }
}

int ComTargetAvailable(int32_t seat) {
  ComSeat c = GetComSeat(seat);
  int32_t left[MJ_KINDS];
  for (int k = 0; k < MJ_KINDS; ++k) left[k] = UndrawnKindCount(k);
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    if (c.flags[i] != 0) continue;
    // The kind test must come first because it guards the index. With two tiles of a kind left, a
    // third concealed target slot takes the count to -1 and fails.
    if (!IsTileKind(c.end[i]) || --left[c.end[i]] < 0) return 0;
  }
  return 1;
}

static int IsPrioritySeat(int32_t seat) { return MahjongState().com_yuusen == seat; }

int ComAvailableKind(int32_t seat, int kind) {
  return IsPrioritySeat(seat) ? UndrawnKindCount(kind) : FreeKindCount(kind);
}

int32_t ComTakeTile(int32_t seat, int kind) {
  // Must choose the same pool as ComAvailableKind, or a count that allowed a call would not match
  // the tiles taken.
  return IsPrioritySeat(seat) ? MahjongTakeTileKind(kind) : MahjongTakeFreeTileKind(kind);
}

// True when the roll goes against the luck; the 64-bit product keeps a large script value from
// overflowing.
static int LuckGate(int32_t luck) { return RandMod(COM_LUCK_RANGE) > int64_t(luck) * 4; }

static int DrawCandidates(int32_t *tiles) {
  int n = 0;
  while (n < COM_CANDIDATES) {
    int32_t t = MahjongDrawTile();
    if (t == MJ_LIST_END) break;
    tiles[n++] = t;
  }
  return n;
}

static int32_t KeepOne(const int32_t *tiles, int n, int keep) {
  for (int i = 0; i < n; ++i) {
    if (i != keep) MahjongReturnTile(tiles[i]);
  }
  // A keep of -1 returns every tile to the wall; with no candidates the result is the list end.
  return keep >= 0 && keep < n ? tiles[keep] : MJ_LIST_END;
}

int32_t ComLuckDraw(int32_t seat) {
  if (LuckGate(MahjongState().com_luck[seat])) return MahjongDrawTile();
  ComShowHand(seat);
  ComSeat c = GetComSeat(seat);
  int32_t tiles[COM_CANDIDATES];
  int n = DrawCandidates(tiles);
  // Starting at 1 means a candidate must evaluate above 1 to count; on equal values the earlier
  // one stays.
  int best = -1, bestValue = 1;
  for (int i = 0; i < n; ++i) {
    c.tiles[MJ_HAND_SLOTS - 1] = tiles[i];
    int value = MahjongEvaluateSeat(seat);
    if (value > bestValue) {
      best = i;
      bestValue = value;
    }
  }
  c.tiles[MJ_HAND_SLOTS - 1] = MJ_EMPTY_SLOT;
  if (best >= 0) return KeepOne(tiles, n, best);
  KeepOne(tiles, n, -1);
  return MahjongDrawTile();
}

// Weight of a tile as a discard: the lower, the sooner it is thrown.
static int TileWeight(int kind) {
  static const int kRankWeight[10] = {0, 0, 1, 2, 3, 3, 3, 2, 1, 0};
  if (IsHonourKind(kind)) return IsDragonKind(kind) ? 1 : 0;
  return kRankWeight[KindRank(kind)];
}

// How much the computer wants each kind: twice its target count, plus one for each of
// its last three discards.
static void CountWantedKinds(const ComSeat &c, int32_t *count) {
  memset(count, 0, MJ_KINDS * sizeof count[0]);
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    if (IsTileKind(c.end[i])) ++count[c.end[i]];
  }
  // Doubling comes before the discards are added, so a recent discard weighs half as much as a
  // target tile.
  for (int k = 0; k < MJ_KINDS; ++k) count[k] *= 2;
  int d = DiscardCount(c.sute);
  for (int i = d > RECENT_DISCARDS ? d - RECENT_DISCARDS : 0; i < d; ++i) {
    int k = TileKind(c.sute[i]);
    if (k) ++count[k];
  }
}

static int DiscardScore(int kind, const int32_t *count, int players) {
  if (players == 3 && kind < 10) return 15 * count[kind] - 3;
  if (IsHonourKind(kind)) return TileWeight(kind) + 15 * count[kind];
  int r = KindRank(kind);
  int score = TileWeight(kind) + 2 * count[kind];
  // The rank checks keep the neighbours inside the suit. A rank 5 tile wanted once, with nothing
  // else in its suit, scores 3 + 4 + 1 = 8.
  if (r > 1) score += count[kind - 1];
  if (r < 9) score += count[kind + 1];
  int base = KindSuit(kind) * 10;
  for (int rank = 1; rank <= 9; ++rank) score += count[base + rank] != 0;
  return score;
}

int32_t ComDraw(int32_t seat) {
  if (IsTenpai(seat)) {
    if (LuckGate(MahjongState().com_unluck[seat])) return ComLuckDraw(seat);
    return MahjongDrawTile();
  }
  ComSeat c = GetComSeat(seat);
  int32_t count[MJ_KINDS];
  CountWantedKinds(c, count);
  int32_t tiles[COM_CANDIDATES];
  int n = DrawCandidates(tiles);
  int players = MahjongPlayers();
  int lowest = 0, lowestScore = 0;
  for (int i = 0; i < n; ++i) {
    // The random addend lets candidates with close scores change places.
    int score = DiscardScore(TileKind(tiles[i]), count, players) + RandMod(4);
    if (i == 0 || score < lowestScore) {
      lowest = i;
      lowestScore = score;
    }
  }
  return KeepOne(tiles, n, lowest);
}

int32_t ComDiscardPosition(int32_t seat) {
  int d = DiscardCount(GetComSeat(seat).sute);
  // After 10 discards the chance is 55 in 100 for a random hand slot, otherwise slot 13.
  int chance = d <= 3 ? 100 : d <= 6 ? 70 : d <= 13 ? 55 : d <= 17 ? 40 : 30;
  if (RandMod(100) < chance) return RandMod(13);
  return 13;
}
