// Internal to the evaluation: the concealed-count scratch table and the walk that
// splits concealed counts into sets, shared by the shape test and the decompositions.
#pragma once
#include <stdint.h>

#include "mahjong/hand_eval.h"

struct SetSplit {
  int32_t count;          // sets found
  int32_t firstKind[14];  // room for every set a 14-tile hand can hold
  int32_t isSequence[14];
};

// Counts the concealed tiles (naki flag 0) of slots 0 to slots-1 into counts[40],
// stopping at the first such slot that is empty or negative. Returns 0 when a counted
// tile is no real tile or a kind is held more than four times.
int CountConcealed(const HandEvalContext &context, int slots, int32_t *counts);

// Takes every tile of work[] into sets: the suited kinds upwards (one tile starts a
// sequence, two start two, three are a triplet, four a triplet and a sequence), then
// the honours, which must hold 0 or 3. Returns 1 when nothing is left over.
int SplitIntoSets(int32_t *work, SetSplit *out);

// 1 when the 13 terminal and honour kinds are all held and hold 14 tiles together.
int IsThirteenOrphans(const int32_t *counts);

// The scratch tables of the process.
int32_t *ConcealedCounts();  // 40 entries
int32_t *PairCandidates();   // MJ_PAIR_LIST entries, 0-ended
HandDecomposition *HandDecompositionList();  // MJ_MAX_DECOMPOSITIONS + 1 records
