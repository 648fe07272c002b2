// Built-in calls: key lookup, the waiting protocol and the epilogue.
#include "core/builtin_dispatch.h"

#include <stdint.h>

#include "core/interp_loop.h"
#include "core/script_error.h"
#include "core/script_exec.h"
#include "core/script_stack.h"
#include "core/script_thread.h"

// Reads a key and an argument count, faults on a count outside the frame's values, and otherwise
// reports the key as undefined and pushes 0.
void CallBuiltin(int discard) {
  uint32_t key;
  int16_t n;
  if (!FetchU32(&key) || !FetchI16(&n)) return;
  if (n < 0 || n > FrameValueCount()) {
    ScriptFault("組み込み関数[%08X]の引数の数[%d]が正しくありません", key, n);
    return;
  }
  // Taken before the push: with n = 2 and a stack pointer of 7, base is 5.
  int32_t base = StackPointer() - n;
  ScriptError("組み込み関数[%08X]は定義されていません", key);
  PushInt(0);
  StackDrop(base, StackPointer(), discard);
}
