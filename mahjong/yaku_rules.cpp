// The ordinary yaku and the dora of a reading, and the order in which each kind of
// reading (four sets, seven pairs, thirteen orphans) is credited.
#include <string.h>

#include "mahjong/mj_state.h"
#include "mahjong/yaku_hand.h"

// Turns a reading into credited yaku. RunYakuRules prepares the hand and picks a sequence of
// checks by the reading's type; each check inspects the shared hand and adds to the tally when it
// applies. Order matters: limit hands come first and end a four-sets reading, the
// terminals-and-honours check follows the outside hand it replaces, and dora come last. Open picks
// the han for checks whose worth drops once a set is called.
static int Open(const YakuHand &h, int closedHan, int openHan) { return h.open ? openHan : closedHan; }

static void CheckReach(YakuHand &h) {
  const HandEvalContext &c = *h.context;
  if (c.reach == 1) Credit(h, YAKU_REACH, 1);
  if (c.reach == 2) Credit(h, YAKU_DOUBLE_REACH, 2);
  // One-shot counts only on top of a reach, so a double reach with it is worth 2 + 1 = 3 han.
  if (c.reach != 0 && c.ippatsu) Credit(h, YAKU_ONE_SHOT, 1);
}

// Pinfu: closed, a pair without fu, four sequences and a two-sided wait. It also fixes
// the reading's fu: 20 on a self-draw, 30 on a ron.
static void CheckPinfu(YakuHand &h) {
  HandDecomposition &d = *h.reading;
  const HandEvalContext &c = *h.context;
  if (h.open || d.pairFu != 0) return;
  int twoSided = 0;
  for (int s = 0; s < 4; ++s) {
    if (!d.isSequence[s]) return;
    int low = d.firstKind[s], high = low + 2;
    // A win on either end of a sequence is two-sided unless the tiles held were 8-9 waiting for 7
    // or 1-2 waiting for 3. Winning 4-5-6 on 4 or 6 qualifies; winning it on 5 matches neither
    // end.
    if ((h.winKind == low && KindRank(low) != 7) || (h.winKind == high && KindRank(high) != 3)) twoSided = 1;
  }
  if (!twoSided || (c.isTsumo && !RuleSelfDrawPinfu())) return;
  Credit(h, YAKU_PINFU, 1);
  // This writes into the caller's reading, so the fu changes only when pinfu is really credited.
  d.fuTotal = c.isTsumo ? 20 : 30;
}

static void CheckFlush(YakuHand &h) {
  int suits = 0, honours = 0;
  for (int k : h.kind) {
    if (IsSuitedKind(k)) suits |= 1 << KindSuit(k);
    if (IsHonourKind(k)) honours = 1;
  }
  // Each suit sets one bit, so 1, 2 and 4 mean exactly one suit. Two suits give a sum such as 3,
  // and a hand without suited tiles gives 0; both are turned away.
  if (suits != 1 && suits != 2 && suits != 4) return;
  if (honours) {
    Credit(h, YAKU_HALF_FLUSH, Open(h, 3, 2));
  } else {
    Credit(h, YAKU_FULL_FLUSH, Open(h, 6, 5));
  }
}

static void CheckTripleTriplets(YakuHand &h) {
  for (int r = 1; r <= 9; ++r) {
    if (CountTriplets(h, r, 1) && CountTriplets(h, 10 + r, 1) && CountTriplets(h, 20 + r, 1)) {
      Credit(h, YAKU_TRIPLE_TRIPLETS, 2);
      return;
    }
  }
}

static void CheckMixedTripleSequence(YakuHand &h) {
  // A sequence cannot start above rank 7. Starts at 3, 13 and 23, for example, are the same
  // sequence in all three suits.
  for (int r = 1; r <= 7; ++r) {
    if (CountSequences(h, r, 1) && CountSequences(h, 10 + r, 1) && CountSequences(h, 20 + r, 1)) {
      Credit(h, YAKU_TRIPLE_SEQUENCE, Open(h, 2, 1));
      return;
    }
  }
}

static void CheckThreeConsecutiveTriplets(YakuHand &h) {
  for (int a = 1; a < 30; ++a) {
    if (CountTriplets(h, a, 1) && CountTriplets(h, a + 1, 1) && CountTriplets(h, a + 2, 1)) {
      Credit(h, YAKU_THREE_CONSECUTIVE, 2);
      return;
    }
  }
}

static void CheckThreeConcealedTriplets(YakuHand &h) {
  if (CountConcealedTriplets(h) == 3) Credit(h, YAKU_THREE_CONCEALED, 2);
}

