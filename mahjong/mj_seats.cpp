// Seat access and the per-seat tests on the mirror.
#include "mahjong/mj_seats.h"

#include "mahjong/hand_eval.h"
#include "mahjong/mj_state.h"

// Gives the other modules a seat's hand as pointers into the mirror, so writing through a SeatHand
// changes the mirror directly. The wait and furiten tests build on each other: MahjongPrepareSeat
// readies the evaluation context, FindWaits fills the shared wait list, and the furiten test
// compares that list with the discards.
int MahjongPlayers() {
  int32_t n = MahjongState().dor_mode;
  return n >= 2 && n <= 4 ? n : 0;
}

int IsPresentSeat(int32_t seat) {
  if (seat == MJ_PLAYER_SEAT) return 1;
  // Without a valid player count the limit is -2, so no computer seat passes.
  return seat >= 0 && seat <= MahjongPlayers() - 2;
}

int GetSeatHand(int32_t seat, SeatHand *out) {
  MahjongScriptState &s = MahjongState();
  if (seat == MJ_PLAYER_SEAT) {
    *out = {s.my_pre_te, s.my_naki_flag, s.my_naki_flag2, s.my_sute};
    return 1;
  }
  if (seat < 0 || seat >= MJ_COMPUTERS) return 0;
  int row = seat * MJ_HAND_SLOTS;
  *out = {s.com_pre_te + row, s.com_naki_flag + row, s.com_naki_flag2 + row, s.com_sute + seat * MJ_DISCARD_SLOTS};
  return 1;
}

int MeldAreaSize(const int32_t *flags) {
  int b = 0;
  while (b < MJ_HAND_SLOTS && flags[b] != 0) ++b;
  return b;
}

void SortSlots(int32_t *tiles, int from) {
  for (int i = from + 1; i < MJ_HAND_SLOTS; ++i) {
    int32_t t = tiles[i];
    int j = i;
    for (; j > from && tiles[j - 1] > t; --j) tiles[j] = tiles[j - 1];
    tiles[j] = t;
  }
}

void SortConcealedPart(int32_t *tiles, const int32_t *flags) {
  int b = 0;
  while (b < MJ_HAND_SLOTS && flags[b] != 0) b += 3;
  // With all five groups flagged b reaches 15, and SortSlots then does nothing.
  SortSlots(tiles, b);
}

int MahjongSeatWaits(int32_t seat) {
  if (!MahjongPrepareSeat(seat)) return 0;
  return FindWaits(GetHandEvalContext());
}

int DiscardCount(const int32_t *sute) {
  int n = 0;
  while (n < MJ_DISCARD_SLOTS && sute[n] != MJ_LIST_END) ++n;
  return n;
}

int DiscardsHoldKind(const int32_t *sute, int kind) {
  int n = DiscardCount(sute);
  for (int i = 0; i < n; ++i) {
    if (TileKind(sute[i]) == kind && kind != 0) return 1;
  }
  return 0;
}

int MahjongIsFuriten(int32_t seat) {
  SeatHand h;
  // MahjongSeatWaits must run before the loop, since it refills the list GetWaitList returns.
  if (!GetSeatHand(seat, &h) || MahjongSeatWaits(seat) == 0) return 0;
  for (const int32_t *w = GetWaitList(); *w != MJ_LIST_END; ++w) {
    if (DiscardsHoldKind(h.sute, *w)) return 1;
  }
  return 0;
}
