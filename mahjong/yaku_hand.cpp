// Counting over the reading under test: sets by kind, tiles by a test, kong flags.
#include "mahjong/yaku_hand.h"

// Prepares one reading of a winning hand for the yaku checks and answers their counting questions.
// MakeYakuHand must run first; it keeps pointers, so the context, reading and tally have to
// outlive the hand. The helpers then count over the four sets or the fourteen tile slots, and
// Credit passes each result on to the tally.
void MakeYakuHand(YakuHand &h, const HandEvalContext &context, HandDecomposition &reading, YakuTally &tally) {
  h.context = &context;
  h.reading = &reading;
  h.tally = &tally;
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) h.kind[i] = TileKind(context.tiles[i]);
  h.winKind = h.kind[MJ_HAND_SLOTS - 1];
  h.open = 0;
  for (int s = 0; s < 4; ++s) h.open |= IsCalledSet(reading, s);
}

void Credit(YakuHand &h, int nameIndex, int32_t han) { AddYaku(*h.tally, YakuNameTable[nameIndex], han, 1); }

// The remainder lets both 0 and MARKER_RON_TRIPLET count as uncalled, so a triplet completed by
// ron leaves the hand closed even though IsConcealedTriplet rejects it.
int IsCalledSet(const HandDecomposition &d, int set) { return d.marker[set] % MARKER_RON_TRIPLET > 0; }

int CountSequences(const YakuHand &h, int firstKind, int includeCalled) {
  const HandDecomposition &d = *h.reading;
  int n = 0;
  for (int s = 0; s < 4; ++s) {
    if (d.isSequence[s] && d.firstKind[s] == firstKind && (includeCalled || !IsCalledSet(d, s))) ++n;
  }
  return n;
}

static int IsConcealedTriplet(const HandDecomposition &d, int s) {
  return !d.isSequence[s] && (d.marker[s] == 0 || d.marker[s] == MARKER_CLOSED_KAN);
}

int CountTriplets(const YakuHand &h, int kind, int includeCalled) {
  const HandDecomposition &d = *h.reading;
  int n = 0;
  for (int s = 0; s < 4; ++s) {
    if (d.isSequence[s] || d.firstKind[s] != kind) continue;
    if (includeCalled || IsConcealedTriplet(d, s)) ++n;
  }
  return n;
}

int CountConcealedTriplets(const YakuHand &h) {
  int n = 0;
  for (int s = 0; s < 4; ++s) n += IsConcealedTriplet(*h.reading, s);
  return n;
}

int CountTileKinds(const YakuHand &h, int (*test)(int kind)) {
  int n = 0;
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) n += test(h.kind[i]) ? 1 : 0;
  return n;
}

int AllTiles(const YakuHand &h, int (*test)(int kind)) { return CountTileKinds(h, test) == MJ_HAND_SLOTS; }

int CountKongFlags(const YakuHand &h) {
  int n = 0;
  for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
    int32_t f = h.context->flags[i];
    // Callers rely on three flagged slots per kong: a count of 9 means three kongs, 12 means four.
    if (f == NAKI_CLOSED_KAN || f == NAKI_OPEN_KAN) ++n;
  }
  return n;
}
