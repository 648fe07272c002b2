// Whole hands through evaluation and export: shape, readings, fu, han, ron value, both
// payments, limit class and the exported yaku list. Seat 1 (South) in an East round by
// ron unless the situation says otherwise. Rows marked "table" equal the published
// riichi score tables; the others show the engine's own rules.
#include <string.h>

#include <gtest/gtest.h>

#include <string>

#include "hand_notation.h"
#include "mahjong/hand_eval.h"
#include "mahjong/mj_state.h"
#include "mahjong/yaku.h"

namespace {
struct HandRow {
  const char *hand;
  const char *situation;
  int shape, readings, fu, han, ron, dealerPays, otherPays, limit;
  const char *yaku;  // "name:han" in export order
};

const HandRow kRows[] = {
    // Plain hands against the published tables.
    {"234m567p34567s99s+8s", "reach", 1, 1, 30, 2, 20, 10, 5, 0, "立直:1 平和:1"},                   // table 2000
    {"234m567p34567s99s+8s", "reach dora=1m", 1, 1, 30, 3, 39, 20, 10, 0, "立直:1 平和:1 ドラ:1"},    // table 3900
    {"234m567p34567s99s+8s", "tsumo seat=0", 1, 1, 20, 2, 20, 7, 7, 0, "平和:1 自摸:1"},             // table 700 all
    {"234m567p34567s99s+8s", "tenho seat=0", 1, 1, 30, 1, 15, 5, 5, 0, "平和:1"},                    // table 1500
    {"111m456p234s678s5s+5s", "reach", 1, 1, 40, 1, 13, 7, 4, 0, "立直:1"},                          // table 1300
    {"1199m3355p77s112z+2z", "", 2, 1, 25, 2, 16, 8, 4, 0, "七対子:2"},                              // table 1600
    {"2288m3355p4466s7s+7s", "tsumo", 2, 1, 25, 4, 64, 32, 16, 0, "七対子:2 タンヤオ:1 自摸:1"},     // table 1600/3200
    {"1199m11p99p1199s1z+1z", "", 2, 1, 25, 4, 64, 32, 16, 0, "混老頭:2 七対子:2"},                  // table 6400
    {"123m789p11z999s12s+3s", "", 1, 1, 50, 2, 32, 16, 8, 0, "チャンタ:2"},                          // table 3200
    {"[222m][333p]555s777s9s+9s", "", 1, 1, 40, 2, 26, 13, 7, 0, "対々和:2"},                        // table 2600
    {"111z222z345m678p9s+9s", "seat=0 round=1", 1, 1, 50, 2, 48, 16, 16, 0, "東:1 南:1"},            // table 4800
    {"[123m]456m789m555z9m+9m", "", 1, 1, 30, 4, 77, 39, 20, 0, "混一色:2 一気通貫:1 白:1"},         // table 7700
    {"112233m456p789s5s+5s", "tsumo reach ippatsu dora=7z ura=4s conen kuitan tumopin kandora", 1, 1, 30, 4, 77,
     39, 20, 0, "立直:1 一発:1 一盃口:1 自摸:1"},                                                      // table 2000/3900
    {"222m456p678s3344s+4s", "reach dora=5p7s", 1, 1, 40, 4, 80, 40, 20, 1, "立直:1 タンヤオ:1 ドラドラ:2"},
    {"(1111z)234m567p99s78s+9s", "seat=0 reach", 1, 1, 70, 3, 120, 40, 40, 1, "立直:1 ダブ東:2"},
    {"555z123m456m789m9m+9m", "", 1, 1, 40, 6, 120, 60, 30, 2, "混一色:3 一気通貫:2 白:1"},
    {"112233m456p789s5s+5s", "tsumo reach ippatsu dora=7z ura=4s", 1, 1, 30, 6, 120, 60, 30, 2,
     "立直:1 一発:1 一盃口:1 自摸:1 ドラドラ:2"},
    {"123m99m123p123s78s+9s", "", 1, 1, 30, 6, 120, 60, 30, 2, "平和:1 三色同順:2 ジュンチャン:3"},
    {"[234p]567p888p22p56p+7p", "", 1, 1, 30, 6, 120, 60, 30, 2, "清一色:5 タンヤオ:1"},
    {"555z666z77z123m45m+6m", "", 1, 1, 50, 7, 120, 60, 30, 2, "小三元:2 混一色:3 白:1 発:1"},
    {"222m222p222s55z77s+7s", "", 1, 1, 50, 6, 120, 60, 30, 2, "三色同刻:2 三暗刻:2 対々和:2"},
    {"(1111z)234m567p99s78s+9s", "tsumo double rinshan", 1, 1, 60, 5, 80, 40, 20, 1,
     "ダブル立直:2 嶺上開花:1 自摸:1 東:1"},
    {"[444m]555m666m23p11s+1p", "", 1, 1, 30, 2, 20, 10, 5, 0, "三連刻:2"},
    // Triplets completed by ron count as open, but only when no sequence holds the tile.
    {"222m444p666s88s99s+8s", "", 1, 1, 50, 4, 80, 40, 20, 1, "三暗刻:2 対々和:2"},
    {"222m444p666s88s99s+8s", "tsumo", 1, 1, 40, 100, 320, 160, 80, 5, "四暗刻:100"},
    {"33345m777p111s22z+3m", "", 1, 1, 50, 2, 32, 16, 8, 0, "三暗刻:2"},
    // A triplet wait scores 2 fu; wait fu looks at called sequences too.
    {"111m456p234s55s77s+7s", "reach", 1, 1, 50, 1, 16, 8, 4, 0, "立直:1"},
    {"[123p]45p456p789p99m+3p", "haitei", 1, 1, 30, 2, 20, 10, 5, 0, "一気通貫:1 ハイテイ:1"},
    // Three equal tiles are always a triplet, never three equal sequences.
    {"11122233m789p55s+3m", "reach", 1, 1, 50, 3, 64, 32, 16, 0, "立直:1 三連刻:2"},
    // A pair of the seat wind that is also the round wind scores 2 fu, not 4.
    {"(2222m)567p345s678s1z+1z", "seat=0 reach", 1, 1, 50, 1, 24, 8, 8, 0, "立直:1"},
    // 20 fu becomes 30 only for exactly one yaku han.
    {"[234m]567p234s66s67s+5s", "", 1, 1, 30, 1, 10, 5, 3, 0, "タンヤオ:1"},
    {"[234m]567p234s66s67s+5s", "dora=5s", 1, 1, 30, 4, 77, 39, 20, 0, "タンヤオ:1 ドラ３:3"},
    {"[234m]567p234s66s67s+5s", "haitei", 1, 1, 20, 2, 13, 7, 4, 0, "タンヤオ:1 ハイテイ:1"},
    // Readings: seven pairs that also split into sets, the three-reading limit.
    {"112233m445566p7z+7z", "", 2, 2, 40, 3, 52, 26, 13, 0, "二盃口:3"},
    {"1122334455667m+7m", "", 2, 3, 30, 10, 160, 80, 40, 3, "平和:1 清一色:6 二盃口:3"},
    {"2233445566778p+8p", "", 2, 3, 30, 100, 320, 160, 80, 5, "大車輪:100"},
    {"123m456p789s13s99m+2s", "", 1, 1, 0, 0, 0, 0, 0, 0, ""},
    // The first reading (pair 1m) has no yaku and is passed over; the second wins.
    {"[123p][123s]1122334m+4m", "", 1, 2, 30, 1, 10, 5, 3, 0, "三色同順:1"},
    {"123m456p789s13s99m+4s", "", 0, 0, 0, 0, 0, 0, 0, 0, ""},
    // Yakuman and their combinations.
    {"234m567p34567s99s+8s", "tsumo tenho", 1, 1, 30, 100, 320, 160, 80, 5, "地和:100"},
    {"234m567p34567s99s+8s", "tenho", 1, 1, 30, 100, 320, 160, 80, 5, "人和:100"},
    {"111m333p555s77s99m+7s", "tsumo tenho seat=0", 1, 1, 50, 200, 960, 320, 320, 6, "天和:100 四暗刻:100"},
    {"111m333p555s777s9m+9m", "tsumo tenho seat=0", 1, 1, 50, 300, 1440, 480, 480, 7, "天和:100 四暗刻単騎:200"},
    {"1112345678999m+5m", "", 1, 1, 50, 100, 320, 160, 80, 5, "九連宝燈:100"},
    {"22334s666s888s66z+4s", "", 1, 1, 40, 100, 320, 160, 80, 5, "緑一色:100"},
    {"111z222z333z55z66z+6z", "dora=1z", 1, 1, 70, 100, 320, 160, 80, 5, "字一色:100"},
    {"1122334455667z+7z", "", 2, 1, 25, 100, 320, 160, 80, 5, "字一色:100"},
    {"555z666z777z234m1p+1p", "", 1, 1, 60, 100, 320, 160, 80, 5, "大三元:100"},
    {"999m888m777m66m78m+9m", "", 1, 2, 40, 100, 320, 160, 80, 5, "百万石:100"},
    {"(1111m)(2222p)[3333s](4444z)5z+5z", "", 1, 1, 120, 100, 320, 160, 80, 5, "四槓子:100"},
    {"[222s]333s444s555s9p+9p", "", 1, 1, 40, 100, 320, 160, 80, 5, "四連刻:100"},
    {"[111m]999m111p999p9s+9s", "", 1, 1, 50, 100, 320, 160, 80, 5, "清老頭:100"},
    {"[111z]222z333z444z5m+5m", "", 1, 1, 50, 200, 640, 320, 160, 6, "大四喜:200"},
    {"111z222z333z44z56m+7m", "", 1, 1, 60, 100, 320, 160, 80, 5, "小四喜:100"},
    {"19m19p19s1234567z+1m", "", 3, 1, 30, 100, 320, 160, 80, 5, "国士無双:100"},
    // Outside hand replaced by all terminals and honours; nine yaku fold into "その他".
    {"[111m]999p111s555z9s+9s", "", 1, 1, 50, 7, 120, 60, 30, 2, "三暗刻:2 対々和:2 混老頭:2 白:1"},
    {"[333z]444z666z777z1p+1p", "seat=3 round=2", 1, 1, 50, 12, 240, 120, 60, 4,
     "混一色:2 三暗刻:2 対々和:2 混老頭:2 西:1 北:1 発:1 中:1"},
    {"[333z]444z666z777z1p+1p", "seat=3 round=2 dora=2z", 1, 1, 50, 15, 320, 160, 80, 5,
     "混一色:2 三暗刻:2 対々和:2 混老頭:2 西:1 北:1 発:1 その他:4"},
    // Kongs: fu, dora of the implied fourth tile, the red 5-circles of a 5-circle kong.
    {"(2222m)[3333p](4444s)567m8s+8s", "dora=1m", 1, 1, 70, 7, 120, 60, 30, 2, "三槓子:2 タンヤオ:1 ドラ４:4"},
    {"[5555p]234m678s456s3s+3s", "dora=4p mode=2", 1, 1, 30, 7, 120, 60, 30, 2, "タンヤオ:1 ドラ爆:6"},
    // Dora successors wrap within a suit, the winds and the dragons.
    {"555z11z123s456m78p+9p", "dora=9s4z7z", 1, 1, 40, 7, 120, 60, 30, 2, "白:1 ドラ爆:6"},
    // Rule switches: red fives, open all simples, self-draw pinfu, later indicators.
    {"[234m]067p234s66s67s+5s", "", 1, 1, 30, 1, 10, 5, 3, 0, "タンヤオ:1"},
    {"[234m]067p234s66s67s+5s", "mode=2", 1, 1, 30, 2, 20, 10, 5, 0, "タンヤオ:1 ドラ:1"},
    {"[234m]067p234s66s67s+5s", "conen kuitan", 1, 1, 30, 1, 10, 5, 3, 0, "タンヤオ:1"},
    {"[234m]067p234s66s67s+5s", "conen kuitan akau", 1, 1, 30, 2, 20, 10, 5, 0, "タンヤオ:1 ドラ:1"},
    {"[234m]067p234s66s67s+5s", "conen akau", 1, 1, 0, 0, 0, 0, 0, 0, ""},
    {"234m567p34567s99s+8s", "tsumo seat=0 conen", 1, 1, 30, 1, 15, 5, 5, 0, "自摸:1"},  // table 500 all
    {"234m567p34567s99s+8s", "reach dora=11m ura=11m", 1, 1, 30, 6, 120, 60, 30, 2, "立直:1 平和:1 ドラ４:4"},
    {"234m567p34567s99s+8s", "reach dora=11m ura=11m conen uradora", 1, 1, 30, 4, 77, 39, 20, 0,
     "立直:1 平和:1 ドラドラ:2"},
    // Without later indicators a single ura indicator leaves no earlier dora indicator behind it.
    {"234m567p34567s99s+8s", "reach dora=111m ura=1m conen uradora", 1, 1, 30, 4, 77, 39, 20, 0,
     "立直:1 平和:1 ドラドラ:2"},
    {"234m567p34567s99s+8s", "ura=1m", 1, 1, 30, 1, 10, 5, 3, 0, "平和:1"},
    // Winds outside 0-3 name no wind and no wind yaku, and the seat is no dealer.
    {"111z222z345m678p9s+9s", "reach seat=-1 round=-1", 1, 1, 50, 1, 16, 8, 4, 0, "立直:1"},
    {"111z222z345m678p9s+9s", "reach seat=9 round=4", 1, 1, 50, 1, 16, 8, 4, 0, "立直:1"},
    // Both indicator lists full: 24 indicators, dora han capped at 13.
    {"234m567p34567s99s+8s", "reach dora=111111111111m ura=111111111111m", 1, 1, 30, 15, 320, 160, 80, 5,
     "立直:1 平和:1 ドラ爆:13"},
};

std::string ExportedYaku() {
  const MahjongScriptState &s = MahjongState();
  std::string out;
  for (int i = 0; i < 8 && s.yaku_no[i] != -1; ++i) {
    if (s.yaku_no[i] < 0 || s.yaku_no[i] >= YAKU_NAME_COUNT) return "bad index";
    if (!out.empty()) out += ' ';
    out += YakuNameTable[s.yaku_no[i]] + std::string(":") + std::to_string(s.yaku_han[i]);
  }
  return out;
}

std::string Indices() {
  std::string out;
  for (int i = 0; i < 8; ++i) out += std::to_string(MahjongState().yaku_no[i]) + " ";
  return out;
}

int ReadingCount() {
  int n = 0;
  while (GetHandDecompositions()[n].type != DECOMP_END) ++n;
  return n;
}
}  // namespace

