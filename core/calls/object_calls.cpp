// The built-ins that load an object by name and call its entry point or one of its
// functions in a new frame, or that replace the current thread's execution with it.
// All of them clean their own arguments.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "core/calls/calls.h"
#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_call.h"
#include "core/interp/script_error.h"
#include "core/interp/script_exec.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/crc.h"
#include "core/util/sjis.h"

static const char kNoEntry[] = "[%s]実行関数が設定されていません。";

// The object name a script passed (at most 259 bytes), taken off the stack.
static void TakeFileName(char *out /* 260 */) {
  SjisCopy(out, 260, ItemText(*StackTop()));
  PopValue();
}

static uint32_t TakeFunctionHash(int byName) {
  const Item &top = *StackTop();
  uint32_t hash = byName ? Crc32String(ItemText(top))
                         : top.type == TYPE_INT ? uint32_t(top.value.i)
                         : top.type == TYPE_FLOAT ? uint32_t(FloatToIntTrunc(WordFloat(top.value))) : 0u;
  PopValue();
  return hash;
}

// Releases the top count values and leaves 0 when the call keeps its result.
static void DropValues(int32_t count, int discard) {
  for (int32_t k = 0; k < count; ++k) PopValue();
  if (!discard) PushInt(0);
}

// The development-mode recompile and load; it sees the bare object name only, never a
// folder.
static void LoadObjectHook(const char *given) {
  char bare[128];
  MakeObjectName(given, bare);
  Hooks().program.loadObject(bare);
}

// call, load_library, call_sub and call_sub_str: lead arguments 1 (file) or 2 (file,
// function), the rest become the callee's arguments.
static void CallInObject(int32_t n, int discard, int lead, int byName, const char *builtin) {
  if (n < lead) {
    ScriptError("%s : 引数が足りません", builtin);
    DropValues(n, discard);
    return;
  }
  char name[260];
  TakeFileName(name);
  uint32_t hash = lead == 2 ? TakeFunctionHash(byName) : 0;
  int32_t argc = n - lead;
  LoadObjectHook(name);
  ObjRecord *o = DorvakObj(name);
  if (!o || o->entry < 0) {
    ScriptError(kNoEntry, name);
    DropValues(argc, discard);
    return;
  }
  if (!OpenCallFrame(argc, discard)) return;
  CallFrame *callee = CurrentFrame();
  SetFrameCode(callee, o->code + o->entry);
  // From inside the loaded object, so its own definition is found first.
  if (lead == 2) SetFrameCode(callee, FindFunction(hash));
}

static void Call(int32_t n, int discard) { CallInObject(n, discard, 1, 0, "call"); }
static void LoadLibrary(int32_t n, int discard) { CallInObject(n, discard, 1, 0, "load_library"); }
static void CallSub(int32_t n, int discard) { CallInObject(n, discard, 2, 0, "call_sub"); }
static void CallSubStr(int32_t n, int discard) { CallInObject(n, discard, 2, 1, "call_sub_str"); }

// The values of an exec, moved off the stack before the thread's reset releases it.
struct MovedValues {
  std::vector<Item> items;
  explicit MovedValues(int32_t count) {
    if (count <= 0) return;
    ScriptThread *t = CurrentThread();
    CallFrame *f = CurrentFrame();
    items.assign(t->stack + f->sp - count, t->stack + f->sp);
    f->sp -= count;
  }
  ~MovedValues() {
    for (Item &it : items) ReleaseValue(&it);
  }
};

// Frame 0 of the reset thread continues at the address with the values as arguments;
// the thread's turn ends and it goes on there on its next turn.
static void ContinueReset(ScriptThread *t, uint8_t *address, const MovedValues &values) {
  if (address) {
    SetFrameCode(&t->frames[0], address);
    if (!PushArgumentBlock(t, values.items.data(), int32_t(values.items.size())))
      ScriptFault("exec : スタックに空きがありません");
  }
  SetRunState(RUN_YIELD);
}

static void Exec(int32_t n, int discard) {
  if (n < 1) {
    ScriptError("exec : 引数が足りません");
    DropValues(0, discard);
    return;
  }
  char name[260];
  TakeFileName(name);
  MovedValues values(n - 1);
  LoadObjectHook(name);
  ObjRecord *o = RunObjectEntry(name);  // resets the thread; reports a missing entry point
  ContinueReset(CurrentThread(), o && o->entry >= 0 ? o->code + o->entry : nullptr, values);
}

static void ExecFunc(int32_t n, int discard) {
  if (n < 1) {
    ScriptError("exec_func : 引数が足りません");
    DropValues(0, discard);
    return;
  }
  uint32_t hash = TakeFunctionHash(0);
  MovedValues values(n - 1);
  ScriptThread *t = CurrentThread();
  ResetThread(t);
  ContinueReset(t, FindFunction(hash), values);  // the reset frame has no code: every object
}

// thread_begin and thread_begin_child: a new thread at the function, looked up from the
// caller's code, with copies of the remaining values as its arguments.
static int BeginThread(const BuiltinCall &c, int child) {
  const char *builtin = child ? "thread_begin_child" : "thread_begin";
  if (c.n < 1) {
    ScriptError("%s : 引数が足りません", builtin);
    PushInt(0);
    return 0;
  }
  uint8_t *target = FindFunction(uint32_t(ArgInt(c, 0)));
  ScriptThread *t = NewScriptThread(-1);
  if (!t) {
    PushInt(0);
    return 0;
  }
  SetFrameCode(&t->frames[0], target);
  if (!PushArgumentBlock(t, StackSlot(c.base), c.n - 1)) {
    ScriptError("%s : スタックに空きがありません", builtin);
    FreeThread(t);
    PushInt(0);
    return 0;
  }
  if (child) t->owner = CurrentThread();
  PushInt(t->id);
  return 0;
}

static int ThreadBegin(const BuiltinCall &c) { return BeginThread(c, 0); }
static int ThreadBeginChild(const BuiltinCall &c) { return BeginThread(c, 1); }

static constexpr BuiltinEntry kCallBuiltins[] = {
    BUILTIN_SELF_CLEANING("call", "s...", Call),
    BUILTIN_SELF_CLEANING("load_library", "s...", LoadLibrary),
    BUILTIN_SELF_CLEANING("call_sub", "sh...", CallSub),
    BUILTIN_SELF_CLEANING("call_sub_str", "ss...", CallSubStr),
    BUILTIN_SELF_CLEANING("exec", "s...", Exec),
    BUILTIN_SELF_CLEANING("exec_func", "h...", ExecFunc),
    BUILTIN("thread_begin", "h...", ThreadBegin),
    BUILTIN("thread_begin_child", "h...", ThreadBeginChild),
};

void RegisterCallBuiltins() { RegisterBuiltins(kCallBuiltins, int(sizeof kCallBuiltins / sizeof *kCallBuiltins)); }
