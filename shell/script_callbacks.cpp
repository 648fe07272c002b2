// Setting up script callbacks as calls made by the current frame.
#include "shell/script_callbacks.h"

#include "core/interp/script_call.h"
#include "core/interp/script_error.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"

void AddScriptCallback(ScriptCallback *list, int *count, int capacity, uint32_t hash, int32_t argc,
                       const int32_t *args) {
  if (!hash || *count >= capacity) return;
  ScriptCallback &c = list[(*count)++];
  c.hash = hash;
  c.argc = argc < 0 ? 0 : argc > SCRIPT_CALLBACK_MAX_ARGS ? SCRIPT_CALLBACK_MAX_ARGS : argc;
  for (int32_t k = 0; k < c.argc; ++k) c.args[k] = args[k];
}

// Opens a frame for the callback above the current frame; 0 when it cannot be nested.
static int OpenCallback(const char *builtin, const ScriptCallback &c, uint8_t *target, int discard) {
  ScriptThread *t = CurrentThread();
  if (t->depth + 1 >= MAX_CALL_FRAMES || !ReserveThreadStack(t, c.argc + 1)) {
    ScriptError("%s : 呼び出しが深すぎるため関数 [%08X] を呼べません", builtin, c.hash);
    return 0;
  }
  for (int32_t k = c.argc - 1; k >= 0; --k) PushInt(c.args[k]);
  if (!OpenCallFrame(c.argc, discard)) return 0;
  SetFrameCode(CurrentFrame(), target);
  return 1;
}

void FinishWithCallbacks(const char *builtin, int32_t n, int discard, const ScriptCallback *list, int count) {
  for (int32_t k = 0; k < n; ++k) PopValue();
  CallFrame *caller = CurrentFrame();
  // Every callback is looked up from the calling script's object, as its own call would be.
  const CodeBlock *from = caller ? (caller->block ? caller->block : FindCodeBlock(caller->code)) : nullptr;
  int opened = 0;
  for (int i = 0; caller && i < count; ++i) {
    const ScriptCallback &c = list[i];
    if (!c.hash) continue;
    uint8_t *target = LookupFunction(c.hash, from);
    if (!target) {
      ScriptError("%s : 関数 [%08X] がメモリ上に発見できませんでした", builtin, c.hash);
      continue;
    }
    // Only the first callback answers for the built-in: a later one's result would land
    // in the frame of the callback it is nested in, before that frame's locals.
    if (!OpenCallback(builtin, c, target, opened ? 1 : discard)) break;
    opened = 1;
  }
  if (!opened && !discard) PushInt(0);
}