TEST(MahjongHands, TableOfHands) {
  for (const HandRow &r : kRows) {
    SCOPED_TRACE(std::string(r.hand) + " / " + r.situation);
    ASSERT_EQ(SetPlayerHand(r.hand, r.situation), "");
    HandEvalContext &c = GetHandEvalContext();
    memset(c.yaku, 0, sizeof c.yaku);  // each row starts from an empty result
    c.fu = c.han = c.ron = c.dealerPays = c.otherPays = 0;
    ASSERT_EQ(MahjongPrepareSeat(3), 1);
    EXPECT_EQ(CheckAgariShape(c), r.shape);
    EXPECT_EQ(MahjongEvaluateSeat(3), r.ron);
    if (r.shape != 0) {
      EXPECT_EQ(ReadingCount(), r.readings);
    }
    MahjongGetYakuStat();
    const MahjongScriptState &s = MahjongState();
    EXPECT_EQ(s.yaku_fu_total, r.fu);
    EXPECT_EQ(s.yaku_han_total, r.han);
    EXPECT_EQ(s.yaku_score, r.ron);
    EXPECT_EQ(s.yaku_score_oya, r.dealerPays);
    EXPECT_EQ(s.yaku_score_ko, r.otherPays);
    EXPECT_EQ(s.yaku_man_total, r.limit);
    EXPECT_EQ(ExportedYaku(), r.yaku) << "indices " << Indices();
    EXPECT_EQ(s.yaku_is_tumo, s.is_tumo);
    EXPECT_EQ(s.yaku_is_reach, s.my_is_reach);
    EXPECT_EQ(s.yaku_my_kaze, s.my_kaze);
  }
}

