// The mahjong built-in table. Every handler reads its arguments, loads the mirror,
// checks what the script gave before it indexes anything, does its work, stores the
// mirror (all but get_player_can_kan) and pushes one int.
#include "mahjong/mj_builtins.h"

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "mahjong/com_players.h"
#include "mahjong/hand_eval.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_wall.h"
#include "mahjong/mj_wall_play.h"
#include "mahjong/player_ops.h"

// Connects script calls to the engine through the mirror. Handlers with a seat argument go through
// SeatArg, which also loads the mirror; the others load it themselves. The work then changes the
// mirror in place, and the handler ends in Stored, which writes it back, or in Refused, which does
// not. The table at the end binds each script name and its argument letters to a handler.
static void (*g_dealer)();

void MahjongSetTargetDealer(void (*deal)()) { g_dealer = deal; }

void MahjongResetEngineState() {
  MahjongClearState();
  MahjongWallReset();
  MahjongClearEvaluation();
}

// The result is an argument, so a call such as Stored(ComDraw(seat)) has finished its work on the
// mirror before the store begins.
static int Stored(int32_t result) {
  MahjongStoreState();
  return PushedInt(result);
}

// Skipping the store keeps whatever a failed step left in the mirror out of the script variables.
static int Refused() { return PushedInt(0); }

// IsPresentSeat accepts the player's seat as well, so it has to be ruled out separately.
static int IsComputerSeat(int32_t seat) { return seat != MJ_PLAYER_SEAT && IsPresentSeat(seat); }

// A handler's seat argument after the load: the seat, or -1 when the game has no such
// seat (computers only, when onlyComputers is set).
static int32_t SeatArg(const BuiltinCall &c, int onlyComputers) {
  int32_t seat = ArgInt(c, 0);
  // The load must come before the test, because the number of seats is taken from dor_mode in the
  // mirror. With dor_mode 3, seats 0, 1 and 3 pass and seat 2 gives -1.
  MahjongLoadState();
  if (onlyComputers ? !IsComputerSeat(seat) : !IsPresentSeat(seat)) return -1;
  return seat;
}

static int SetComEnd(const BuiltinCall &) {
  MahjongLoadState();
  // With no routine set the call still stores the mirror and pushes 0.
  if (g_dealer) g_dealer();
  return Stored(0);
}

static int KazeSet(const BuiltinCall &) {
  MahjongLoadState();
  return MahjongSetWinds() ? Stored(0) : Refused();
}

static int PiSort(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 0);
  if (seat < 0) return Refused();
  SeatHand h;
  GetSeatHand(seat, &h);
  // The pointers in h lead into the mirror, so the sort changes the mirror itself and the store
  // carries the new order to the script. GetSeatHand cannot fail here, since SeatArg lets through
  // only 0 to 3.
  SortConcealedPart(h.tiles, h.flags);
  return Stored(0);
}

static int MyHaipaiKettei(const BuiltinCall &) {
  MahjongLoadState();
  MahjongDealPlayer();
  return Stored(0);
}

static int CanReach(const BuiltinCall &) {
  MahjongLoadState();
  return Stored(MahjongCanReach());
}

static int CanKan(const BuiltinCall &c) {
  int32_t any = ArgInt(c, 0);
  MahjongLoadState();
  // Pushes without storing, so this query leaves the script variables as they were.
  return PushedInt(MahjongCanKan(any));
}

static int CanAgari(const BuiltinCall &) {
  MahjongLoadState();
  // The script gets 1 or 0 here; chk_yaku_hantei pushes the value of the evaluation itself.
  return Stored(MahjongEvaluateSeat(MJ_PLAYER_SEAT) > 0);
}

static int PiKan(const BuiltinCall &c) {
  int32_t tile = ArgInt(c, 1);
  int32_t seat = SeatArg(c, 0);
  // An absent seat becomes -1 and so shares the refusal of a failed kan; a result of 0 or more is
  // stored and pushed.
  int result = seat < 0 ? -1 : MahjongDoKan(seat, tile);
  return result < 0 ? Refused() : Stored(result);
}

static int PiPon(const BuiltinCall &c) {
  int32_t tile = ArgInt(c, 1);
  int32_t seat = SeatArg(c, 0);
  // The seat test comes first, so MahjongDoPon is not called for an absent seat. Success and
  // refusal both push 0; the script can tell them apart only by its variables.
  if (seat < 0 || MahjongDoPon(seat, tile) < 0) return Refused();
  return Stored(0);
}

static int PiChi(const BuiltinCall &c) {
  int32_t tile = ArgInt(c, 1), startKind = ArgInt(c, 2);
  int32_t seat = SeatArg(c, 0);
  if (seat < 0 || MahjongDoChi(seat, tile, startKind) < 0) return Refused();
  return Stored(0);
}

static int IsFuriten(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 0);
  return seat < 0 ? Refused() : Stored(MahjongIsFuriten(seat));
}

static int ChkIsTenpai(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 0);
  return seat < 0 ? Refused() : Stored(MahjongSeatWaits(seat));
}

static int ChkYakuHantei(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 0);
  return seat < 0 ? Refused() : Stored(MahjongEvaluateSeat(seat));
}

static int GetYakuStat(const BuiltinCall &) {
  MahjongLoadState();
  MahjongGetYakuStat();
  return Stored(0);
}

