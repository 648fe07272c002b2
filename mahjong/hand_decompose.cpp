// The readings of a winning hand (called melds, then the concealed sets for each pair
// candidate; thirteen orphans; seven pairs) and the fu of each reading.
#include <string.h>

#include "mahjong/hand_sets.h"

static HandDecomposition g_decomps[MJ_MAX_DECOMPOSITIONS + 1] = {{DECOMP_END}};

const HandDecomposition *GetHandDecompositions() { return g_decomps; }
HandDecomposition *HandDecompositionList() { return g_decomps; }

static void AddSet(HandDecomposition &d, int &sets, int kind, int sequence, int marker, int fu) {
  d.firstKind[sets] = kind;
  d.isSequence[sets] = sequence;
  d.marker[sets] = marker;
  d.setFu[sets] = fu;
  ++sets;
}

// The called melds and closed kongs of the meld area, by the flag of each slot group's
// first slot. Returns the number of sets, or -1 when a meld holds no real tile or there
// are more than four.
static int ReadMelds(const HandEvalContext &c, HandDecomposition &d) {
  int sets = 0, meld = 0;
  for (int g = 0; g < MJ_HAND_SLOTS; g += 3) {
    int32_t flag = c.flags[g];
    if (flag != NAKI_CHI_LOW && flag != NAKI_PON && flag != NAKI_OPEN_KAN && flag != NAKI_CLOSED_KAN) continue;
    int kind = TileKind(c.tiles[g]);
    if (kind == 0 || sets == 4) return -1;
    ++meld;
    if (flag == NAKI_CHI_LOW) {
      if (!IsSuitedKind(kind) || KindRank(kind) > 7) return -1;
      AddSet(d, sets, kind, 1, meld, 0);
    } else if (flag == NAKI_PON) {
      AddSet(d, sets, kind, 0, meld, KindFu(kind));
    } else if (flag == NAKI_OPEN_KAN) {
      AddSet(d, sets, kind, 0, meld, KindFu(kind) * 4);
    } else {
      AddSet(d, sets, kind, 0, MARKER_CLOSED_KAN, KindFu(kind) * 8);
    }
  }
  return sets;
}

int DecomposeHand(HandEvalContext &context) {
  int32_t *count = ConcealedCounts();
  const int32_t *pairs = PairCandidates();
  int kept = 0;
  for (int i = 0; pairs[i] != 0 && kept < MJ_MAX_DECOMPOSITIONS; ++i) {
    HandDecomposition d;
    memset(&d, 0, sizeof d);
    d.type = DECOMP_SETS;
    d.pairKind = pairs[i];
    int sets = ReadMelds(context, d);
    if (sets < 0) break;  // the melds are the same for every pair candidate
    int32_t work[MJ_KINDS];
    memcpy(work, count, sizeof work);
    work[pairs[i]] -= 2;
    SetSplit split;
    if (!SplitIntoSets(work, &split) || sets + split.count != 4) continue;
    for (int s = 0; s < split.count; ++s) {
      int kind = split.firstKind[s];
      AddSet(d, sets, kind, split.isSequence[s], 0, split.isSequence[s] ? 0 : KindFu(kind) * 2);
    }
    g_decomps[kept++] = d;
  }
  // Thirteen orphans and seven pairs come after the set readings.
  HandDecomposition extra;
  memset(&extra, 0, sizeof extra);
  if (kept == 0 && IsThirteenOrphans(count)) {
    extra.type = DECOMP_ORPHANS;
    g_decomps[kept++] = extra;
  }
  int pairCount = 0;
  while (pairCount < MJ_PAIR_LIST - 1 && pairs[pairCount] != 0) ++pairCount;
  if (kept < MJ_MAX_DECOMPOSITIONS && pairCount == 7) {
    extra.type = DECOMP_PAIRS;
    g_decomps[kept++] = extra;
  }
  memset(&g_decomps[kept], 0, sizeof g_decomps[kept]);
  g_decomps[kept].type = DECOMP_END;
  return kept;
}

static int HasCalledSet(const HandDecomposition &d) {
  for (int s = 0; s < 4; ++s) {
    if (d.marker[s] % MARKER_RON_TRIPLET > 0) return 1;
  }
  return 0;
}

// Wait fu (at most 2) for winning tile kind w; every set of the reading takes part.
static int WaitFu(const HandDecomposition &d, int w) {
  int edge = 0, closed = 0, triplet = 0;
  for (int s = 0; s < 4; ++s) {
    int first = d.firstKind[s];
    if (d.isSequence[s]) {
      if ((KindRank(w) == 3 && first == w - 2) || (KindRank(w) == 7 && first == w)) edge = 1;
      if (first == w - 1) closed = 1;
    } else if (first == w) {
      triplet = 1;
    }
  }
  if (!IsSuitedKind(w)) edge = closed = 0;
  return (edge || closed || w == d.pairKind || triplet) ? 2 : 0;
}

static void FuOfReading(const HandEvalContext &c, HandDecomposition &d) {
  if (d.type == DECOMP_PAIRS) {
    d.fuTotal = 25;
    return;
  }
  if (d.type == DECOMP_ORPHANS) {
    d.fuTotal = 30;
    return;
  }
  int fu = 20;
  if (c.isTsumo) {
    fu += 2;
  } else if (!HasCalledSet(d)) {
    fu = 30;
  }
  int seatKind = WindKind(c.seatWind), roundKind = WindKind(c.roundWind);
  if (d.pairKind == seatKind) d.pairFu += 2;
  if (d.pairKind == roundKind && c.roundWind != c.seatWind) d.pairFu += 2;
  if (IsDragonKind(d.pairKind)) d.pairFu += 2;
  fu += d.pairFu;

  int w = TileKind(c.tiles[MJ_HAND_SLOTS - 1]);
  fu += WaitFu(d, w);

  if (!c.isTsumo && w != d.pairKind) {
    int inSequence = 0;
    for (int s = 0; s < 4; ++s) {
      if (d.isSequence[s] && d.firstKind[s] <= w && w <= d.firstKind[s] + 2) inSequence = 1;
    }
    // The triplet the ron tile completed counts as open.
    for (int s = 0; s < 4 && !inSequence; ++s) {
      if (!d.isSequence[s] && d.firstKind[s] == w && d.marker[s] == 0) {
        d.marker[s] = MARKER_RON_TRIPLET;
        d.setFu[s] /= 2;
      }
    }
  }
  for (int s = 0; s < 4; ++s) fu += d.setFu[s];
  d.fuTotal = fu;
}

int ComputeFu(HandEvalContext &context) {
  int n = DecomposeHand(context);
  for (int i = 0; i < n; ++i) FuOfReading(context, g_decomps[i]);
  return n;
}
