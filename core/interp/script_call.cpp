// Calls, returns, argument checks and local variables.
#include "core/interp/script_call.h"

#include <string.h>

#include "core/util/byte_cursor.h"
#include "core/interp/interp_loop.h"
#include "core/interp/opcodes.h"
#include "core/interp/script_error.h"
#include "core/interp/script_exec.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"

// Moves control between script functions by opening and closing frames on the thread's one value
// stack. A call pushes the argument count above the arguments, opens the callee's frame and lowers
// the caller's sp below them all, so the return finds everything to clear from there up. With two
// arguments in slots 3 and 4, the count lands in slot 5 and the caller's sp drops from 6 to 3. The
// callee then checks its arguments and pushes its locals, and its return moves the top value down
// to the caller's sp.
int OpenCallFrame(int32_t argc, int discard) {
  ScriptThread *t = CurrentThread();
  if (!t || !EnsureStackRoom()) {
    ScriptFault("スタックに空きがありません");
    return 0;
  }
  PushInt(argc);
  CallFrame *caller = CurrentFrame();
  caller->discard = discard;
  PushCallFrame(t);
  caller->sp -= argc + 1;
  return 1;
}

void ExecuteScriptCall(uint16_t opcode) {
  int discard = opcode == OP_calld;
  uint32_t hash;
  uint8_t *targetOperand = nullptr;
  if (!FetchU32(&hash) || !(targetOperand = FetchBytes(4))) return;
  int16_t argc;
  if (!FetchI16(&argc)) return;
  if (argc < 0 || argc > FrameValueCount()) {
    ScriptFault("関数の引数の数[%d]が正しくありません", argc);
    return;
  }
  // Taken before the new frame opens, because CurrentFrame() is the callee afterwards.
  const CodeBlock *site = CurrentFrame()->block;
  if (!OpenCallFrame(argc, discard)) return;
  const CodeBlock *block = nullptr;
  uint8_t *target = ResolvedCallTarget(site, targetOperand, &block);
  CallFrame *callee = CurrentFrame();
  if (target) {  // the block is known from the site's ticket: no search
    callee->code = target;
    callee->block = block;
    return;
  }
  target = FindFunction(hash);
  StoreCallTarget(site, targetOperand, target);
  SetFrameCode(callee, target);
}

// Only opens the frame: the function's code runs when the instruction loop next steps the current
// frame.
void CallScriptFunction(uint32_t hash, int32_t argumentCount) {
  if (argumentCount < 0 || argumentCount > FrameValueCount() || !OpenCallFrame(argumentCount, 0)) return;
  SetFrameCode(CurrentFrame(), FindFunction(hash));
}

ObjRecord *RunObjectEntry(const char *name) {
  ObjRecord *o = DorvakObj(name);
  ScriptThread *t = CurrentThread();
  if (t) ResetThread(t);
  if (!o || o->entry < 0) {
    // Frame 0 keeps no code: the thread's next turn returns at depth 0 and it ends.
    ScriptError("[%s]実行関数が設定されていません。", name);
    return o;
  }
  if (t) SetFrameCode(&t->frames[0], o->code + o->entry);
  return o;
}

// The state change of a return at depth 0.
static void ReturnAtDepthZero(ScriptThread *t, CallFrame *f) {
  switch (t->state) {
    case THREAD_RUNNING: t->state = THREAD_TERMINATING; break;
    case THREAD_RUNNING_HOOKS: t->state = THREAD_HOOKS_DONE; break;
    case THREAD_RESTARTING: t->state = THREAD_FINISHED; break;
    case THREAD_TERMINATING:
    case THREAD_HOOKS_DONE:
      if (f->code) f->code -= 2;  // run the return again after the bookkeeping
      break;
    default: break;
  }
  SetRunState(RUN_TURN_OVER);
}

void ExecuteReturn() {
  ScriptThread *t = CurrentThread();
  for (;;) {
    CallFrame *f = CurrentFrame();
    // A return hook is used up first: the frame goes on at the hook, and with the pointer cleared
    // the next return leaves the frame unless a new hook was set.
    if (f->returnHook) {
      SetFrameCode(f, f->returnHook);
      f->returnHook = nullptr;
      return;
    }
    if (t->depth == 0) {
      ReturnAtDepthZero(t, f);
      return;
    }
    CallFrame *caller = &t->frames[--t->depth];
    SetCurrentFrame(caller);
    // With from 3 and to 8, slots 3 to 6 are released, the result in slot 7 moves to slot 3 and sp
    // becomes 4.
    int32_t from = caller->sp, to = f->sp;
    if (caller->discard || to <= from) {
      for (int32_t k = from; k < to; ++k) ReleaseValue(&t->stack[k]);
      if (!caller->discard) {
        PushInt(0);  // the callee left nothing above the caller: its result is 0
      }
    } else {
      for (int32_t k = from; k < to - 1; ++k) ReleaseValue(&t->stack[k]);
      t->stack[from] = t->stack[to - 1];
      caller->sp = from + 1;
    }
    // A caller without code is unwound as well, by going round again.
    if (caller->code) return;
  }
}

void ExecuteArgumentCheck(uint16_t) {
  int16_t n;
  if (!FetchI16(&n)) return;
  uint8_t *types = FetchBytes(n > 0 ? size_t(n) : 0);
  if (!types) return;
  CallFrame *f = CurrentFrame();
  ScriptThread *t = CurrentThread();
  int32_t given = 0;
  if (f->base >= 1 && t->stack[f->base - 1].type == TYPE_INT) given = t->stack[f->base - 1].value.i;
  if (given > f->base - 1) given = f->base - 1;  // never more than the slots below the base
  if (given < n) {
    for (int k = 0; k < n; ++k)
      if (types[k] > TYPE_STRING_ARRAY) {
        ScriptFault("変数のタイプ[%d]が正しくありません", types[k]);
        return;
      }
    ScriptError("関数のパラメータが不足しています。");
    // Pushed last to first, so parameter 1 ends up just below the count, as in a real call. The
    // arguments that were given are not reused; they stay below the new base until the return
    // releases them.
    for (int k = n - 1; k >= 0; --k) {
      Item fresh = MakeIntItem(0);
      fresh.type = types[k];
      InitValueStorage(&fresh);
      PushValue(fresh);
    }
    PushInt(n);
    f = CurrentFrame();
    f->base = f->sp;
    return;
  }
  // Surplus arguments are not checked, and a wrong type is only reported: the function still runs.
  for (int i = 1; i <= n; ++i)
    if (t->stack[f->base - 1 - i].type != types[i - 1])
      ScriptError("関数のパラメータが(%d個中、%d番目)間違っています。", n, i);
}

void ExecuteLocals(uint16_t) {
  int16_t n;
  if (!FetchI16(&n)) return;
  uint8_t *types = FetchBytes(n > 0 ? size_t(n) : 0);
  if (!types) return;
  // All types are checked before the first push, so a bad list leaves no partial set of locals.
  for (int k = 0; k < n; ++k)
    if (types[k] > TYPE_STRING_ARRAY) {
      ScriptFault("変数のタイプ[%d]が正しくありません", types[k]);
      return;
    }
  for (int k = 0; k < n && GetRunState() == RUN_GO; ++k) {
    Item fresh = MakeIntItem(0);
    fresh.type = types[k];
    InitValueStorage(&fresh);
    PushValue(fresh);
  }
}
