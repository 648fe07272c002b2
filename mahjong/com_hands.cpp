// A computer turns tenpai or wins: the target's concealed tiles are taken from the
// wall and become its real hand. For tenpai one slot is left out: a fixed one for two
// characters, else the better of two random trials by waits and furiten.
#include <string.h>

#include "core/util/random.h"
#include "mahjong/com_players.h"
#include "mahjong/hand_eval.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"

enum { CHAR_LEAVES_LAST = 6, CHAR_LEAVES_CONCEALED = 62 };

static void TakeConcealedTargets(const ComSeat &c) {
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    if (c.flags[i] == 0) c.end2[i] = MahjongTakeTileKind(c.end[i]);
  }
}

// One trial of the slot to leave out, scored by the waits it leaves, less 10 for
// furiten and for each wait on the kind of the tile in question.
static int TrySlot(const ComSeat &c, int32_t tile, int *slot) {
  int m = MeldAreaSize(c.flags);
  if (m > MJ_HAND_SLOTS - 1) m = MJ_HAND_SLOTS - 1;
  int x = m + RandMod(MJ_HAND_SLOTS - m);
  ComShowHand(c.seat);
  c.tiles[x] = MJ_EMPTY_SLOT;
  SortConcealedPart(c.tiles, c.flags);
  int waits = MahjongSeatWaits(c.seat);
  int kind = TileKind(tile);
  int u = 0;
  for (const int32_t *w = GetWaitList(); *w != MJ_LIST_END; ++w) u += *w == kind && kind != 0;
  u += MahjongIsFuriten(c.seat);
  *slot = x;
  return waits - 10 * u;
}

int ComSetTenpai(int32_t seat, int32_t tile) {
  if (!ComTargetAvailable(seat)) return 0;
  ComSeat c = GetComSeat(seat);
  TakeConcealedTargets(c);
  int32_t code = MahjongState().com_lvl[seat];
  int x = MJ_HAND_SLOTS - 1;
  if (code == CHAR_LEAVES_CONCEALED) {
    for (int i = 0; i < MJ_HAND_SLOTS - 1; ++i) {
      if (c.endnaki[i] == 0) {
        x = i;
        break;
      }
    }
  } else if (code != CHAR_LEAVES_LAST) {
    int first = TrySlot(c, tile, &x);
    int y;
    int second = TrySlot(c, tile, &y);
    if (second > first) x = y;
    MahjongReturnTile(c.end2[x]);
  }
  c.end2[x] = c.end2[MJ_HAND_SLOTS - 1];
  c.end2[MJ_HAND_SLOTS - 1] = MJ_EMPTY_SLOT;
  memcpy(c.tiles, c.end2, MJ_HAND_SLOTS * sizeof c.tiles[0]);
  return 1;
}

int ComSetAgari(int32_t seat) {
  if (!ComTargetAvailable(seat)) return 0;
  ComSeat c = GetComSeat(seat);
  TakeConcealedTargets(c);
  memcpy(c.tiles, c.end2, MJ_HAND_SLOTS * sizeof c.tiles[0]);
  return 1;
}
