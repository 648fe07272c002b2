// Dora indicators. Some computer characters are favoured: the indicator is the best of
// several draws for their target hand (the kind after the indicator is the dora), or
// for one character the worst. The candidates not kept go back to the wall.
#include "core/util/random.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"
#include "mahjong/mj_wall_play.h"

namespace {
struct Favour {
  int32_t code;    // character code (@com_lvl#)
  int extra;       // candidates after the first
  int stopsScan;   // a match ends the scan over the seats
  int fewest;      // keep the candidate with the fewest target matches
};
const Favour kFavours[] = {
    {24, 6, 0, 0}, {41, 4, 0, 0}, {33, 9, 0, 0}, {73, 4, 1, 0}, {65, 9, 1, 0},
    {90, 9, 1, 0}, {96, 10, 1, 0}, {82, 4, 1, 1},
};
}  // namespace

// Target kinds of the seat equal to the dora the indicator would point at.
static int TargetMatches(int seat, int32_t indicator) {
  int dora = TileKind(indicator) + 1;
  const int32_t *end = MahjongState().com_end + seat * MJ_HAND_SLOTS;
  int n = 0;
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) n += end[i] == dora;
  return n;
}

int32_t ChooseDoraIndicator() {
  const MahjongScriptState &s = MahjongState();
  int players = MahjongPlayers();
  int order[3] = {0, 1, 2};
  if (players == 4) {
    int start = RandMod(3);
    for (int i = 0; i < 3; ++i) order[i] = (start + i) % 3;
  }
  int seat = -1;
  const Favour *favour = nullptr;
  for (int i = 0; i < players - 1; ++i) {
    const Favour *f = nullptr;
    for (const Favour &row : kFavours) {
      if (row.code == s.com_lvl[order[i]]) f = &row;
    }
    if (!f) continue;
    seat = order[i];
    favour = f;
    if (f->stopsScan) break;
  }

  int32_t kept = MahjongDrawTile();
  if (!favour || kept == MJ_LIST_END) return kept;
  int keptValue = TargetMatches(seat, kept);
  for (int i = 0; i < favour->extra; ++i) {
    int32_t next = MahjongDrawTile();
    if (next == MJ_LIST_END) break;
    int value = TargetMatches(seat, next);
    if (favour->fewest ? value < keptValue : value > keptValue) {
      MahjongReturnTile(kept);
      kept = next;
      keptValue = value;
    } else {
      MahjongReturnTile(next);
    }
  }
  return kept;
}

void MahjongAddDora() {
  MahjongScriptState &s = MahjongState();
  int k = 0;
  while (k < MJ_DORA_SLOTS && s.dora[k] != MJ_LIST_END) ++k;
  if (k >= 6) return;
  s.dora[k] = ChooseDoraIndicator();
  s.dora_ura[k] = ChooseDoraIndicator();
}
