// Fuzz harness: mahjong state from script variables. Every variable the engine looks
// up is made from the input on first sight (missing, an int or float, an int or float
// array of any shape up to 3 x 14, or a string), the mirror is loaded, every seat's
// hand is shape-tested, its waits found and evaluated, the result exported; then the
// wall is shuffled for the loaded player count and the rest of the input is a list of
// play operations (draws, returns, takes, the player's calls and tests, the computers'
// decisions) with seats and tiles of its own, each admitted by the seat rule of the
// built-ins; finally the mirror is stored back through the same variables.
#include <stdint.h>
#include <stdlib.h>

#include <map>
#include <vector>

#include "core/util/byte_cursor.h"
#include "core/util/random.h"
#include "mahjong/com_players.h"
#include "mahjong/hand_eval.h"
#include "mahjong/mj_builtins.h"
#include "mahjong/mj_seats.h"
#include "mahjong/mj_wall.h"
#include "mahjong/mj_wall_play.h"
#include "mahjong/player_ops.h"
#include "mahjong/mj_state.h"
#include "mahjong/mj_vars.h"

struct FakeVar {
  int32_t type;
  int32_t word;
  int32_t dims[3];
  std::vector<int32_t> elements;  // dims[0] * dims[1] * dims[2], as the interpreter allocates
};

static ByteCursor g_in;
static std::map<uint64_t, FakeVar> g_vars;

// Small values and tile ids mostly; 0x7FFF escapes to any 32-bit value.
static int32_t Value() {
  int32_t v = ReadI16(g_in);
  return v == 0x7FFF ? ReadI32(g_in) : v;
}

static int Find(uint32_t hash, int32_t scope, MahjongVarRef *out) {
  uint64_t key = uint64_t(hash) << 1 | uint64_t(scope & 1);
  auto it = g_vars.find(key);
  if (it == g_vars.end()) {
    uint8_t form = ReadU8(g_in);
    if (form % 8 == 7) return 0;  // not declared
    FakeVar v = {};
    v.type = form % 8 < 6 ? form % 8 : 3;
    v.word = Value();
    if (v.type >= 3) {
      uint8_t shape = ReadU8(g_in);
      v.dims[0] = 1 + shape % 2;
      v.dims[1] = 1 + (shape >> 1) % 3;
      v.dims[2] = 1 + ReadU8(g_in) % 45;
      v.elements.resize(size_t(v.dims[0]) * v.dims[1] * v.dims[2]);
      for (int32_t &e : v.elements) e = Value();
    }
    it = g_vars.emplace(key, v).first;
  }
  FakeVar &v = it->second;
  out->type = v.type;
  out->word = &v.word;
  out->elements = (v.type == 3 || v.type == 4) && !v.elements.empty() ? v.elements.data() : nullptr;
  for (int k = 0; k < 3; ++k) out->dims[k] = v.dims[k];
  return 1;
}

static void ShowError(const char *) {}

// One play operation; seats pass the check the built-ins make before they use one.
static void PlayStep() {
  uint8_t op = ReadU8(g_in);
  int32_t seat = static_cast<int8_t>(ReadU8(g_in));
  int32_t v = Value(), w = Value();
  int present = IsPresentSeat(seat), computer = present && seat != MJ_PLAYER_SEAT;
  switch (op % 26) {
    case 0: MahjongDrawTile(); break;
    case 1: MahjongReturnTile(v); break;
    case 2: MahjongReserveTile(v); break;
    case 3: MahjongTakeTileKind(v); break;
    case 4: MahjongTakeFreeTileKind(v); break;
    case 5: MahjongPlayerDraw(); break;
    case 6: MahjongAddDora(); break;
    case 7: MahjongSettleExhaustiveDraw(); break;
    case 8: MahjongSetWinds(); break;
    case 9: MahjongDealPlayer(); break;
    case 10: MahjongCanReach(); break;
    case 11: MahjongCanKan(v); break;
    case 12: if (present) MahjongDoKan(seat, v); break;
    case 13: if (present) MahjongDoPon(seat, v); break;
    case 14: if (present) MahjongDoChi(seat, v, w); break;
    case 15: if (present) MahjongIsFuriten(seat); break;
    case 16: if (present) MahjongSeatWaits(seat); break;
    case 17: if (computer) ComDraw(seat); break;
    case 18: if (computer) ComDiscardPosition(seat); break;
    case 19: if (computer) ComSetTenpai(seat, v); break;
    case 20: if (computer) ComSetAgari(seat); break;
    case 21: if (computer) ComShowHand(seat); break;
    case 22: if (computer) ComTryPon(seat); break;
    case 23: if (computer) ComTryChi(seat); break;
    case 24: if (present) SortConcealedPart(MahjongState().my_pre_te, MahjongState().my_naki_flag); break;
    default: MahjongShuffleWall(v); break;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  g_in = MakeCursor(data, size);
  g_vars.clear();
  static const MahjongVarAccess access = {Find, ShowError};
  MahjongSetVarAccess(&access);
  MahjongResetEngineState();
  MahjongLoadState();
  for (int seat = -1; seat <= 4; ++seat) {
    if (MahjongPrepareSeat(seat)) {
      HandEvalContext &context = GetHandEvalContext();
      CheckAgariShape(context);
      FindWaits(context);
    }
    MahjongEvaluateSeat(seat);
    MahjongGetYakuStat();
  }
  RandSeed(ReadU32(g_in));
  MahjongShuffleWall(MahjongState().dor_mode);
  for (int step = 0; step < 200 && CursorHas(g_in, 4); ++step) PlayStep();
  MahjongStoreState();
  MahjongSetVarAccess(nullptr);
  return 0;
}
