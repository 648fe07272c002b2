// Load and store of the mahjong mirror: three fixed tables of variable names, each
// bound to its mirror field, walked in order by MahjongLoadState and MahjongStoreState.
#include "mahjong/mj_state.h"

#include <string.h>

#include "mahjong/mj_vars.h"

// Holds the single mirror and moves it to and from the script variables. Each table row points
// into g_state, so whatever other modules change through MahjongState() is what the next store
// writes. State variables travel both ways, rule inputs only inward and results only outward. A
// built-in therefore loads, works on the mirror and stores, in that order; a change made before
// the load may be overwritten by it.
static MahjongScriptState g_state;

namespace {
// One row ties a script variable to its place in g_state. The count, not the '#' in the name,
// decides how it is moved: "#kuitan@CONFIG" is a single int.
struct MirrorVariable {
  const char *name;
  int32_t *field;
  int count;  // 0 for an int, else the elements of the mirror array
};
}  // namespace

#define MJ_INT(name, field) {name, &g_state.field, 0}
// The length is taken from the mirror field, so resizing an array in MahjongScriptState changes
// what is loaded and stored: my_pre_te moves 14 elements, com_pre_te 3 * 14 = 42. The field must
// be a true array, as sizeof on a pointer would give a wrong count.
#define MJ_ARRAY(name, field) {name, g_state.field, int(sizeof g_state.field / sizeof g_state.field[0])}

// The game state, loaded and stored in this order.
static const MirrorVariable kStateVariables[] = {
    MJ_INT("@M_my_score@GLOBAL", my_score),
    MJ_ARRAY("@M_my_pre_te#@GLOBAL", my_pre_te),
    MJ_ARRAY("@M_my_naki_flag#@GLOBAL", my_naki_flag),
    MJ_ARRAY("@M_my_naki_flag2#@GLOBAL", my_naki_flag2),
    MJ_ARRAY("@M_my_sute#@GLOBAL", my_sute),
    MJ_INT("@M_my_is_reach@GLOBAL", my_is_reach),
    MJ_INT("@M_my_reach_cyokugo@GLOBAL", my_reach_cyokugo),
    MJ_INT("@M_my_kaze@GLOBAL", my_kaze),
    MJ_INT("@M_my_luck@GLOBAL", my_luck),
    MJ_INT("@M_my_unluck@GLOBAL", my_unluck),
    MJ_INT("@M_tatioya@GLOBAL", tatioya),
    MJ_INT("@M_ba_kaze@GLOBAL", ba_kaze),
    MJ_INT("@M_ba_mawari@GLOBAL", ba_mawari),
    MJ_INT("@M_kan_kazu@GLOBAL", kan_kazu),
    MJ_INT("@M_ba_100ten@GLOBAL", ba_100ten),
    MJ_INT("@M_ba_1000ten@GLOBAL", ba_1000ten),
    MJ_ARRAY("@M_dora#@GLOBAL", dora),
    MJ_ARRAY("@M_dora_ura#@GLOBAL", dora_ura),
    MJ_INT("@M_dor_mode@GLOBAL", dor_mode),
    MJ_INT("@M_pi_tumo_nokori@GLOBAL", pi_tumo_nokori),
    MJ_ARRAY("@M_reach_sel_stat#@GLOBAL", reach_sel_stat),
    MJ_ARRAY("@M_com_end#@GLOBAL", com_end),
    MJ_ARRAY("@M_com_end2#@GLOBAL", com_end2),
    MJ_ARRAY("@M_com_endnaki#@GLOBAL", com_endnaki),
    MJ_ARRAY("@M_com_endnaki2#@GLOBAL", com_endnaki2),
    MJ_ARRAY("@M_com_do_reach#@GLOBAL", com_do_reach),
    MJ_ARRAY("@M_com_do_naki#@GLOBAL", com_do_naki),
    MJ_ARRAY("@M_com_te_susunda#@GLOBAL", com_te_susunda),
    MJ_ARRAY("@M_com_is_tenpai#@GLOBAL", com_is_tenpai),
    MJ_INT("@M_com_yuusen@GLOBAL", com_yuusen),
    MJ_ARRAY("@M_com_sute#@GLOBAL", com_sute),
    MJ_ARRAY("@M_com_score#@GLOBAL", com_score),
    MJ_ARRAY("@M_com_kaze#@GLOBAL", com_kaze),
    MJ_ARRAY("@M_com_pre_te#@GLOBAL", com_pre_te),
    MJ_ARRAY("@M_com_naki_flag#@GLOBAL", com_naki_flag),
    MJ_ARRAY("@M_com_naki_flag2#@GLOBAL", com_naki_flag2),
    MJ_ARRAY("@M_com_is_reach#@GLOBAL", com_is_reach),
    MJ_ARRAY("@M_com_reach_cyokugo#@GLOBAL", com_reach_cyokugo),
    MJ_ARRAY("@com_id#@GLOBAL", com_id),
    MJ_ARRAY("@com_lvl#@GLOBAL", com_lvl),
    MJ_ARRAY("@com_tuyosa#@GLOBAL", com_tuyosa),
    MJ_ARRAY("@com_luck#@GLOBAL", com_luck),
    MJ_ARRAY("@com_unluck#@GLOBAL", com_unluck),
    MJ_ARRAY("@ply_luck_seed#@GLOBAL", ply_luck_seed),
    MJ_ARRAY("@ply_unluck_seed#@GLOBAL", ply_unluck_seed),
    MJ_INT("@O_is_tumo_not_wait@GLOBAL", is_tumo_not_wait),
    MJ_INT("@O_is_quit@GLOBAL", is_quit),
    MJ_INT("@O_winner@GLOBAL", winner),
    MJ_INT("@O_is_tenho@GLOBAL", is_tenho),
    MJ_INT("@O_is_haitei@GLOBAL", is_haitei),
    MJ_INT("@O_is_tumo@GLOBAL", is_tumo),
    MJ_INT("@O_is_kan_cyokugo@GLOBAL", is_kan_cyokugo),
    MJ_INT("@O_is_kandora_akero@GLOBAL", is_kandora_akero),
    MJ_INT("@M_last_sute@GLOBAL", last_sute),
    MJ_INT("@M_last_sute_pl@GLOBAL", last_sute_pl),
};

