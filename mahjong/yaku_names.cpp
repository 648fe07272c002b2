// The yaku name table, its prefix lookup, and the entry list the rules append to.
#include <stdio.h>
#include <string.h>

#include "mahjong/yaku.h"

// Holds the yaku names and builds the tally from them. The order is a contract: rules index the
// table directly and add a wind or dragon offset to a base entry, and FindYakuName takes the first
// prefix match, so longer names must precede their own prefixes, as ドラドラ does ドラ.
const char *const YakuNameTable[YAKU_NAME_COUNT + 1] = {
    "その他", "天和", "地和", "人和", "九連宝燈", "緑一色", "大車輪", "字一色",
    "大三元", "百万石", "四槓子", "四連刻", "清老頭", "大四喜", "小四喜", "四暗刻単騎",
    "四暗刻", "国士無双", "清一色", "混一色", "混老頭", "二盃口", "ジュンチャン", "三槓子",
    "小三元", "三暗刻", "三連刻", "対々和", "七対子", "一気通貫", "三色同刻", "三色同順",
    "チャンタ", "ダブル立直", "ハイテイ", "嶺上開花", "タンヤオ", "平和", "一盃口", "立直",
    "一発", "自摸", "ダブ東", "ダブ南", "ダブ西", "ダブ北", "東", "南",
    "西", "北", "白", "発", "中", "ドラドラ", "ドラ３", "ドラ４",
    "ドラ５", "ドラ６", "ドラ７", "ドラ８", "ドラ爆", "ドラ", "役牌", nullptr,
};

int FindYakuName(const char *name) {
  for (int i = 0; YakuNameTable[i]; ++i) {
    size_t n = strlen(YakuNameTable[i]);
    if (strncmp(name, YakuNameTable[i], n) == 0) return i;
  }
  return 0;
}

void AddYaku(YakuTally &tally, const char *name, int32_t han, int countsAsYaku) {
  // The first empty name ends the search, so an entry cleared in mid-list is filled again before
  // the list grows.
  int i = 0;
  while (i < YAKU_ENTRIES && tally.list[i].name[0] != 0) ++i;
  if (i < YAKU_ENTRIES) {
    snprintf(tally.list[i].name, sizeof tally.list[i].name, "%s", name);
    tally.list[i].han = han;
  } else {
    // When the list is full, the last entry becomes the catch-all and gathers the extra han.
    YakuEntry &last = tally.list[YAKU_ENTRIES - 1];
    snprintf(last.name, sizeof last.name, "%s", YakuNameTable[YAKU_OTHER]);
    last.han += han;
  }
  tally.handHan += han;
  if (countsAsYaku) tally.yakuHan += han;
}
