// Internal to the yaku rules: the reading under test with the kinds of its 14 tiles,
// and the counting helpers every check shares.
#pragma once
#include <stdint.h>

#include "mahjong/yaku.h"

struct YakuHand {
  const HandEvalContext *context;
  HandDecomposition *reading;
  YakuTally *tally;
  int32_t kind[MJ_HAND_SLOTS];  // kind of each slot, 0 when it holds no real tile
  int32_t winKind;              // kind of the winning tile in slot 13
  int open;                     // some set of the reading is called
};

void MakeYakuHand(YakuHand &h, const HandEvalContext &context, HandDecomposition &reading, YakuTally &tally);
void Credit(YakuHand &h, int nameIndex, int32_t han);

int IsCalledSet(const HandDecomposition &d, int set);
// Sequences starting at that kind, or triplets (kongs included) of that kind; without
// includeCalled only the uncalled sequences and the concealed triplets count.
int CountSequences(const YakuHand &h, int firstKind, int includeCalled);
int CountTriplets(const YakuHand &h, int kind, int includeCalled);
int CountConcealedTriplets(const YakuHand &h);  // triplets and kongs neither called nor won by ron
int CountTileKinds(const YakuHand &h, int (*test)(int kind));  // tiles passing the test
int AllTiles(const YakuHand &h, int (*test)(int kind));
int CountKongFlags(const YakuHand &h);  // naki flags of -1 or 5

// The first-turn yakuman; all honours (1 when credited); the other limit hands of a
// four-sets reading in their order.
void CheckHeavenEarth(YakuHand &h);
int CheckAllHonours(YakuHand &h);
void CheckLimitHands(YakuHand &h);

inline int IsOrphanKind(int kind) { return IsTerminalKind(kind) || IsHonourKind(kind); }
