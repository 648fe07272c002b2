// Interpreter speed: the counting loop (s = s + i % 7 over locals, 2*10^7 iterations,
// assembled from interp_loop.dva at build time) run by the interpreter's tick loop,
// and the same loop in Lua 5.4, started as a child process in the same run. The
// figure is the interpreter's time as a multiple of Lua's.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include <string>

#include "core/interp/diag_mode.h"
#include "core/interp/interp_loop.h"
#include "core/interp/interp_state.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_vars.h"
#include "core/util/crc.h"
#include "tests/bench/bench.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

const int32_t kIterations = 20000000;
const long long kExpectedSum = 59999997;  // the sum of i % 7 for i below 2*10^7

int Exists(const char *) { return 1; }
void Mount() {}
uint64_t LooseTime(const char *) { return 0; }
uint8_t *ReadLoop(const char *, size_t *size) {
  FILE *f = fopen(DORVAK_BENCH_LOOP_OBJECT, "rb");
  if (!f) return nullptr;
  uint8_t *data = static_cast<uint8_t *>(malloc(65536));
  *size = data ? fread(data, 1, 65536, f) : 0;
  fclose(f);
  return data;
}
const ObjectSource kLoopSource = {Exists, Mount, LooseTime, ReadLoop};

// Processor time of this thread, as Lua's os.clock counts its own: on a busy machine
// neither figure holds the time other programs took.
double ThreadSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return BenchNowSeconds();
  auto seconds = [](const FILETIME &t) { return (double(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) * 1e-7; };
  return seconds(kernel) + seconds(user);
}

// Processor seconds the interpreter takes for the loop; -1 when the sum comes out wrong.
double RunLoop() {
  ResetInterpreter();
  ForceDiagMode(1);
  SetObjectSource(&kLoopSource);
  ObjRecord *o = DorvakObj("loop");
  ScriptThread *t = NewScriptThread(0);
  SetFrameCode(&t->frames[0], o->code + o->entry);
  double start = ThreadSeconds();
  RunScripts();
  double spent = ThreadSeconds() - start;
  Item *s = FindEternalOrGlobal(Crc32String("@s@GLOBAL"));
  int ok = s && s->type == TYPE_INT && s->value.i == kExpectedSum;
  ResetInterpreter();
  SetObjectSource(nullptr);
  return ok ? spent : -1.0;
}

// Processor seconds Lua 5.4 takes for the same loop by its own clock; -1 when it
// cannot run.
double RunLua() {
  FILE *f = fopen("bench_loop.lua", "w");
  if (!f) return -1.0;
  fprintf(f,
          "local n = %d\n"
          "local t0 = os.clock()\n"
          "local s, i = 0, 0\n"
          "repeat s = s + i %% 7; i = i + 1 until not (i < n)\n"
          "local out = io.open('bench_loop.out', 'w')\n"
          "out:write(string.format('%%.6f %%d\\n', os.clock() - t0, s))\n"
          "out:close()\n",
          kIterations);
  fclose(f);
  remove("bench_loop.out");
  // A host program started from Wine gets none of our standard handles, and Wine does
  // not wait for it: Lua writes its figure into a file, which is awaited here.
  const char *lua = getenv("DORVAK_LUA");
  RunChild(lua ? lua : "/usr/bin/lua5.4", "bench_loop.lua");
  double start = BenchNowSeconds();
  while (BenchNowSeconds() - start < 60.0) {
    std::string out = ReadWholeFile("bench_loop.out");
    double seconds = -1.0;
    long long sum = 0;
    if (!out.empty() && out.back() == '\n' && sscanf(out.c_str(), "%lf %lld", &seconds, &sum) == 2)
      return sum == kExpectedSum ? seconds : -1.0;
    Sleep(20);
  }
  return -1.0;
}

// The best of several rounds of each, taken in turn, so that a busy moment of the
// machine weighs on both alike.
int BestOfTurns(int rounds, double *lua, double *mine) {
  *lua = *mine = -1.0;
  for (int k = 0; k < rounds; ++k) {
    double l = RunLua(), m = RunLoop();
    if (l < 0 || m < 0) return l < 0 ? 1 : 2;
    if (*lua < 0 || l < *lua) *lua = l;
    if (*mine < 0 || m < *mine) *mine = m;
  }
  return 0;
}

}  // namespace

BENCH(interp_counting_loop) {
  double lua, mine;
  int failed = BestOfTurns(5, &lua, &mine);
  if (failed == 2) {
    printf("interp: the counting loop gave a wrong sum\n");
    return;
  }
  if (failed == 1) {
    printf("interp: lua5.4 did not run (set DORVAK_LUA to its host path)\n");
    return;
  }
  BenchReport("interp: Lua 5.4 counting loop (the anchor)", lua * 1000.0, "ms");
  BenchReport("interp: counting loop, time as a multiple of Lua", mine / lua, "x Lua");
}
