// Test harness for the interpreter: fresh state, a driven clock and file objects.
#include "tests/core/interp_support/interp_env.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>

#include "core/util/crc.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/interp_state.h"
#include "core/platform/interp_host.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_error.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_vars.h"
#ifdef _WIN32
#include "tests/support/box_script.h"
#endif

// Gives the interpreter a test clock, a plain file source and its own input and text hooks, then
// starts and runs script threads on them. InterpFresh resets the interpreter and installs these
// parts, so it has to come before the start helpers. StartAt points the first frame of a new
// thread at code, and RunAll then drives the loop while CountPass counts passes and ends the run
// at the budget. What the scripts did is read back from their variables, the recorded marks and
// the error count.
static uint32_t g_now;
static int g_passes, g_maxPasses;
static int g_errorBase;
static std::map<std::string, uint64_t> g_times;
static std::vector<Mark> g_marks;
static void (*g_textHandler)(const char *);

static uint32_t Now() { return g_now; }
// A sleep of zero or less still advances the clock by 1 ms; otherwise a loop waiting for a wake
// time would see the same time for good.
static void Sleep(int ms) { g_now += uint32_t(ms > 0 ? ms : 1); }

static int Exists(const char *name) {
  FILE *f = fopen(name, "rb");
  if (f) fclose(f);
  return f != nullptr;
}
static void Mount() {}
// A name without a set time reports 1, so repeated lookups look unchanged. Setting 2 makes the
// object look changed and forces a reload. The name must match the requested one exactly,
// extension included.
static uint64_t LooseTime(const char *name) {
  auto it = g_times.find(name);
  return it == g_times.end() ? 1 : it->second;
}
static uint8_t *ReadAll(const char *name, size_t *size) {
  FILE *f = fopen(name, "rb");
  if (!f) return nullptr;
  fseek(f, 0, SEEK_END);
  long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  // The extra byte keeps the request above zero for an empty file. The buffer is handed to the
  // caller and not freed here.
  uint8_t *data = static_cast<uint8_t *>(malloc(size_t(n) + 1));
  size_t got = fread(data, 1, size_t(n), f);
  fclose(f);
  *size = got;
  return data;
}
static const ObjectSource kSource = {Exists, Mount, LooseTime, ReadAll};

// Counted at the input step, which every pass has (fast passes too); ends the run once
// the pass budget is spent, so a test never loops for good.
static void CountPass() {
  if (++g_passes >= g_maxPasses) RequestReturnToTitle();
}

// A mark carries the number of input steps so far. Scripts run before that step, so a mark made in
// the first pass has pass 0.
static void TextCommand(const char *text, int size) {
  if (!strcmp(text, "y")) SetRunState(RUN_YIELD);
  else if (!strcmp(text, "mark")) g_marks.push_back({CurrentThread()->id, g_passes, GetFrameTime(), IntVar("@mark@GLOBAL")});
  else if (g_textHandler) g_textHandler(text);
}

std::vector<Mark> &Marks() { return g_marks; }
void SetTextCommandHandler(void (*handler)(const char *command)) { g_textHandler = handler; }

void InterpTearDown() { ResetInterpreter(); }

static void TraceNothing(const CallFrame *, const uint8_t *, uint16_t) {}
void UsePlainStepsOnly() { Interp().trace = TraceNothing; }

void InterpFresh() {
  ResetInterpreter();
  // Assigning a default set also drops hooks an earlier test installed, such as its key presses.
  Hooks() = InterpHooks();
  Hooks().input.snapshotInput = CountPass;
  Hooks().text.textCommand = TextCommand;
  g_marks.clear();
  g_textHandler = nullptr;
  g_passes = 0;
  ForceDiagMode(0);
  g_now = 1000;
  SetSystemClock(Now, Sleep);
  SetObjectSource(&kSource);
  g_times.clear();
  // Errors are counted from this total, so 7 now and 8 later reads as 1.
  g_errorBase = ScriptErrorCount();
  HostResetBoxCount();
#ifdef _WIN32
  BoxScriptClear();
  BoxScriptSetAnswers(nullptr);
#endif
}

void SetTestClock(uint32_t now) { g_now = now; }
uint32_t TestClock() { return g_now; }
void SetLooseTime(const char *objectName, uint64_t time) { g_times[objectName] = time; }

ScriptThread *StartAt(int32_t id, const char *object, const char *function) {
  ObjRecord *o = DorvakObj(object);
  ScriptThread *t = NewScriptThread(id);
  // The code stays null when no function is named and the object's entry is negative. The thread
  // is not made current here; StartMain does that.
  uint8_t *code = nullptr;
  if (function) code = LookupFunction(Crc32String(function), o->block);
  else if (o->entry >= 0) code = o->code + o->entry;
  SetFrameCode(&t->frames[0], code);
  return t;
}

ScriptThread *BareMain() {
  ScriptThread *t = NewScriptThread(0);
  SwitchThread(t);
  return t;
}

ScriptThread *StartMain(const char *object) {
  ScriptThread *t = StartAt(0, object, nullptr);
  SwitchThread(t);
  return t;
}

int RunAll(int maxPasses) {
  g_passes = 0;
  g_maxPasses = maxPasses;
  return RunScripts();
}

int PassCount() { return g_passes; }

Item *Var(const char *decorated) { return FindEternalOrGlobal(Crc32String(decorated)); }

int32_t IntVar(const char *decorated) {
  Item *v = Var(decorated);
  return (v && v->type == TYPE_INT) ? v->value.i : INT_MIN;
}

float FloatVar(const char *decorated) {
  Item *v = Var(decorated);
  return (v && v->type == TYPE_FLOAT) ? WordFloat(v->value) : -12345.0f;
}

std::string TextVar(const char *decorated) {
  Item *v = Var(decorated);
  return (v && v->type == TYPE_STRING) ? ItemText(*v) : "<none>";
}

int ErrorsSeen() { return ScriptErrorCount() - g_errorBase; }
std::string LastError() { return LastScriptError(); }
int LiveObjects() { return LiveStringObjects() + LiveArrayObjects(); }

void InterpTest::SetUp() { InterpFresh(); }

void InterpTest::TearDown() {
  // Globals may rightly hold strings until this call, so the leak check has to follow it.
  InterpTearDown();
  EXPECT_EQ(LiveObjects(), 0);
}

int Hits(const std::string &name) {
  int32_t v = IntVar(("@hit_" + name + "@GLOBAL").c_str());
  return v == INT_MIN ? 0 : v;
}