static int ThinkComSute(const BuiltinCall &c) {
  // The 1 refuses seat 3 as well: the computers' arrays hold rows for seats 0 to 2 only.
  int32_t seat = SeatArg(c, 1);
  return seat < 0 ? Refused() : Stored(ComDraw(seat));
}

static int GetSutepos(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 1);
  return seat < 0 ? Refused() : Stored(ComDiscardPosition(seat));
}

static int ComSetTenpaiBuiltin(const BuiltinCall &c) {
  int32_t tile = ArgInt(c, 1);
  int32_t seat = SeatArg(c, 1);
  return seat < 0 ? Refused() : Stored(ComSetTenpai(seat, tile));
}

static int ComSetAgariBuiltin(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 1);
  return seat < 0 ? Refused() : Stored(ComSetAgari(seat));
}

static int ComSetPreTe(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 1);
  if (seat < 0) return Refused();
  ComShowHand(seat);
  return Stored(0);
}

static int ThinkComPon(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 1);
  return seat < 0 ? Refused() : Stored(ComTryPon(seat));
}

static int ThinkComChi(const BuiltinCall &c) {
  int32_t seat = SeatArg(c, 1);
  return seat < 0 ? Refused() : Stored(ComTryChi(seat));
}

static int RyuukyokuKeisan(const BuiltinCall &) {
  MahjongLoadState();
  int dealerTenpai = MahjongSettleExhaustiveDraw();
  // The settlement gives -1 when dor_mode is not 2 to 4, and no score has changed then. Otherwise
  // 1 or 0 says whether the dealer was tenpai.
  return dealerTenpai < 0 ? Refused() : Stored(dealerTenpai);
}

static int PiShuffle(const BuiltinCall &) {
  MahjongLoadState();
  int32_t draws = MahjongShuffleWall(MahjongState().dor_mode);
  // A negative result leaves pi_tumo_nokori alone. Otherwise the number of draws goes into the
  // mirror first, so that the store passes it to the script.
  if (draws < 0) return Refused();
  MahjongState().pi_tumo_nokori = draws;
  return Stored(0);
}

static int GetPlayerPi(const BuiltinCall &) {
  MahjongLoadState();
  return Stored(MahjongPlayerDraw());
}

static int DoraAdd(const BuiltinCall &) {
  MahjongLoadState();
  MahjongAddDora();
  return Stored(0);
}

static int PiTumo(const BuiltinCall &) {
  MahjongLoadState();
  // When the wall has run dry the script receives MJ_LIST_END instead of a tile.
  return Stored(MahjongDrawTile());
}

static int PiGet(const BuiltinCall &c) {
  int32_t kind = ArgInt(c, 0);
  MahjongLoadState();
  // Unlike the other refusals this one pushes MJ_LIST_END, the value that stands for no tile;
  // nothing is stored.
  if (!IsTileKind(kind)) return PushedInt(MJ_LIST_END);
  return Stored(MahjongTakeTileKind(kind));
}

static int PiReturn(const BuiltinCall &c) {
  int32_t tile = ArgInt(c, 0);
  MahjongLoadState();
  return MahjongReturnTile(tile) ? Stored(0) : Refused();
}

// The letters give one "i" for each int the handler reads with ArgInt, so the two must change
// together.
static const BuiltinEntry kMahjongBuiltins[] = {
    BUILTIN("set_com_end", "", SetComEnd),
    BUILTIN("kaze_set", "", KazeSet),
    BUILTIN("pi_sort", "i", PiSort),
    BUILTIN("my_haipai_kettei", "", MyHaipaiKettei),
    BUILTIN("get_player_can_reach", "", CanReach),
    BUILTIN("get_player_can_kan", "i", CanKan),
    BUILTIN("get_player_can_agari", "", CanAgari),
    BUILTIN("pi_kan", "ii", PiKan),
    BUILTIN("pi_pon", "ii", PiPon),
    BUILTIN("pi_chi", "iii", PiChi),
    BUILTIN("is_furiten", "i", IsFuriten),
    BUILTIN("chk_is_tenpai", "i", ChkIsTenpai),
    BUILTIN("chk_yaku_hantei", "i", ChkYakuHantei),
    BUILTIN("get_yaku_stat", "", GetYakuStat),
    BUILTIN("think_com_sute", "i", ThinkComSute),
    BUILTIN("get_sutepos", "i", GetSutepos),
    BUILTIN("com_set_tenpai", "ii", ComSetTenpaiBuiltin),
    BUILTIN("com_set_agari", "i", ComSetAgariBuiltin),
    BUILTIN("com_set_pre_te", "i", ComSetPreTe),
    BUILTIN("think_com_pon", "i", ThinkComPon),
    BUILTIN("think_com_chi", "i", ThinkComChi),
    BUILTIN("ryuukyoku_keisan", "", RyuukyokuKeisan),
    BUILTIN("pi_shuffle", "", PiShuffle),
    BUILTIN("get_player_pi", "", GetPlayerPi),
    BUILTIN("dora_add", "", DoraAdd),
    BUILTIN("pi_tumo", "", PiTumo),
    BUILTIN("pi_get", "i", PiGet),
    BUILTIN("pi_return", "i", PiReturn),
};

// The count comes from the array size, so a new row needs no other change here.
void RegisterMahjongBuiltins() { RegisterBuiltins(kMahjongBuiltins, int(sizeof kMahjongBuiltins / sizeof *kMahjongBuiltins)); }
