// The yakuman of a reading: the first-turn wins, then the limit hands in their order.
#include "mahjong/yaku_hand.h"

// Credits the limit hands, 100 or 200 han apiece, by testing the prepared hand's sets and tiles.
// The checks are independent and their han add up, so one hand can collect several. Any credit
// here leaves the yaku total nonzero, which is how the caller knows to skip the ordinary yaku.
void CheckHeavenEarth(YakuHand &h) {
  const HandEvalContext &c = *h.context;
  if (!c.firstTurn) return;
  if (c.isTsumo) {
    Credit(h, c.seatWind == 0 ? YAKU_TENHOU : YAKU_CHIIHOU, 100);
  } else if (c.seatWind != 0) {
    Credit(h, YAKU_RENHOU, 100);
  }
}

int CheckAllHonours(YakuHand &h) {
  if (!AllTiles(h, IsHonourKind)) return 0;
  Credit(h, YAKU_ALL_HONOURS, 100);
  return 1;
}

static int IsGreenKind(int kind) {
  return kind == 22 || kind == 23 || kind == 24 || kind == 26 || kind == 28 || kind == MJ_KIND_GREEN;
}
static int IsCharacterKind(int kind) { return kind >= 1 && kind <= 9; }

static void CheckFourConsecutiveTriplets(YakuHand &h) {
  const HandDecomposition &d = *h.reading;
  int m = MJ_KINDS;
  for (int s = 0; s < 4; ++s) {
    if (d.isSequence[s]) return;
    if (d.firstKind[s] < m) m = d.firstKind[s];
  }
  // With four triplets, the lowest kind m fixes the other three. Triplets of 23, 24, 25 and 26
  // give m = 23 and pass; the bound of 26 keeps m + 3 within the last suit, at 29 or below.
  if (m <= 26 && CountTriplets(h, m + 1, 1) && CountTriplets(h, m + 2, 1) && CountTriplets(h, m + 3, 1)) {
    Credit(h, YAKU_FOUR_CONSECUTIVE, 100);
  }
}

static void CheckNineGates(YakuHand &h) {
  if (h.open || !IsSuitedKind(h.kind[0])) return;
  int suit = KindSuit(h.kind[0]);
  int ranks[10] = {0};
  for (int k : h.kind) {
    if (!IsSuitedKind(k) || KindSuit(k) != suit) return;
    ++ranks[KindRank(k)];
  }
  // Three 1s, three 9s and one each of 2 to 8 make 13 tiles; the fourteenth may be any rank of the
  // suit.
  if (ranks[1] < 3 || ranks[9] < 3) return;
  for (int r = 2; r <= 8; ++r) {
    if (ranks[r] == 0) return;
  }
  Credit(h, YAKU_NINE_GATES, 100);
}

// All characters, and the ranks of the 14 tiles plus once more each kong's rank (its
// implied fourth tile) reach 100.
static void CheckMillionStones(YakuHand &h) {
  if (!AllTiles(h, IsCharacterKind)) return;
  int sum = 0;
  for (int k : h.kind) sum += KindRank(k);
  // Steps of three visit the first slot of each set, so a kong adds its rank just once. Without
  // kongs, 999 888 777 666 55 gives 27 + 24 + 21 + 18 + 10 = 100, which is just enough.
  for (int g = 0; g < MJ_HAND_SLOTS; g += 3) {
    int32_t f = h.context->flags[g];
    if (f == NAKI_CLOSED_KAN || f == NAKI_OPEN_KAN) sum += KindRank(h.kind[g]);
  }
  if (sum >= 100) Credit(h, YAKU_MILLION_STONES, 100);
}

void CheckLimitHands(YakuHand &h) {
  const HandDecomposition &d = *h.reading;
  CheckAllHonours(h);
  if (CountTriplets(h, MJ_KIND_WHITE, 1) && CountTriplets(h, MJ_KIND_GREEN, 1) && CountTriplets(h, MJ_KIND_RED, 1)) {
    Credit(h, YAKU_BIG_DRAGONS, 100);
  }
  if (CountConcealedTriplets(h) == 4) {
    if (d.pairKind == h.winKind) {
      Credit(h, YAKU_FOUR_CONCEALED_SINGLE, 200);
    } else {
      Credit(h, YAKU_FOUR_CONCEALED, 100);
    }
  }
  CheckFourConsecutiveTriplets(h);
  if (CountKongFlags(h) == 12) Credit(h, YAKU_FOUR_KONGS, 100);
  int winds = CountTileKinds(h, IsWindKind);
  // Kongs fill three slots like triplets, so four wind sets give 12, while three wind sets and a
  // wind pair give 3 * 3 + 2 = 11.
  if (winds == 12) {
    Credit(h, YAKU_BIG_WINDS, 200);
  } else if (winds >= 11) {
    Credit(h, YAKU_LITTLE_WINDS, 100);
  }
  if (AllTiles(h, IsTerminalKind)) Credit(h, YAKU_ALL_TERMINALS, 100);
  if (AllTiles(h, IsGreenKind)) Credit(h, YAKU_ALL_GREEN, 100);
  if (d.pairKind == 12 && CountSequences(h, 13, 0) == 2 && CountSequences(h, 16, 0) == 2) {
    Credit(h, YAKU_BIG_WHEELS, 100);
  }
  CheckNineGates(h);
  CheckMillionStones(h);
}
