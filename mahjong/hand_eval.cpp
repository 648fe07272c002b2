// Evaluation of a seat's hand: the context filled from the mirror, the yaku of every
// reading, the score of the best one, and its export into the result fields.
#include <string.h>

#include "mahjong/hand_sets.h"
#include "mahjong/mj_state.h"
#include "mahjong/yaku.h"

static HandEvalContext g_context;
static int32_t g_doraList[MJ_DORA_LIST];

HandEvalContext &GetHandEvalContext() { return g_context; }

static int32_t CeilHundredth(int32_t points) { return (points + 99) / 100; }

// Ron value and payments of a reading from its fu and han; 0 when it has no value.
static int32_t ValueOf(HandDecomposition &d, int dealer) {
  int32_t han = d.hanTotal;
  if (han <= 0) return 0;
  if (han >= 6) {
    int32_t b = han >= 300 ? 480 : han >= 200 ? 320 : han >= 13 ? 160 : han >= 11 ? 120 : han >= 8 ? 80 : 60;
    if (dealer) {
      d.ron = 3 * b;
      d.dealerPays = d.otherPays = b;
    } else {
      d.ron = 2 * b;
      d.dealerPays = b;
      d.otherPays = b / 2;
    }
    return d.ron;
  }
  int32_t p = d.fuTotal << (han + 2);
  if (p > 2000) p = 2000;
  if (dealer) {
    d.ron = CeilHundredth(6 * p);
    d.dealerPays = d.otherPays = CeilHundredth(2 * p);
  } else {
    d.ron = CeilHundredth(4 * p);
    d.dealerPays = CeilHundredth(2 * p);
    d.otherPays = CeilHundredth(p);
  }
  return d.ron;
}

int ScoreHand(HandEvalContext &context) {
  context.fu = context.han = context.ron = context.dealerPays = context.otherPays = 0;
  int dealer = context.seatWind == 0;
  for (HandDecomposition *d = HandDecompositionList(); d->type != DECOMP_END; ++d) {
    if (d->fuTotal != 25) d->fuTotal = (d->fuTotal + 9) / 10 * 10;
    // A reading without yaku (fu -1) is passed over; a later one may still win.
    if (d->fuTotal <= 0) continue;
    if (ValueOf(*d, dealer) == 0) continue;
    if (d->ron >= context.ron && d->hanTotal >= context.han) {
      context.fu = d->fuTotal;
      context.han = d->hanTotal;
      context.ron = d->ron;
      context.dealerPays = d->dealerPays;
      context.otherPays = d->otherPays;
      memcpy(context.yaku, d->yaku, sizeof context.yaku);
    }
  }
  return context.ron;
}

int EvaluateHand(HandEvalContext &context) {
  if (CheckAgariShape(context) == SHAPE_NONE) return 0;
  int n = ComputeFu(context);
  HandDecomposition *list = HandDecompositionList();
  for (int i = 0; i < n; ++i) {
    HandDecomposition &d = list[i];
    memset(d.yaku, 0, sizeof d.yaku);
    YakuTally tally = {d.yaku, 0, 0};
    RunYakuRules(context, d, tally);
    d.hanTotal = tally.handHan;
    if (tally.yakuHan == 0) {
      d.fuTotal = -1;
    } else if (tally.yakuHan == 1 && d.fuTotal == 20) {
      d.fuTotal = 30;
    }
  }
  return ScoreHand(context);
}

// Appends at most limit indicators of a list (up to its -1, at most 12) to the dora list
// from index at and ends the list behind them.
static int AppendIndicators(int at, const int32_t *indicators, int limit) {
  for (int i = 0; i < MJ_DORA_SLOTS && i < limit && indicators[i] != MJ_LIST_END && at < MJ_DORA_LIST - 1; ++i) {
    g_doraList[at++] = indicators[i];
  }
  g_doraList[at] = MJ_LIST_END;
  return at;
}

static void SetSeat(HandEvalContext &c, int32_t wind, int32_t reach, int32_t ippatsu, const int32_t *tiles,
                    const int32_t *flags, const int32_t *called) {
  c.seatWind = wind;
  c.reach = reach;
  c.ippatsu = ippatsu;
  c.tiles = tiles;
  c.flags = flags;
  c.called = called;
}

int MahjongPrepareSeat(int seat) {
  const MahjongScriptState &s = MahjongState();
  HandEvalContext &c = g_context;
  if (seat == MJ_PLAYER_SEAT) {
    SetSeat(c, s.my_kaze, s.my_is_reach, s.my_reach_cyokugo, s.my_pre_te, s.my_naki_flag, s.my_naki_flag2);
  } else if (seat >= 0 && seat < MJ_COMPUTERS) {
    int row = seat * MJ_HAND_SLOTS;
    SetSeat(c, s.com_kaze[seat], s.com_is_reach[seat], s.com_reach_cyokugo[seat], s.com_pre_te + row,
            s.com_naki_flag + row, s.com_naki_flag2 + row);
  } else {
    return 0;
  }
  c.isTsumo = s.is_tumo;
  c.roundWind = s.ba_kaze;
  c.afterKan = s.is_kan_cyokugo;
  c.firstTurn = s.is_tenho;
  c.haitei = s.is_haitei;

  // Without the later indicators only the first of each list counts.
  int limit = RuleKanDora() ? MJ_DORA_SLOTS : 1;
  for (int32_t &d : g_doraList) d = MJ_LIST_END;
  int n = AppendIndicators(0, s.dora, limit);
  if (c.reach != 0 && RuleUraDora()) AppendIndicators(n, s.dora_ura, limit);
  c.dora = g_doraList;
  return 1;
}

int MahjongEvaluateSeat(int seat) {
  if (!MahjongPrepareSeat(seat)) return 0;
  return EvaluateHand(g_context);
}

static int32_t LimitClass(int32_t v) {
  static const int32_t kBounds[7] = {40, 60, 80, 120, 160, 320, 480};
  int cls = 0;
  while (cls < 7 && v >= kBounds[cls]) ++cls;
  return cls;
}

void MahjongGetYakuStat() {
  MahjongScriptState &s = MahjongState();
  const HandEvalContext &c = g_context;
  for (int i = 0; i < YAKU_ENTRIES; ++i) {
    s.yaku_no[i] = MJ_LIST_END;
    if (c.yaku[i].name[0] == 0) break;
    s.yaku_no[i] = FindYakuName(c.yaku[i].name);
    s.yaku_han[i] = c.yaku[i].han;
  }
  s.yaku_fu_total = c.fu;
  s.yaku_han_total = c.han;
  s.yaku_score = c.ron;
  s.yaku_score_oya = c.dealerPays;
  s.yaku_score_ko = c.otherPays;
  s.yaku_is_tumo = c.isTsumo;
  s.yaku_is_reach = c.reach;
  s.yaku_my_kaze = c.seatWind;
  s.yaku_man_total = LimitClass(c.seatWind == 0 ? c.ron / 3 : c.ron / 2);
}

void MahjongClearEvaluation() {
  g_context = HandEvalContext();
  for (int32_t &d : g_doraList) d = MJ_LIST_END;
  HandDecompositionList()[0].type = DECOMP_END;
}
