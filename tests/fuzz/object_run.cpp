// The bounded run of a compiled object shared by the object harnesses: the object as
// the loader reads it, then a run in development mode (so every script error is
// formatted and reported) with the built-ins the harness registered: the main thread
// starts at the entry point or the first function and runs with an instruction budget
// (kept by the instruction trace) and a pass budget, so an endless script ends. Boxes
// are answered with Retry until the program would ask for good; then the program ends
// (Cancel), which here ends the input. After a run that did not end the program, every
// string and array must be released.
#include "tests/fuzz/object_run.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/interp/debug_log.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/interp_state.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_value.h"
#include "tests/fuzz/fuzz_host.h"

enum { INSTRUCTIONS = 20000, PASSES = 64 };

static const uint8_t *g_data;
static size_t g_size;
static int g_passes;
static int g_instructions;

static int Exists(const char *name) { return !strcmp(name, "FUZZ.DVO"); }
static void Mount() {}
static uint64_t LooseTime(const char *) { return 0; }
static uint8_t *ReadAll(const char *name, size_t *size) {
  if (!Exists(name)) return nullptr;
  uint8_t *copy = static_cast<uint8_t *>(malloc(g_size ? g_size : 1));
  if (g_size) memcpy(copy, g_data, g_size);
  *size = g_size;
  return copy;
}
static const ObjectSource kSource = {Exists, Mount, LooseTime, ReadAll};

static void CountPass() {
  if (++g_passes >= PASSES) RequestReturnToTitle();
}

// Past the budget every instruction ends the run; one that sets another run state
// (a yield) only ends the thread's turn, and the pass budget ends the run after that.
static void CountInstruction(const CallFrame *, const uint8_t *, uint16_t) {
  if (++g_instructions > INSTRUCTIONS) SetRunState(RUN_OVER);
}

static void Run() {
  ObjRecord *o = DorvakObj("fuzz");
  uint8_t *code = o->entry >= 0 ? o->code + o->entry : o->functionCount ? o->code + o->functions[0].offset : nullptr;
  if (!code) return;
  ScriptThread *t = NewScriptThread(0);
  SetFrameCode(&t->frames[0], code);
  SwitchThread(t);
  RunScripts();
}

void FuzzRunObject(const uint8_t *data, size_t size, void (*installHooks)()) {
  ObjectImage image;
  if (!ParseObjectImage(data, size, &image)) return;  // the loader's retry box, tested elsewhere
  g_data = data;
  g_size = size;
  g_passes = 0;
  g_instructions = 0;
  ResetInterpreter();
  Interp().trace = CountInstruction;
  Hooks() = InterpHooks();
  if (installHooks) installHooks();
  Hooks().input.snapshotInput = CountPass;
  ForceDiagMode(0);
  SetDebugLogFolder("/nonexistent-dorvak-fuzz/");
  SetObjectSource(&kSource);
  FuzzHostBegin();
  int ended = 0;
  try {
    Run();
  } catch (const FuzzProgramEnd &) {
    ended = 1;
  }
  ResetInterpreter();
  if (!ended && LiveStringObjects() + LiveArrayObjects() != 0) abort();  // a reference was lost
}
