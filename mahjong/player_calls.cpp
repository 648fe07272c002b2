// Kong, pon and chi on a seat's arrays: the meld is built in the slots right after
// the melds already called, the called tile is marked, and the rest is sorted again.
// A call the hand cannot hold is refused before anything changes: it would otherwise
// overwrite tiles of the hand with the meld's.
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/player_ops.h"

enum { LAST_GROUP_SLOT = 11, ZERO_MARK = 0 };

static int CountKindFrom(const int32_t *tiles, int from, int kind) {
  int n = 0;
  for (int i = from; i < MJ_HAND_SLOTS; ++i) n += TileKind(tiles[i]) == kind;
  return n;
}

static void Swap(int32_t *tiles, int a, int b) {
  int32_t t = tiles[a];
  tiles[a] = tiles[b];
  tiles[b] = t;
}

// Brings the first tile of the kind found from slot at up to slot 13 into slot at.
static void PullKind(int32_t *tiles, int at, int kind) {
  for (int i = at; i < MJ_HAND_SLOTS; ++i) {
    if (TileKind(tiles[i]) == kind) {
      Swap(tiles, at, i);
      return;
    }
  }
}

static int IsKongGroup(int32_t flag) { return flag == NAKI_CLOSED_KAN || flag == NAKI_OPEN_KAN; }

// The called pon of the kind in the meld area (its first slot), -1 for none.
static int FindPon(const SeatHand &h, int b, int kind) {
  for (int g = 0; g + 2 < b; g += 3) {
    if (h.flags[g] == NAKI_PON && TileKind(h.tiles[g]) == kind) return g;
  }
  return -1;
}

static int MeldAreaHoldsKind(const SeatHand &h, int b, int kind) {
  for (int i = 0; i < b; ++i) {
    if (TileKind(h.tiles[i]) == kind) return 1;
  }
  return 0;
}

int MahjongDoKan(int32_t seat, int32_t tile) {
  MahjongScriptState &s = MahjongState();
  SeatHand h;
  int kind = TileKind(tile);
  if (kind == 0 || !GetSeatHand(seat, &h)) return -1;
  int b = MeldAreaSize(h.flags);
  int fromDiscard = h.tiles[MJ_HAND_SLOTS - 1] == MJ_EMPTY_SLOT;
  int added = MeldAreaHoldsKind(h, b, kind);
  int pon = added ? FindPon(h, b, kind) : -1;
  if (added && pon < 0) return -1;  // the kind is in a run, not in a pon
  if (!added && (b > LAST_GROUP_SLOT || CountKindFrom(h.tiles, b, kind) + fromDiscard < 4)) return -1;

  s.is_kan_cyokugo = 1;
  int kongs = 0;
  for (int g = 0; g < MJ_HAND_SLOTS; g += 3) kongs += IsKongGroup(h.flags[g]);
  s.kan_kazu = int32_t(uint32_t(s.kan_kazu) + 1);
  if (s.kan_kazu == 4 && kongs >= 3) s.kan_kazu = -1;

  int result = 1;
  if (fromDiscard) {
    h.tiles[MJ_HAND_SLOTS - 1] = tile;
    result = 0;
  } else {
    for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
      if (TileKind(h.tiles[i]) == kind && h.flags[i] != 0) result = 0;
    }
  }

  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    if (TileKind(h.tiles[i]) == kind) h.tiles[i] = ZERO_MARK;
  }
  int first = pon;  // an added kong keeps the pon's place
  if (!added) {
    SortSlots(h.tiles, b);
    first = b;
  }
  for (int j = 0; j < 3; ++j) {
    h.tiles[first + j] = kind * 10 + j;
    h.flags[first + j] = added || result == 0 ? NAKI_OPEN_KAN : NAKI_CLOSED_KAN;
  }
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    if (h.tiles[i] == ZERO_MARK) h.tiles[i] = MJ_EMPTY_SLOT;
  }
  if (!added && fromDiscard) {
    int from = s.last_sute_pl;
    switch (MahjongPlayers()) {
      case 2: h.called[b + 1] = 1; break;
      case 3: h.called[from != 0 ? b : b + 2] = 1; break;
      case 4:
        if (from >= 0 && from <= 2) h.called[b + 2 - from] = 1;  // marks only inside the kong
        break;
    }
  }
  SortSlots(h.tiles, MeldAreaSize(h.flags));
  return result;
}

int MahjongDoPon(int32_t seat, int32_t tile) {
  const MahjongScriptState &s = MahjongState();
  SeatHand h;
  int kind = TileKind(tile);
  if (kind == 0 || !GetSeatHand(seat, &h)) return -1;
  int b = MeldAreaSize(h.flags);
  if (b > LAST_GROUP_SLOT) return -1;
  // Two of the kind besides the called tile, which takes slot 13.
  if (CountKindFrom(h.tiles, b, kind) - (TileKind(h.tiles[MJ_HAND_SLOTS - 1]) == kind) < 2) return -1;

  h.tiles[MJ_HAND_SLOTS - 1] = tile;
  for (int j = 0; j < 3; ++j) {
    h.flags[b + j] = NAKI_PON;
    PullKind(h.tiles, b + j, kind);
  }
  int from = s.last_sute_pl;
  switch (MahjongPlayers()) {
    case 2:
      h.called[b + 1] = 1;
      Swap(h.tiles, b + 1, b + 2);
      break;
    case 3:
      if (from == 0) {
        h.called[b + 2] = 1;
      } else {
        h.called[b] = 1;
        Swap(h.tiles, b, b + 2);
      }
      break;
    case 4:
      if (from >= 0 && from <= 2) {  // marks only inside the pon
        h.called[b + 2 - from] = 1;
        Swap(h.tiles, b + 2, b + 2 - from);
      }
      break;
  }
  SortSlots(h.tiles, b + 3);
  return 0;
}

int MahjongDoChi(int32_t seat, int32_t tile, int32_t startKind) {
  SeatHand h;
  int kind = TileKind(tile);
  if (kind == 0 || !GetSeatHand(seat, &h)) return -1;
  if (!IsSuitedKind(startKind) || KindRank(startKind) > 7 || kind < startKind || kind > startKind + 2) return -1;
  int b = MeldAreaSize(h.flags);
  if (b > LAST_GROUP_SLOT) return -1;
  for (int j = 0; j < 3; ++j) {
    int k = startKind + j;
    if (k != kind && CountKindFrom(h.tiles, b, k) - (TileKind(h.tiles[MJ_HAND_SLOTS - 1]) == k) < 1) return -1;
  }

  h.tiles[MJ_HAND_SLOTS - 1] = h.tiles[b];
  h.tiles[b] = tile;
  for (int j = 0; j < 3; ++j) {
    h.flags[b + j] = j + 1;
    PullKind(h.tiles, b + j, startKind + j);
    if (TileKind(h.tiles[b + j]) == kind) h.called[b + j] = 1;
  }
  SortSlots(h.tiles, b + 3);
  return 0;
}
