// The engine-side mirror of every mahjong script variable. Each mahjong built-in loads
// it from the global and eternal variables at entry and stores it back at exit; the
// field names follow the variable names ("@M_my_pre_te#" is my_pre_te).
#pragma once
#include <stdint.h>

#include "mahjong/mj_tiles.h"

enum { MJ_DORA_SLOTS = 12, MJ_YAKU_SLOTS = 8, MJ_SEAT_ROWS = MJ_COMPUTERS * MJ_HAND_SLOTS };

struct MahjongScriptState {
  // The player.
  int32_t my_score;
  int32_t my_pre_te[MJ_HAND_SLOTS];
  int32_t my_naki_flag[MJ_HAND_SLOTS];
  int32_t my_naki_flag2[MJ_HAND_SLOTS];
  int32_t my_sute[MJ_DISCARD_SLOTS];
  int32_t my_is_reach;
  int32_t my_reach_cyokugo;
  int32_t my_kaze;
  int32_t my_luck;
  int32_t my_unluck;
  // The table.
  int32_t tatioya;
  int32_t ba_kaze;
  int32_t ba_mawari;
  int32_t kan_kazu;
  int32_t ba_100ten;
  int32_t ba_1000ten;
  int32_t dora[MJ_DORA_SLOTS];
  int32_t dora_ura[MJ_DORA_SLOTS];
  int32_t dor_mode;
  int32_t pi_tumo_nokori;
  int32_t reach_sel_stat[MJ_HAND_SLOTS];
  // The computers, row-major by seat.
  int32_t com_end[MJ_SEAT_ROWS];
  int32_t com_end2[MJ_SEAT_ROWS];
  int32_t com_endnaki[MJ_SEAT_ROWS];
  int32_t com_endnaki2[MJ_SEAT_ROWS];
  int32_t com_do_reach[MJ_COMPUTERS];
  int32_t com_do_naki[MJ_COMPUTERS];
  int32_t com_te_susunda[MJ_COMPUTERS];
  int32_t com_is_tenpai[MJ_COMPUTERS];
  int32_t com_yuusen;
  int32_t com_sute[MJ_COMPUTERS * MJ_DISCARD_SLOTS];
  int32_t com_score[MJ_COMPUTERS];
  int32_t com_kaze[MJ_COMPUTERS];
  int32_t com_pre_te[MJ_SEAT_ROWS];
  int32_t com_naki_flag[MJ_SEAT_ROWS];
  int32_t com_naki_flag2[MJ_SEAT_ROWS];
  int32_t com_is_reach[MJ_COMPUTERS];
  int32_t com_reach_cyokugo[MJ_COMPUTERS];
  // Characters and seeds, per seat.
  int32_t com_id[4];
  int32_t com_lvl[4];
  int32_t com_tuyosa[4];
  int32_t com_luck[4];
  int32_t com_unluck[4];
  int32_t ply_luck_seed[4];
  int32_t ply_unluck_seed[4];
  // Flags of the game flow ("@O_" variables).
  int32_t is_tumo_not_wait;
  int32_t is_quit;
  int32_t winner;
  int32_t is_tenho;
  int32_t is_haitei;
  int32_t is_tumo;
  int32_t is_kan_cyokugo;
  int32_t is_kandora_akero;
  int32_t last_sute;
  int32_t last_sute_pl;
  // Rule inputs, loaded but never stored.
  int32_t kuitan;
  int32_t tumopin;
  int32_t uradora;
  int32_t kandora;
  int32_t akau;
  int32_t dobon;
  int32_t tonnan;
  int32_t syairi;
  int32_t oyanagare;
  int32_t con_en;
  int32_t in_suv;
  // Results of the last export, stored but never loaded.
  int32_t yaku_no[MJ_YAKU_SLOTS];
  int32_t yaku_han[MJ_YAKU_SLOTS];
  int32_t yaku_fu_total;
  int32_t yaku_han_total;
  int32_t yaku_man_total;
  int32_t yaku_score;
  int32_t yaku_score_ko;
  int32_t yaku_score_oya;
  int32_t yaku_is_tumo;
  int32_t yaku_is_reach;
  int32_t yaku_my_kaze;
};

// The one mirror of the process.
MahjongScriptState &MahjongState();
// Back to the state at process start: both dora lists empty, every other field 0.
void MahjongClearState();

void MahjongLoadState();   // every variable and rule input, in table order
void MahjongStoreState();  // every variable, then the eleven results

// The rule switches as the evaluation reads them: with @ConEn 0 the flags are ignored.
int RuleOpenAllSimples();  // all simples also with called melds
int RuleSelfDrawPinfu();   // pinfu also on a self-draw
int RuleUraDora();         // ura-dora after a reach
int RuleKanDora();         // indicators after the first one
int RuleRedFives();        // the red 5-circles count as dora
