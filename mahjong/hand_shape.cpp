// The shape test of 14 tiles (thirteen orphans, seven pairs, sets and a pair) and the
// waits of 13, on the concealed counts of a hand.
#include <string.h>

#include "mahjong/hand_sets.h"

// Tallies concealed tiles per kind and tests the tallies for a winning shape. CheckAgariShape
// takes the 14 slots as they stand; FindWaits adds one kind at a time to the first 13 and runs the
// same ShapeOfCounts. Both work in g_count and g_pairs, so after FindWaits the getters may show a
// trial hand, not the real one.
static int32_t g_count[MJ_KINDS];
static int32_t g_pairs[MJ_PAIR_LIST];
static int32_t g_waits[MJ_WAIT_LIST] = {MJ_LIST_END};

static const int kOrphanKinds[13] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};

int32_t *ConcealedCounts() { return g_count; }
int32_t *PairCandidates() { return g_pairs; }
const int32_t *GetConcealedCounts() { return g_count; }
const int32_t *GetPairCandidates() { return g_pairs; }
const int32_t *GetWaitList() { return g_waits; }

int CountConcealed(const HandEvalContext &context, int slots, int32_t *counts) {
  memset(counts, 0, MJ_KINDS * sizeof counts[0]);
  int sound = 1;
  for (int i = 0; i < slots; ++i) {
    if (context.flags[i] != 0) continue;
    int32_t tile = context.tiles[i];
    // An empty slot (600) has to end the loop before its kind, 60, is used as an index; the
    // highest value let through, 399, gives 39, the last count.
    if (tile < 0 || tile >= 400) break;
    int kind = tile / 10;
    if (!IsTileKind(kind) || counts[kind] >= 4) sound = 0;
    ++counts[kind];
  }
  return sound;
}

int SplitIntoSets(int32_t *work, SetSplit *out) {
  out->count = 0;
  auto add = [out](int kind, int sequence) {
    if (out->count < 14) {
      out->firstKind[out->count] = kind;
      out->isSequence[out->count] = sequence;
    }
    ++out->count;
  };
  for (int k = 1; k <= 29; ++k) {
    int c = work[k];
    if (c == 0) continue;
    // Taking the triplet first cannot miss a split, since three equal sequences are also three
    // triplets. Counts 4, 1, 1 on kinds 2, 3, 4 give triplet 2, then sequence 2-3-4.
    if (c >= 3) {
      work[k] -= 3;
      add(k, 0);
    }
    // What is left (1 or 2 tiles) starts that many sequences; kinds 10, 20 and 30 hold
    // nothing, so a sequence running past rank 9 always fails here.
    while (work[k] > 0) {
      --work[k];
      if (--work[k + 1] < 0 || --work[k + 2] < 0) return 0;
      add(k, 1);
    }
  }
  for (int k = 31; k <= 37; ++k) {
    if (work[k] == 3) {
      work[k] = 0;
      add(k, 0);
    } else if (work[k] != 0) {
      return 0;
    }
  }
  return 1;
}

int IsThirteenOrphans(const int32_t *counts) {
  int held = 0, total = 0;
  for (int k : kOrphanKinds) {
    if (counts[k] > 0) ++held;
    total += counts[k];
  }
  return held == 13 && total == 14;
}

// Shape of the counts in g_count; fills the pair candidates.
static int ShapeOfCounts() {
  int n = 0;
  for (int k = 1; k < MJ_KINDS; ++k) {
    if (g_count[k] >= 2 && n < MJ_PAIR_LIST - 1) g_pairs[n++] = k;
  }
  g_pairs[n] = 0;

  if (IsThirteenOrphans(g_count)) return SHAPE_ORPHANS;
  // Four of a kind is one candidate, so seven candidates in 14 tiles are seven different pairs. A
  // hand that also splits into sets is reported as pairs.
  if (n == 7) return SHAPE_PAIRS;
  for (int i = 0; i < n; ++i) {
    int32_t work[MJ_KINDS];
    // SplitIntoSets uses up its table, even when it fails, so each candidate pair starts from a
    // copy.
    memcpy(work, g_count, sizeof work);
    work[g_pairs[i]] -= 2;
    SetSplit split;
    if (SplitIntoSets(work, &split)) return SHAPE_SETS;
  }
  return SHAPE_NONE;
}

int CheckAgariShape(HandEvalContext &context) {
  if (!CountConcealed(context, MJ_HAND_SLOTS, g_count)) {
    g_pairs[0] = 0;
    return SHAPE_NONE;
  }
  return ShapeOfCounts();
}

int FindWaits(HandEvalContext &context) {
  int n = 0;
  int32_t base[MJ_KINDS];
  if (CountConcealed(context, MJ_HAND_SLOTS - 1, base)) {
    for (int k = 1; k < MJ_KINDS && n < MJ_WAIT_LIST - 1; ++k) {
      if (!IsTileKind(k) || base[k] >= 4) continue;
      // Starting again from base drops the tile added for the previous kind.
      memcpy(g_count, base, sizeof g_count);
      ++g_count[k];
      if (ShapeOfCounts() != SHAPE_NONE) g_waits[n++] = k;
    }
  }
  g_waits[n] = MJ_LIST_END;
  context.waits = g_waits;
  return n;
}
