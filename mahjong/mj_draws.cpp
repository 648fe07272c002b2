// The player's draw: luck and bad luck pick the best or the worst of five candidates
// by their usefulness to the player's hand.
#include <stdint.h>
#include <string.h>

#include "core/util/random.h"
#include "mahjong/hand_eval.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"
#include "mahjong/mj_wall_play.h"

// Picks the player's next tile. MahjongPlayerDraw counts the hand into g_count, rolls for luck and
// then for bad luck, and on a hit draws candidates, scores them with TileUsefulness and returns
// all but one to the wall. TileUsefulness reads g_count, so MahjongCountPlayerTiles must run first
// whenever the hand has changed.
enum { CANDIDATES = 5, LUCK_RANGE = 460, WIN_SCORE = 1000 };

static int32_t g_count[MJ_KINDS];

static const int kOrphanKinds[13] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};

void MahjongCountPlayerTiles() {
  memset(g_count, 0, sizeof g_count);
  for (int32_t tile : MahjongState().my_pre_te) {
    // Empty slots fall outside the range and are skipped, not taken as the end. Called tiles count
    // too, as no flag is read.
    if (tile >= 1 && tile <= 379) ++g_count[tile / 10];
  }
}

static int HeldAtLeastOnce(const int *kinds, int n) {
  int held = 0;
  for (int i = 0; i < n; ++i) held += g_count[kinds[i]] > 0;
  return held;
}

int TileUsefulness(int32_t tile) {
  // The tile is tried in the last slot, which is left empty afterwards whatever it held before.
  int32_t *slot13 = &MahjongState().my_pre_te[MJ_HAND_SLOTS - 1];
  *slot13 = tile;
  int ron = MahjongEvaluateSeat(MJ_PLAYER_SEAT);
  *slot13 = MJ_EMPTY_SLOT;
  // Every win scores above 1000, far beyond what the sums below can reach.
  if (ron > 0) return WIN_SCORE + ron;

  int k = TileKind(tile);
  if (k == 0) return 0;
  const int32_t *c = g_count;
  if (IsHonourKind(k)) return 5 * c[k] + HeldAtLeastOnce(kOrphanKinds, 13);
  int r = KindRank(k);
  int score = 2 * c[k];
  if (r > 1) score += 2 * c[k - 1];
  if (r != 9) score += 2 * c[k + 1];
  if (r > 2) score += 2 * c[k - 2];
  if (r < 8) score += 2 * c[k + 2];
  if (r > 3) score += c[k - 3];
  if (r < 7) score += c[k + 3];
  // Filling a gap earns extra: kind 15 with one 14 and one 16 held scores 2 + 2 + 5 = 9, plus the
  // odd ranks held.
  if (c[k] == 0 && c[k - 1] != 0 && c[k + 1] != 0) score += 5;
  int base = KindSuit(k) * 10;
  const int odd[5] = {base + 1, base + 3, base + 5, base + 7, base + 9};
  return score + HeldAtLeastOnce(odd, 5);
}

// Draws up to five candidates (fewer when the wall runs dry) and scores them.
static int DrawCandidates(int32_t *tiles, int *scores) {
  int n = 0;
  while (n < CANDIDATES) {
    int32_t t = MahjongDrawTile();
    if (t == MJ_LIST_END) break;
    tiles[n++] = t;
  }
  for (int i = 0; i < n; ++i) scores[i] = TileUsefulness(tiles[i]);
  return n;
}

// Keeps candidate keep and returns the others to the wall in candidate order.
static int32_t KeepOne(const int32_t *tiles, int n, int keep) {
  for (int i = 0; i < n; ++i) {
    if (i != keep) MahjongReturnTile(tiles[i]);
  }
  return n > 0 ? tiles[keep] : MJ_LIST_END;
}

// Luck 50 succeeds in 200 of 460 rolls, 115 or more always, 0 or less never. The 64-bit product
// cannot overflow.
static int Lucky(int32_t luck) { return RandMod(LUCK_RANGE) < int64_t(luck) * 4; }

int32_t MahjongPlayerDraw() {
  const MahjongScriptState &s = MahjongState();
  MahjongCountPlayerTiles();
  int32_t tiles[CANDIDATES];
  int scores[CANDIDATES];
  if (Lucky(s.my_luck)) {
    int n = DrawCandidates(tiles, scores);
    int best = 0;
    for (int i = 1; i < n; ++i) {
      if (scores[i] > scores[best]) best = i;
    }
    return KeepOne(tiles, n, best);
  }
  if (Lucky(s.my_unluck)) {
    int n = DrawCandidates(tiles, scores);
    int worst = -1;
    for (int i = 0; i < n; ++i) {
      // Winning tiles are passed over; if all candidates win, worst stays -1 and the first is
      // kept.
      if (scores[i] < WIN_SCORE - 1 && (worst < 0 || scores[i] < scores[worst])) worst = i;
    }
    return KeepOne(tiles, n, worst < 0 ? 0 : worst);
  }
  return MahjongDrawTile();
}
