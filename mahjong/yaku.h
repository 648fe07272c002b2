// The yaku of a reading: the name table through which results reach scripts, the
// running han totals, and the rules that credit a decomposition with its yaku in their
// fixed order. Yakuman are worth 100 han (200 for the double ones).
#pragma once
#include <stdint.h>

#include "mahjong/hand_eval.h"

// Indices into YakuNameTable: a yaku's export number.
enum YakuNameIndex {
  YAKU_OTHER, YAKU_TENHOU, YAKU_CHIIHOU, YAKU_RENHOU, YAKU_NINE_GATES, YAKU_ALL_GREEN,
  YAKU_BIG_WHEELS, YAKU_ALL_HONOURS, YAKU_BIG_DRAGONS, YAKU_MILLION_STONES, YAKU_FOUR_KONGS,
  YAKU_FOUR_CONSECUTIVE, YAKU_ALL_TERMINALS, YAKU_BIG_WINDS, YAKU_LITTLE_WINDS,
  YAKU_FOUR_CONCEALED_SINGLE, YAKU_FOUR_CONCEALED, YAKU_THIRTEEN_ORPHANS, YAKU_FULL_FLUSH,
  YAKU_HALF_FLUSH, YAKU_TERMINALS_HONOURS, YAKU_TWO_DOUBLE_SEQUENCES, YAKU_PURE_OUTSIDE,
  YAKU_THREE_KONGS, YAKU_LITTLE_DRAGONS, YAKU_THREE_CONCEALED, YAKU_THREE_CONSECUTIVE,
  YAKU_ALL_TRIPLETS, YAKU_SEVEN_PAIRS, YAKU_STRAIGHT, YAKU_TRIPLE_TRIPLETS, YAKU_TRIPLE_SEQUENCE,
  YAKU_OUTSIDE, YAKU_DOUBLE_REACH, YAKU_LAST_TILE, YAKU_AFTER_KONG, YAKU_ALL_SIMPLES, YAKU_PINFU,
  YAKU_DOUBLE_SEQUENCE, YAKU_REACH, YAKU_ONE_SHOT, YAKU_SELF_DRAW,
  YAKU_DOUBLE_EAST,  // then the doubled South, West, North
  YAKU_EAST = YAKU_DOUBLE_EAST + 4,  // then South, West, North
  YAKU_WHITE = YAKU_EAST + 4, YAKU_GREEN, YAKU_RED,
  YAKU_DORA2, YAKU_DORA3, YAKU_DORA4, YAKU_DORA5, YAKU_DORA6, YAKU_DORA7, YAKU_DORA8,
  YAKU_DORA_MANY, YAKU_DORA, YAKU_VALUE_TILE,
  YAKU_NAME_COUNT
};

// 63 Shift_JIS names and a null end marker; longer names stand before their prefixes.
extern const char *const YakuNameTable[YAKU_NAME_COUNT + 1];
// The first table name that the name begins with, or 0 ("その他") when none does.
int FindYakuName(const char *name);

// The yaku list under construction and its two totals: yakuHan counts the yaku only
// (it decides whether the reading wins), handHan also counts dora.
struct YakuTally {
  YakuEntry *list;
  int32_t yakuHan;
  int32_t handHan;
};

// Appends to the first free entry; once all are used, the last entry becomes "その他"
// and collects the han of every further yaku.
void AddYaku(YakuTally &tally, const char *name, int32_t han, int countsAsYaku);

// Credits one reading with its yaku (the pinfu rule may also fix its fu total).
void RunYakuRules(const HandEvalContext &context, HandDecomposition &reading, YakuTally &tally);
