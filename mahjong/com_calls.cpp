// A computer's calls: it takes a discard only for a meld planned in its target, and
// only when the wall still holds the other tiles of that meld for it. A made call also
// moves the planned group to the front of the target, so target and hand stay aligned.
#include "core/util/random.h"
#include "mahjong/com_players.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"

enum { LAST_GROUP_SLOT = 11, FOURTH_MELD_AT = 9, PROGRESS_AFTER_FOURTH = 15 };

// The called-from mark in a pon, as an offset into its three slots, by players, caller
// and discarding seat (3 the player); -1 where no call can come from.
static const int8_t kPonMark[3][3][4] = {
    {{1, 1, 1, 1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
    {{-1, 2, -1, 0}, {0, -1, -1, 2}, {-1, -1, -1, -1}},
    {{-1, 2, 1, 0}, {0, -1, 2, 1}, {1, 0, -1, 2}},
};

static int PonMarkOffset(int32_t seat, int32_t from) {
  int n = MahjongPlayers();
  if (n == 0 || seat < 0 || seat > 2 || from < 0 || from > 3) return -1;
  return kPonMark[n - 2][seat][from];
}

static int IsTenpai(int32_t seat) { return MahjongState().com_is_tenpai[seat] != 0; }

void ComMoveTargetSet(int32_t seat, int to, int from) {
  if (from == to || to < 0 || from < to || from > LAST_GROUP_SLOT) return;
  ComSeat c = GetComSeat(seat);
  int32_t kinds[3], plans[3];
  for (int j = 0; j < 3; ++j) {
    kinds[j] = c.end[from + j];
    plans[j] = c.endnaki[from + j];
  }
  for (int i = from - 1; i >= to; --i) {
    c.end[i + 3] = c.end[i];
    c.endnaki[i + 3] = c.endnaki[i];
  }
  for (int j = 0; j < 3; ++j) {
    c.end[to + j] = kinds[j];
    c.endnaki[to + j] = plans[j];
  }
}

// The meld area where a new call goes, counting the fourth call's progress jump.
static int StartMeld(int32_t seat) {
  int b = MeldAreaSize(GetComSeat(seat).flags);
  if (b == FOURTH_MELD_AT) MahjongState().com_te_susunda[seat] = PROGRESS_AFTER_FOURTH;
  return b;
}

// One in two: the hand-progress counter moves on while the computer considers a call.
static void MaybeProgress(int32_t seat) {
  if (RandMod(2) == 0) ++MahjongState().com_te_susunda[seat];
}

// The first planned pon slot of the kind that is not called yet and whose group fits.
static int FindPlannedPon(const ComSeat &c, int kind, int b) {
  for (int i = b; i <= LAST_GROUP_SLOT; ++i) {
    if (c.flags[i] == 0 && c.endnaki[i] == NAKI_PON && c.end[i] == kind) return i;
  }
  return -1;
}

static int MayCall(const ComSeat &c, int kind) {
  const MahjongScriptState &s = MahjongState();
  if (IsTenpai(c.seat) || DiscardsHoldKind(c.sute, kind)) return 0;
  return s.last_sute_pl != c.seat;  // never its own discard
}

static int Willing(const ComSeat &c) {
  return MahjongState().com_do_naki[c.seat] != 0 && c.flags[LAST_GROUP_SLOT] == 0;
}

int ComTryPon(int32_t seat) {
  ComSeat c = GetComSeat(seat);
  int kind = TileKind(MahjongState().last_sute);
  if (kind == 0 || !MayCall(c, kind)) return 0;
  if (FindPlannedPon(c, kind, MeldAreaSize(c.flags)) < 0) return 0;
  if (!Willing(c)) return 0;
  MaybeProgress(seat);
  if (ComAvailableKind(seat, kind) < 2) return 0;
  ComDoPon(seat);
  return 1;
}

void ComDoPon(int32_t seat) {
  ComSeat c = GetComSeat(seat);
  const MahjongScriptState &s = MahjongState();
  int32_t last = s.last_sute;
  int kind = TileKind(last);
  int b = StartMeld(seat);
  if (b > LAST_GROUP_SLOT) return;
  for (int j = 0; j < 3; ++j) c.flags[b + j] = NAKI_PON;
  c.tiles[b] = last;
  c.tiles[b + 1] = ComTakeTile(seat, kind);
  c.tiles[b + 2] = ComTakeTile(seat, kind);
  for (int i = b; i <= LAST_GROUP_SLOT; ++i) {
    if (c.end[i] == kind && c.endnaki[i] == NAKI_PON) {
      ComMoveTargetSet(seat, b, i);
      break;
    }
  }
  for (int i = 0; i <= b + 2; ++i) {
    c.end2[i] = c.tiles[i];
    c.endnaki2[i] = c.flags[i];
  }
  int offset = PonMarkOffset(seat, s.last_sute_pl);
  if (offset >= 0) c.called[b + offset] = 1;
}

// The two other kinds a planned chi needs, by the discard's place in the run.
static void ChiPartners(int kind, int place, int *a, int *b) {
  *a = place == 1 ? kind + 1 : place == 2 ? kind - 1 : kind - 2;
  *b = place == 1 ? kind + 2 : place == 2 ? kind + 1 : kind - 1;
}

int ComTryChi(int32_t seat) {
  ComSeat c = GetComSeat(seat);
  int32_t doNaki = MahjongState().com_do_naki[seat];
  int kind = TileKind(MahjongState().last_sute);
  if (kind == 0 || !MayCall(c, kind)) return 0;
  int slot = -1;
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    int plan = c.endnaki[i];
    if (c.flags[i] != 0 || plan < 1 || plan > 3 || c.end[i] != kind) continue;
    if (slot < 0 || (plan == 2 && c.endnaki[slot] != 2)) slot = i;
    if (plan == 2) break;
  }
  if (slot < 0) return 0;
  // The planned run must start inside the concealed part and fit in the hand.
  int from = slot - c.endnaki[slot] + 1;
  if (from < MeldAreaSize(c.flags) || from > LAST_GROUP_SLOT) return 0;
  if (!Willing(c)) return 0;
  MaybeProgress(seat);
  int a, b;
  ChiPartners(kind, c.endnaki[slot], &a, &b);
  if (ComAvailableKind(seat, a) < 1 || ComAvailableKind(seat, b) < 1) return 0;
  int accepted = doNaki == 2 ? RandNext() % 2 == 0 : RandMod(4) == 0;
  if (!accepted) return 0;
  ComDoChi(seat, slot);
  return 1;
}

void ComDoChi(int32_t seat, int slot) {
  ComSeat c = GetComSeat(seat);
  int32_t last = MahjongState().last_sute;
  int kind = TileKind(last);
  int b = StartMeld(seat);
  if (b > LAST_GROUP_SLOT || slot < 0 || slot >= MJ_HAND_SLOTS) return;
  ComMoveTargetSet(seat, b, slot - c.endnaki[slot] + 1);
  for (int j = 0; j < 3; ++j) {
    int i = b + j;
    c.flags[i] = c.endnaki2[i] = j + 1;
    if (c.end[i] == kind) {
      c.tiles[i] = c.end2[i] = last;
      c.called[i] = 1;
    } else {
      c.tiles[i] = c.end2[i] = ComTakeTile(seat, c.end[i]);
    }
  }
}