// Rule inputs: loaded after the state, never stored.
static const MirrorVariable kRuleVariables[] = {
    MJ_INT("#kuitan@CONFIG", kuitan),     MJ_INT("#tumopin@CONFIG", tumopin),
    MJ_INT("#uradora@CONFIG", uradora),   MJ_INT("#kandora@CONFIG", kandora),
    MJ_INT("#akau@CONFIG", akau),         MJ_INT("#dobon@CONFIG", dobon),
    MJ_INT("#tonnan@CONFIG", tonnan),     MJ_INT("#syairi@CONFIG", syairi),
    MJ_INT("#oyanagare@CONFIG", oyanagare), MJ_INT("@ConEn@GLOBAL", con_en),
    MJ_INT("@InSuv@GLOBAL", in_suv),
};

// The eleven results: stored after the state, never loaded.
static const MirrorVariable kResultVariables[] = {
    MJ_ARRAY("@M_yaku_no#@GLOBAL", yaku_no),
    MJ_ARRAY("@M_yaku_han#@GLOBAL", yaku_han),
    MJ_INT("@M_yaku_fu_total@GLOBAL", yaku_fu_total),
    MJ_INT("@M_yaku_han_total@GLOBAL", yaku_han_total),
    MJ_INT("@M_yaku_man_total@GLOBAL", yaku_man_total),
    MJ_INT("@M_yaku_score@GLOBAL", yaku_score),
    MJ_INT("@M_yaku_score_ko@GLOBAL", yaku_score_ko),
    MJ_INT("@M_yaku_score_oya@GLOBAL", yaku_score_oya),
    MJ_INT("@M_yaku_is_tumo@GLOBAL", yaku_is_tumo),
    MJ_INT("@M_yaku_is_reach@GLOBAL", yaku_is_reach),
    MJ_INT("@M_yaku_my_kaze@GLOBAL", yaku_my_kaze),
};

#undef MJ_INT
#undef MJ_ARRAY

// Taking the table by reference lets the compiler supply N, so a row added to a table is picked up
// without a separate count.
template <size_t N>
static void LoadAll(const MirrorVariable (&table)[N]) {
  for (const MirrorVariable &v : table) {
    if (v.count == 0) {
      MahjongGetInt(v.name, v.field);
    } else {
      MahjongGetArray(v.name, v.field, v.count);
    }
  }
}

// The caller chooses through reportMissing whether an absent variable is reported, which avoids a
// second report for those already covered by the load.
template <size_t N>
static void StoreAll(const MirrorVariable (&table)[N], int reportMissing) {
  for (const MirrorVariable &v : table) {
    if (v.count == 0) {
      MahjongSetInt(v.name, *v.field, reportMissing);
    } else {
      MahjongSetArray(v.name, v.field, v.count, reportMissing);
    }
  }
}

// The reference stays valid for the whole process, but the values behind it are replaced by the
// next load.
MahjongScriptState &MahjongState() { return g_state; }

void MahjongClearState() {
  memset(&g_state, 0, sizeof g_state);
  // Zero is not the end mark, so a cleared list would seem to start with an entry. Marking the
  // first slot is enough, because MahjongAddDora looks for the first MJ_LIST_END and appends
  // there.
  g_state.dora[0] = MJ_LIST_END;
  g_state.dora_ura[0] = MJ_LIST_END;
}

namespace {
// The constructor runs during static initialisation, because zeroed memory alone would lack the
// end marks of the two dora lists.
struct InitialState {
  InitialState() { MahjongClearState(); }
} g_initialState;
}  // namespace

// The results are left out, so they keep their last values in the mirror across loads.
void MahjongLoadState() {
  LoadAll(kStateVariables);
  LoadAll(kRuleVariables);
}

// A missing state variable was reported by the load of the same call; the results are
// never loaded, so a missing one is reported here.
void MahjongStoreState() {
  StoreAll(kStateVariables, 0);
  // Every store writes the results again, including stores by built-ins that evaluate nothing. A
  // value the script assigns to one of these variables lasts only until then.
  StoreAll(kResultVariables, 1);
}

// Off only when con_en is nonzero and the flag is 0: con_en 1 with kuitan 0 gives 0, while con_en
// 0 gives 1 whatever kuitan holds.
int RuleOpenAllSimples() { return !(g_state.con_en && g_state.kuitan == 0); }
int RuleSelfDrawPinfu() { return !(g_state.con_en && g_state.tumopin == 0); }
// The same condition as its neighbours, written without the negation.
int RuleUraDora() { return g_state.con_en == 0 || g_state.uradora != 0; }
int RuleKanDora() { return !(g_state.con_en && g_state.kandora == 0); }
// The default is reversed here: with con_en 0 red fives do not count, except that two-player games
// have them whatever the flags say.
int RuleRedFives() { return g_state.dor_mode == 2 || (g_state.akau != 0 && g_state.con_en != 0); }