// Sequences that have exactly one twin: four make two double sequences, two make one.
static void CheckPureDoubleSequence(YakuHand &h) {
  const HandDecomposition &d = *h.reading;
  if (h.open) return;
  int paired = 0;
  for (int s = 0; s < 4; ++s) {
    // The hand is closed at this point, so including called sequences changes nothing. Each
    // sequence counts itself, hence 2 for a single twin.
    if (d.isSequence[s] && CountSequences(h, d.firstKind[s], 1) == 2) ++paired;
  }
  if (paired == 4) Credit(h, YAKU_TWO_DOUBLE_SEQUENCES, 3);
  if (paired == 2) Credit(h, YAKU_DOUBLE_SEQUENCE, 1);
}

static void CheckAllTriplets(YakuHand &h) {
  for (int s = 0; s < 4; ++s) {
    if (h.reading->isSequence[s]) return;
  }
  Credit(h, YAKU_ALL_TRIPLETS, 2);
}

static void CheckStraight(YakuHand &h) {
  for (int suit = 0; suit < 3; ++suit) {
    // Suits lie ten kinds apart: the second suit needs sequences starting at 11, 14 and 17.
    int k = suit * 10;
    if (CountSequences(h, k + 1, 1) && CountSequences(h, k + 4, 1) && CountSequences(h, k + 7, 1)) {
      Credit(h, YAKU_STRAIGHT, Open(h, 2, 1));
      return;
    }
  }
}

// Every set and the pair hold a terminal or an honour; a set starting at rank 7 must be
// a sequence (7-8-9).
static void CheckOutsideHand(YakuHand &h) {
  const HandDecomposition &d = *h.reading;
  if (!IsOrphanKind(d.pairKind)) return;
  // Only the pair and the triplets can bring in an honour, and a single one lowers the hand from
  // pure outside to the cheaper outside entry.
  int honour = IsHonourKind(d.pairKind);
  for (int s = 0; s < 4; ++s) {
    int k = d.firstKind[s];
    if (d.isSequence[s]) {
      if (KindRank(k) != 1 && KindRank(k) != 7) return;
    } else {
      if (!IsOrphanKind(k)) return;
      honour |= IsHonourKind(k);
    }
  }
  if (honour) {
    Credit(h, YAKU_OUTSIDE, Open(h, 2, 1));
  } else {
    Credit(h, YAKU_PURE_OUTSIDE, Open(h, 3, 2));
  }
}

// All terminals and honours; it takes the place of an outside-hand entry, whose han
// leaves the hand total (the yaku total keeps it).
static void CheckAllTerminalsHonours(YakuHand &h) {
  if (!AllTiles(h, IsOrphanKind)) return;
  for (int i = 0; i < YAKU_ENTRIES; ++i) {
    YakuEntry &e = h.tally->list[i];
    // In a four-sets reading only the mixed entry can be present: without honours, such a hand
    // would be all terminals, which CheckLimitHands credits before the ordinary checks are
    // reached.
    if (strcmp(e.name, YakuNameTable[YAKU_OUTSIDE]) == 0) {
      // Emptying the name frees the slot, and the Credit below fills it at once, because AddYaku
      // takes the first empty entry. That leaves no gap to cut the list short.
      e.name[0] = 0;
      h.tally->handHan -= e.han;
      break;
    }
  }
  Credit(h, YAKU_TERMINALS_HONOURS, 2);
}

static void CheckAllSimples(YakuHand &h) {
  if (AllTiles(h, IsSimpleKind) && (!h.open || RuleOpenAllSimples())) Credit(h, YAKU_ALL_SIMPLES, 1);
}

static void CheckLastTile(YakuHand &h) {
  if (h.context->haitei) Credit(h, YAKU_LAST_TILE, 1);
}

static void CheckSelfDraw(YakuHand &h) {
  const HandEvalContext &c = *h.context;
  if (!c.isTsumo) return;
  if (c.afterKan) Credit(h, YAKU_AFTER_KONG, 1);
  // An open hand can still earn the kong bonus above, but a plain self-draw needs a closed one.
  if (!h.open) Credit(h, YAKU_SELF_DRAW, 1);
}

static void CheckValueTiles(YakuHand &h) {
  const HandEvalContext &c = *h.context;
  // When seat and round wind coincide, one triplet earns a single 2 han entry instead of two
  // entries of 1.
  if (c.seatWind == c.roundWind) {
    int k = WindKind(c.seatWind);
    if (k && CountTriplets(h, k, 1)) Credit(h, YAKU_DOUBLE_EAST + c.seatWind, 2);
  } else {
    // The lower wind goes first, so entries follow the wind order whichever player holds the seat:
    // seat 2 in round 0 tests wind 0, then wind 2.
    int winds[2] = {c.seatWind < c.roundWind ? c.seatWind : c.roundWind,
                    c.seatWind < c.roundWind ? c.roundWind : c.seatWind};
    for (int w : winds) {
      int k = WindKind(w);
      if (k && CountTriplets(h, k, 1)) Credit(h, YAKU_EAST + w, 1);
    }
  }
  for (int k = MJ_KIND_WHITE; k <= MJ_KIND_RED; ++k) {
    if (CountTriplets(h, k, 1)) Credit(h, YAKU_WHITE + (k - MJ_KIND_WHITE), 1);
  }
}