// A computer seat reads its own rows of the computer arrays and its own winds and reach.
TEST(MahjongHands, ComputerSeatsUseTheirRows) {
  ASSERT_EQ(SetPlayerHand("112233m456p789s5s+5s", "tsumo"), "");
  MahjongScriptState &s = MahjongState();
  memcpy(s.com_pre_te + 2 * 14, s.my_pre_te, sizeof s.my_pre_te);
  memcpy(s.com_naki_flag + 2 * 14, s.my_naki_flag, sizeof s.my_naki_flag);
  for (int i = 0; i < 14; ++i) s.my_pre_te[i] = 600;
  s.com_kaze[2] = 0;
  s.com_is_reach[2] = 1;
  s.com_reach_cyokugo[2] = 1;
  // Dealer, reach, one-shot, double sequence, self-draw: 4 han 30 fu, 3900 from each.
  EXPECT_EQ(MahjongEvaluateSeat(2), 116);
  MahjongGetYakuStat();
  EXPECT_EQ(s.yaku_score_oya, 39);
  EXPECT_EQ(s.yaku_score_ko, 39);
  EXPECT_EQ(s.yaku_my_kaze, 0);
  EXPECT_EQ(MahjongEvaluateSeat(0), 0);
  // Seats out of range leave the context alone.
  s.my_kaze = 3;
  ASSERT_EQ(MahjongPrepareSeat(3), 1);
  EXPECT_EQ(MahjongEvaluateSeat(4), 0);
  EXPECT_EQ(MahjongEvaluateSeat(-1), 0);
  EXPECT_EQ(GetHandEvalContext().tiles, s.my_pre_te);
  EXPECT_EQ(GetHandEvalContext().seatWind, 3);
}
