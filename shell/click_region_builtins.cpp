// The click-region built-ins (areaevent_*) and the mouse position and button queries.
#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "shell/click_regions.h"
#include "shell/input_state.h"

// Lets scripts define click regions and poll them together with the mouse. Scripts reset the list,
// set an origin and add regions, then call areaevent_check repeatedly; each check yields at most
// one callback. Regions and origin belong to the current thread, whereas the default callbacks
// belong to the current call frame.
static int CurposX(const BuiltinCall &) { return PushedInt(MouseGameX()); }
static int CurposY(const BuiltinCall &) { return PushedInt(MouseGameY()); }

static int MouseButtonState(const BuiltinCall &) {
  static const struct { int code, bit; } kButtons[] = {{130, 1}, {131, 2}, {136, 4}, {33, 8}, {34, 16}};
  int32_t bits = 0;
  // Held codes combine into one mask: 130 and 136 together give 1 + 4 = 5.
  for (const auto &b : kButtons)
    if (KeyHeld(b.code)) bits |= b.bit;
  return PushedInt(bits);
}

static int AreaeventReset(const BuiltinCall &) {
  ResetClickRegions();
  return PushedInt(0);
}

static int AreaeventSetOrigin(const BuiltinCall &c) {
  ScriptThread *t = CurrentThread();
  // Clamping keeps the later sums of origin and region coordinates within 32 bits.
  t->clickOriginX = ClampClickCoord(ArgInt(c, 0));
  t->clickOriginY = ClampClickCoord(ArgInt(c, 1));
  return PushedInt(0);
}

static int AreaeventSet(const BuiltinCall &c) {
  ScriptThread *t = CurrentThread();
  ClickRegion r = {};
  r.id = ArgInt(c, 0);
  r.x = ArgInt(c, 1);
  r.y = ArgInt(c, 2);
  r.w = ArgInt(c, 3);
  r.h = ArgInt(c, 4);
  r.onEnter = uint32_t(ArgInt(c, 5));
  r.onLeave = uint32_t(ArgInt(c, 6));
  r.onClick = uint32_t(ArgInt(c, 7));
  r.key = ArgInt(c, 8);
  // The check neither enters nor clicks regions whose depth is below the current one, so a region
  // made at depth 2 stays quiet while a function at depth 3 runs the check.
  r.depth = t->depth;
  // AddClickRegion also returns 0 when memory runs out, so the count is what identifies a full
  // list before the limit is reported.
  if (!AddClickRegion(t, r) && ClickRegionCount(t) >= CLICK_REGION_LIMIT)
    ScriptError("areaevent_set : 領域は%d個までしか登録できません", int(CLICK_REGION_LIMIT));
  return PushedInt(0);
}

static int AreaeventSetDefault(const BuiltinCall &c) {
  CallFrame *f = CurrentFrame();
  // The slots follow the CLICK_DEFAULT values: left, right, third and per-frame.
  for (int k = 0; k < 4; ++k) f->clickDefault[k] = uint32_t(ArgInt(c, k));
  return PushedInt(0);
}

static void AreaeventCheck(int32_t n, int discard) {
  ScriptCallback callback = {};
  // The count is 0 or 1, so one callback structure is enough.
  int count = CheckClickRegions(&callback);
  FinishWithCallbacks("areaevent_check", n, discard, &callback, count);
}

static constexpr BuiltinEntry kClickRegionBuiltins[] = {
    BUILTIN("curpos_x", "", CurposX),
    BUILTIN("curpos_y", "", CurposY),
    BUILTIN("mouse_button_state", "", MouseButtonState),
    BUILTIN("areaevent_reset", "", AreaeventReset),
    BUILTIN("areaevent_setorigin", "ii", AreaeventSetOrigin),
    BUILTIN("areaevent_set", "iiiiihhh[i]", AreaeventSet),
    BUILTIN("areaevent_setdefault", "hh[h[h]]", AreaeventSetDefault),
    BUILTIN_SELF_CLEANING("areaevent_check", "", AreaeventCheck),
};

void RegisterClickRegionBuiltins() {
  RegisterBuiltins(kClickRegionBuiltins, int(sizeof kClickRegionBuiltins / sizeof *kClickRegionBuiltins));
}

// The hook lets the interpreter release a thread's regions without calling this subsystem
// directly.
void InstallClickRegionHooks() { Hooks().input.freeClickRegions = FreeClickRegions; }
