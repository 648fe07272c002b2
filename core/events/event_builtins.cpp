// The event built-ins: installing and removing handlers by event name, and raising an
// event from a script (do_event and do_event_single clean their own arguments).
#include "core/events/events.h"

#include "core/interp/builtin_table.h"
#include "core/interp/script_error.h"
#include "core/interp/script_exec.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/crc.h"

// Hooks belong to the thread that calls the built-in, and the event name travels only as its
// CRC-32. The hook and release handlers read their arguments in place and push 0, while the
// raising ones pop their leading arguments, so that just the event's values are left on top of the
// stack for the delivery code to take.
static int EventHook(const BuiltinCall &c) {
  HookEvent(Crc32String(ArgText(c, 0)), FindFunction(uint32_t(ArgInt(c, 1))), 0);
  PushInt(0);
  return 0;
}

// An entry at the head is the first one FireEvent visits, so its frame ends up beneath the later
// ones and its handler runs after theirs.
static int EventHookAfter(const BuiltinCall &c) {
  HookEvent(Crc32String(ArgText(c, 0)), FindFunction(uint32_t(ArgInt(c, 1))), 1);
  PushInt(0);
  return 0;
}

// Removal compares handler pointers, so the lookup has to give the same address that was hooked.
// Duplicate entries go together; permanent ones stay.
static int EventRelease(const BuiltinCall &c) {
  UnhookEvent(Crc32String(ArgText(c, 0)), LookupFunction(uint32_t(ArgInt(c, 1)), CurrentFrame()->block));
  PushInt(0);
  return 0;
}

// Take the leading argument off the stack: the key of an event name, a thread id.
static uint32_t TakeName() {
  // The text is hashed before the pop gives up the item that holds it.
  uint32_t key = Crc32String(ItemText(*StackTop()));
  PopValue();
  return key;
}

static int32_t TakeInt() {
  const Item &top = *StackTop();
  int32_t v = top.type == TYPE_INT ? top.value.i : top.type == TYPE_FLOAT ? FloatToIntTrunc(WordFloat(top.value)) : 0;
  PopValue();
  return v;
}

static void DoEvent(int32_t n, int discard) {
  if (n < 1) {
    ScriptError("do_event : イベント名がありません");
    if (!discard) PushInt(0);
    return;
  }
  // n counts the name too: for ("x", 5, 6) n is 3, and 2 values remain for FireEvent. It pushes
  // the result before it opens handler frames, which may lie on this same stack.
  uint32_t key = TakeName();
  FireEvent(key, n - 1, !discard);
}

static void DoEventSingle(int32_t n, int discard) {
  if (n < 2) {
    ScriptError("do_event_single : スレッドとイベント名がありません");
    // No dispatcher epilogue follows a self-cleaning call, so the 0 or 1 arguments present are
    // dropped here.
    int32_t base = StackPointer() - n;
    StackDrop(base, StackPointer(), 1);
    if (!discard) PushInt(0);
    return;
  }
  int32_t id = TakeInt();
  if (id == -1) id = CurrentThread()->id;
  uint32_t key = TakeName();
  FireEventToThread(key, id, n - 2, !discard);
}

static constexpr BuiltinEntry kEventBuiltins[] = {
    BUILTIN("event_hook", "sh", EventHook),
    BUILTIN("event_hook_after", "sh", EventHookAfter),
    BUILTIN("event_release", "sh", EventRelease),
    BUILTIN_SELF_CLEANING("do_event", "s...", DoEvent),
    BUILTIN_SELF_CLEANING("do_event_single", "is...", DoEventSingle),
};

void RegisterEventBuiltins() { RegisterBuiltins(kEventBuiltins, int(sizeof kEventBuiltins / sizeof *kEventBuiltins)); }
