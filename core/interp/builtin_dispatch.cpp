// Built-in calls: key lookup, the waiting protocol and the epilogue that leaves exactly
// the result (or nothing) where the arguments were.
#include "core/interp/builtin_dispatch.h"

#include <stdint.h>

#include "core/interp/builtin_shape.h"
#include "core/interp/builtin_table.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_loop.h"
#include "core/interp/opcodes.h"
#include "core/interp/script_error.h"
#include "core/interp/script_exec.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"

void CallBuiltin(uint16_t opcode) {
  int discard = opcode == OP_builtind;
  uint32_t key;
  int16_t n;
  if (!FetchU32(&key) || !FetchI16(&n)) return;
  if (n < 0 || n > FrameValueCount()) {
    ScriptFault("組み込み関数[%08X]の引数の数[%d]が正しくありません", key, n);
    return;
  }
  const BuiltinEntry *entry = FindBuiltin(key);
  CallFrame *frame = CurrentFrame();
  BuiltinCall call = {n, StackPointer() - n, discard};
  if (!entry) {
    ScriptError("組み込み関数[%08X]は定義されていません", key);
    PushInt(0);
    StackDrop(call.base, StackPointer(), discard);
    return;
  }
  // Checked when the call starts; a wait that is retried has a wake time set.
  if (!IsProductMode() && frame->wakeTime == 0) CheckBuiltinArguments(*entry, call);
  if (entry->selfCleaning) {
    entry->selfCleaning(n, discard);
    return;
  }
  if (entry->handler(call)) {
    // Waits: the same instruction runs again with the same arguments on a later pass.
    SetRunState(RUN_YIELD);
    frame->code -= 8;
    return;
  }
  if (CurrentFrame() != frame) return;  // the handler moved the thread elsewhere (reset)
  if (StackPointer() == call.base + n) PushInt(0);  // a handler that left no result gives 0
  StackDrop(call.base, StackPointer(), discard);
}
