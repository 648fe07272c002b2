// The player's hand outside of calls: seat winds, the deal, the reach test and the
// kan test.
#include <string.h>

#include "mahjong/hand_eval.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"
#include "mahjong/player_ops.h"

static int32_t Mod(int64_t v, int n) { return int32_t(((v % n) + n) % n); }

int MahjongSetWinds() {
  MahjongScriptState &s = MahjongState();
  int64_t t = s.tatioya, m = s.ba_mawari;
  switch (MahjongPlayers()) {
    case 4:  // wind w goes to the seat (t + m + w) mod 4
      for (int seat = 0; seat < 3; ++seat) s.com_kaze[seat] = Mod(seat - t - m, 4);
      s.my_kaze = Mod(3 - t - m, 4);
      return 1;
    case 3: {  // the first dealer's seat 3 is the player, who sits at seat 2 here
      int64_t first = t == 3 ? 2 : t;
      for (int seat = 0; seat < 2; ++seat) s.com_kaze[seat] = Mod(seat - first - m, 3);
      s.my_kaze = Mod(2 - first - m, 3);
      return 1;
    }
    case 2: {  // four places: the computer at place 0, the player facing it at place 2
      int64_t shift = 2 * (t != 0 ? 1 : 0) + 2 * m;
      s.com_kaze[0] = Mod(0 - shift, 4);
      s.my_kaze = Mod(2 - shift, 4);
      return 1;
    }
    default:
      return 0;
  }
}

void MahjongDealPlayer() {
  MahjongScriptState &s = MahjongState();
  for (int i = 0; i < MJ_HAND_SLOTS - 1; ++i) s.my_pre_te[i] = MahjongDrawTile();
  s.my_pre_te[MJ_HAND_SLOTS - 1] = MJ_EMPTY_SLOT;
  SortConcealedPart(s.my_pre_te, s.my_naki_flag);
}

int MahjongCanReach() {
  MahjongScriptState &s = MahjongState();
  memset(s.reach_sel_stat, 0, sizeof s.reach_sel_stat);
  if (s.my_is_reach != 0) return 0;
  int32_t saved[MJ_HAND_SLOTS];
  memcpy(saved, s.my_pre_te, sizeof saved);
  int marked = 0, open = 0;
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    if (s.my_naki_flag[i] > 0) open = 1;
    if (s.my_naki_flag[i] != 0) continue;
    // The hand without slot i: the slots after it move down one place.
    for (int j = i; j < MJ_HAND_SLOTS - 1; ++j) s.my_pre_te[j] = saved[j + 1];
    if (MahjongSeatWaits(MJ_PLAYER_SEAT) > 0) {
      s.reach_sel_stat[i] = 1;
      marked = 1;
    }
    memcpy(s.my_pre_te, saved, sizeof saved);
  }
  return marked && !open;
}

// Slots 0 to slots - 1 holding the kind with a naki flag of 0 or 4.
static int CountKind(const MahjongScriptState &s, int kind, int slots) {
  int n = 0;
  for (int i = 0; i < slots; ++i) {
    int32_t f = s.my_naki_flag[i];
    n += (f == 0 || f == NAKI_PON) && TileKind(s.my_pre_te[i]) == kind;
  }
  return n;
}

static void CopyWaits(int32_t *to) {
  const int32_t *w = GetWaitList();
  int i = 0;
  do {
    to[i] = w[i];
  } while (w[i++] != MJ_LIST_END && i < MJ_WAIT_LIST);
}

// In reach a kong may not change the waits: the three tiles of the drawn kind are
// set aside as a closed kong and the waits compared.
static int KongKeepsWaits(MahjongScriptState &s, int kind) {
  int32_t savedTiles[MJ_HAND_SLOTS], savedFlags[MJ_HAND_SLOTS];
  memcpy(savedTiles, s.my_pre_te, sizeof savedTiles);
  memcpy(savedFlags, s.my_naki_flag, sizeof savedFlags);
  int32_t before[MJ_WAIT_LIST], after[MJ_WAIT_LIST];
  MahjongSeatWaits(MJ_PLAYER_SEAT);
  CopyWaits(before);

  int b = MeldAreaSize(savedFlags);
  int at = b, moved = 0;
  for (int i = b; i < MJ_HAND_SLOTS - 1 && moved < 3; ++i) {
    if (savedFlags[i] == 0 && TileKind(savedTiles[i]) == kind) {
      s.my_pre_te[at] = savedTiles[i];
      s.my_naki_flag[at++] = NAKI_CLOSED_KAN;
      ++moved;
    }
  }
  int same = 0;
  if (moved == 3) {
    int taken = 0;
    for (int i = b; i < MJ_HAND_SLOTS - 1; ++i) {
      if (taken < 3 && savedFlags[i] == 0 && TileKind(savedTiles[i]) == kind) {
        ++taken;
        continue;
      }
      s.my_pre_te[at] = savedTiles[i];
      s.my_naki_flag[at++] = savedFlags[i];
    }
    MahjongSeatWaits(MJ_PLAYER_SEAT);
    CopyWaits(after);
    same = 1;
    for (int i = 0; same && i < MJ_WAIT_LIST; ++i) {
      if (before[i] != after[i]) same = 0;
      if (before[i] == MJ_LIST_END) break;
    }
  }
  memcpy(s.my_pre_te, savedTiles, sizeof savedTiles);
  memcpy(s.my_naki_flag, savedFlags, sizeof savedFlags);
  return same;
}

int MahjongCanKan(int32_t any) {
  MahjongScriptState &s = MahjongState();
  if (s.is_haitei != 0 || s.kan_kazu == -1) return 0;
  int d = TileKind(s.my_pre_te[MJ_HAND_SLOTS - 1]);
  if (s.my_is_reach != 0) {
    if (d == 0 || CountKind(s, d, MJ_HAND_SLOTS - 1) < 3) return 0;
    return KongKeepsWaits(s, d);
  }
  if (any == 0) return d != 0 && CountKind(s, d, MJ_HAND_SLOTS - 1) >= 3;
  for (int k = 1; k < MJ_KINDS; ++k) {
    if (IsTileKind(k) && CountKind(s, k, MJ_HAND_SLOTS) >= 4) return 1;
  }
  return 0;
}
