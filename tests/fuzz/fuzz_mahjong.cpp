// Fuzz harness: mahjong state from script variables. Every variable the engine looks
// up is made from the input on first sight (missing, an int or float, an int or float
// array of any shape up to 3 x 14, or a string), the mirror is loaded, every seat's
// hand is shape-tested, its waits found and evaluated, the result exported, and the
// mirror stored back through the same variables.
#include <stdint.h>
#include <stdlib.h>

#include <map>
#include <vector>

#include "core/util/byte_cursor.h"
#include "mahjong/hand_eval.h"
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  g_in = MakeCursor(data, size);
  g_vars.clear();
  static const MahjongVarAccess access = {Find, ShowError};
  MahjongSetVarAccess(&access);
  MahjongClearState();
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
  MahjongStoreState();
  MahjongSetVarAccess(nullptr);
  return 0;
}