// The kind an indicator points at, or -1 when the indicator is no real tile.
static int DoraOf(int32_t indicator) {
  int k = TileKind(indicator);
  // Slots without a real tile have kind 0, so returning 0 here would count them as dora; -1
  // matches no slot.
  if (k == 0) return -1;
  // A 9 wraps to the 1 of its suit: indicator 19 points at 19 - 8 = 11, while 15 points at 16.
  if (IsSuitedKind(k)) return KindRank(k) == 9 ? k - 8 : k + 1;
  if (IsWindKind(k)) return k == MJ_KIND_NORTH ? MJ_KIND_EAST : k + 1;
  return k == MJ_KIND_RED ? MJ_KIND_WHITE : k + 1;
}

static void CountDora(YakuHand &h) {
  const HandEvalContext &c = *h.context;
  int n = 0;
  // Each indicator is counted separately, so two that point at the same kind count its tiles
  // twice. A kong of that kind gives 2 + 1 + 1 = 4 per indicator.
  for (int j = 0; j < MJ_DORA_LIST && c.dora[j] != MJ_LIST_END; ++j) {
    int dora = DoraOf(c.dora[j]);
    for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
      if (h.kind[i] != dora) continue;
      int32_t f = c.flags[i];
      // The first slot of a kong also stands for its implied fourth tile.
      n += (i % 3 == 0 && (f == NAKI_CLOSED_KAN || f == NAKI_OPEN_KAN)) ? 2 : 1;
    }
  }
  // Red fives count in addition to any indicator that already points at them.
  if (RuleRedFives()) {
    for (int i = 0; i < MJ_HAND_SLOTS; ++i) {
      if (c.tiles[i] == MJ_RED_FIVE_A || c.tiles[i] == MJ_RED_FIVE_B) ++n;
    }
  }
  if (n == 0) return;
  int name = n == 1 ? YAKU_DORA : n == 2 ? YAKU_DORA2 : n == 3 ? YAKU_DORA3 : n == 4 ? YAKU_DORA4 : YAKU_DORA_MANY;
  // The final 0 keeps dora out of the yaku total: they raise the hand's han, capped at 13 here,
  // but do not count as a yaku.
  AddYaku(*h.tally, YakuNameTable[name], n < 13 ? n : 13, 0);
}

static void CreditSets(YakuHand &h) {
  CheckHeavenEarth(h);
  CheckLimitHands(h);
  // This test reads the tally itself, so the yaku total must be zero when the rules start;
  // otherwise the ordinary yaku and the dora would be skipped.
  if (h.tally->yakuHan != 0) return;
  CheckReach(h);
  CheckPinfu(h);
  // Two dragon triplets and a dragon pair fill 3 + 3 + 2 = 8 slots. Three dragon triplets would
  // give 9, but those have already ended the checks as a limit hand.
  if (CountTileKinds(h, IsDragonKind) == 8) Credit(h, YAKU_LITTLE_DRAGONS, 2);
  CheckFlush(h);
  if (CountKongFlags(h) == 9) Credit(h, YAKU_THREE_KONGS, 2);
  CheckTripleTriplets(h);
  CheckMixedTripleSequence(h);
  CheckThreeConsecutiveTriplets(h);
  CheckThreeConcealedTriplets(h);
  CheckPureDoubleSequence(h);
  CheckAllTriplets(h);
  CheckStraight(h);
  CheckOutsideHand(h);
  CheckAllTerminalsHonours(h);
  CheckAllSimples(h);
  CheckLastTile(h);
  CheckSelfDraw(h);
  CheckValueTiles(h);
  CountDora(h);
}

static void CreditPairs(YakuHand &h) {
  if (CheckAllHonours(h)) return;
  CheckReach(h);
  CheckFlush(h);
  // No outside-hand entry exists on this path, so nothing is replaced and the 2 han are simply
  // added.
  CheckAllTerminalsHonours(h);
  Credit(h, YAKU_SEVEN_PAIRS, 2);
  CheckLastTile(h);
  CheckAllSimples(h);
  if (h.context->isTsumo && !h.open) Credit(h, YAKU_SELF_DRAW, 1);
  CountDora(h);
}

void RunYakuRules(const HandEvalContext &context, HandDecomposition &reading, YakuTally &tally) {
  YakuHand h;
  MakeYakuHand(h, context, reading, tally);
  // A reading of any other type leaves the tally unchanged.
  if (reading.type == DECOMP_SETS) {
    CreditSets(h);
  } else if (reading.type == DECOMP_PAIRS) {
    CreditPairs(h);
  } else if (reading.type == DECOMP_ORPHANS) {
    CheckHeavenEarth(h);
    Credit(h, YAKU_THIRTEEN_ORPHANS, 100);
  }
}
