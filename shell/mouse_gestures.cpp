// The gesture records, the frame evaluation behind do_mouse_capture and the gesture
// built-ins.
#include "shell/mouse_gestures.h"

#include <string.h>

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_stack.h"
#include "shell/input_state.h"

// Turns button presses recorded between frames into an ordered list of script calls.
// GestureButtonDown and GestureButtonUp write only to the current record and the both-buttons
// flag; EvaluateGestures then compares that record with the previous frame's, fills the list and
// copies current over previous. DoMouseCapture hands the list to FinishWithCallbacks. The callback
// hashes sit beside the records in the same state, so clearing the records keeps them.
static GestureState g_gestures;

GestureState &Gestures() { return g_gestures; }

static void NoHook() {}
static void InputCursor(int32_t *x, int32_t *y) {
  *x = MouseGameX();
  *y = MouseGameY();
}
static const GestureHost kPortableHost = {NoHook, NoHook, InputCursor};
static const GestureHost *g_host = &kPortableHost;

// The pointer itself is kept, not a copy, so the host must outlive its use here.
void SetGestureHost(const GestureHost *host) { g_host = host ? host : &kPortableHost; }

// A system time stamp; 0 means none, so a stamp at time 0 is taken as 1.
static uint32_t Stamp() {
  uint32_t now = SystemTime();
  return now ? now : 1;
}

int GestureButtonDown(int button, int doubleClick, int32_t x, int32_t y) {
  GestureRecord &r = g_gestures.current;
  GestureButton &b = r.button[button ? 1 : 0];
  b.down = 1;
  b.pressX = x;
  b.pressY = y;
  if (doubleClick) {
    b.doubleTime = Stamp();
    b.state = GESTURE_DOUBLE;
  } else {
    b.state = GESTURE_IDLE;
    b.holdStart = Stamp();
  }
  // With both down, clearing the two flags makes the releases that follow return early in
  // GestureButtonUp; bothButtons leaves the cancelling to the next evaluation.
  if (!r.button[0].down || !r.button[1].down) return 0;
  g_gestures.bothButtons = 1;
  r.button[0].down = r.button[1].down = 0;
  return 1;
}

void GestureButtonUp(int button) {
  GestureButton &b = g_gestures.current.button[button ? 1 : 0];
  if (!b.down) return;
  b.down = 0;
  // A plain press released early keeps its holdStart, from which EvaluateButton later makes the
  // click; after a double click there must be none.
  if (b.state == GESTURE_DOUBLE) b.holdStart = 0;
  else if (b.state == GESTURE_DRAGGING) {
    b.releaseTime = Stamp();
    b.state = GESTURE_IDLE;
  }
}

void StartGestures(int32_t x, int32_t y) {
  memset(&g_gestures.current, 0, sizeof g_gestures.current);
  memset(&g_gestures.previous, 0, sizeof g_gestures.previous);
  g_gestures.bothButtons = 0;
  g_gestures.current.x = x;
  g_gestures.current.y = y;
  // Subtracted as unsigned, so a coordinate near the lowest int32_t wraps instead of overflowing.
  g_gestures.previous.x = int32_t(uint32_t(x) - 999u);
  g_gestures.previous.y = int32_t(uint32_t(y) - 999u);
}

namespace {

struct Calls {
  ScriptCallback *out;
  int count;
  void Add(uint32_t hash, int32_t a, int32_t b) {
    const int32_t args[] = {a, b};
    AddScriptCallback(out, &count, GESTURE_MAX_FRAME_CALLBACKS, hash, 2, args);
  }
  void Add(uint32_t hash, int32_t a, int32_t b, int32_t c, int32_t d) {
    const int32_t args[] = {a, b, c, d};
    AddScriptCallback(out, &count, GESTURE_MAX_FRAME_CALLBACKS, hash, 4, args);
  }
};

// Widened to 64 bits because the distance between two int32_t values may not fit in 32.
int64_t Away(int32_t a, int32_t b) {
  int64_t d = int64_t(a) - b;
  return d < 0 ? -d : d;
}

void EvaluateButton(Calls &calls, int button, int32_t x, int32_t y) {
  GestureButton &b = g_gestures.current.button[button];
  const GestureButton &before = g_gestures.previous.button[button];
  const uint32_t *cb = g_gestures.callbacks[button];
  if (b.down && !before.down) calls.Add(cb[GESTURE_PRESS], x, y);
  if (b.doubleTime) {
    calls.Add(cb[GESTURE_DOUBLE_CLICK], x, y);
    // Dropping holdStart too keeps a first press that is still waiting from being reported as a
    // click as well.
    b.holdStart = b.doubleTime = 0;
  } else if (b.holdStart) {
    // The larger axis distance counts, not the diagonal: from a press at (100, 100), a cursor at
    // (106, 107) is 7 away and waits, while (109, 100) is 9 away and decides at once.
    int64_t away = Away(b.pressX, x) > Away(b.pressY, y) ? Away(b.pressX, x) : Away(b.pressY, y);
    if (away > GESTURE_DRAG_DISTANCE || TimeDiff(int32_t(SystemTime()), int32_t(b.holdStart)) > GESTURE_HOLD_MS) {
      if (b.down) b.state = GESTURE_DRAGGING;
      else calls.Add(cb[GESTURE_CLICK], b.pressX, b.pressY);
      // Cleared so that one press is decided only once, as a drag or as a click.
      b.holdStart = 0;
    }
  }
  // The start is reported from the press position in the frame the drag is recognised; later
  // frames report a move even when the cursor rests.
  if (b.state == GESTURE_DRAGGING) {
    if (before.state != GESTURE_DRAGGING) calls.Add(cb[GESTURE_DRAG_START], b.pressX, b.pressY);
    else calls.Add(cb[GESTURE_DRAG_MOVE], x, y);
  }
  if (b.releaseTime) {
    calls.Add(cb[GESTURE_DRAG_END], x, y);
    b.releaseTime = 0;
    b.state = GESTURE_IDLE;
  }
}

}  // namespace

int EvaluateGestures(int32_t x, int32_t y, ScriptCallback *out) {
  GestureState &g = g_gestures;
  Calls calls = {out, 0};
  g.current.x = x;
  g.current.y = y;
  if (g.wheelKeys) {
    // One bit per key, so the first and third together give 5; with no bit set there is no call.
    int32_t bits = (KeyPressedRecently(33) ? 1 : 0) | (KeyPressedRecently(34) ? 2 : 0) | (KeyPressedRecently(147) ? 4 : 0);
    const int32_t args[] = {x, y, bits};
    if (bits) AddScriptCallback(out, &calls.count, GESTURE_MAX_FRAME_CALLBACKS, g.wheelKeys, 3, args);
  }
  if (g.bothButtons) {
    // A drag interrupted by the other button is cancelled, at its own press position.
    for (int button = 0; button < 2; ++button) {
      const GestureButton &before = g.previous.button[button];
      if (before.state == GESTURE_DRAGGING)
        calls.Add(g.callbacks[button][GESTURE_DRAG_CANCEL], before.pressX, before.pressY);
    }
    // This wipes the positions too. The previous one becomes (0, 0), so the move callback below is
    // due unless the cursor is exactly there.
    memset(&g.current, 0, sizeof g.current);
    memset(&g.previous, 0, sizeof g.previous);
    g.current.x = x;
    g.current.y = y;
    g.bothButtons = 0;
  } else {
    EvaluateButton(calls, GESTURE_LEFT, x, y);
    EvaluateButton(calls, GESTURE_RIGHT, x, y);
  }
  const int32_t left = g.current.button[0].down, right = g.current.button[1].down;
  if (x != g.previous.x || y != g.previous.y) calls.Add(g.move, x, y, left, right);
  // Added last, so it runs first among the frame's callbacks.
  calls.Add(g.everyFrame, x, y, left, right);
  // Must follow the comparisons above, which need the old record.
  g.previous = g.current;
  return calls.count;
}

static uint32_t Hash(const BuiltinCall &c, int k) { return uint32_t(ArgInt(c, k)); }

static int MouseCaptureInit(const BuiltinCall &c) {
  g_gestures.everyFrame = Hash(c, 0);
  g_gestures.move = Hash(c, 1);
  g_gestures.wheelKeys = Hash(c, 2);
  int32_t x, y;
  g_host->cursor(&x, &y);
  StartGestures(x, y);
  // Attached only after the reset, so the hook's events land in cleared records.
  g_host->attach();
  return PushedInt(0);
}

static int MouseCaptureEnd(const BuiltinCall &) {
  // The records and hashes stay as they are until the next mouse_capture_init, which leaves the
  // button callbacks in place.
  g_host->detach();
  return PushedInt(0);
}

static int SetButtonCallbacks(const BuiltinCall &c, int button) {
  // The script's argument order is the order of the callback enum, press first and drag cancel
  // last.
  for (int k = 0; k < GESTURE_CALLBACKS; ++k) g_gestures.callbacks[button][k] = Hash(c, k);
  return PushedInt(0);
}
static int SetCaptureLeft(const BuiltinCall &c) { return SetButtonCallbacks(c, GESTURE_LEFT); }
static int SetCaptureRight(const BuiltinCall &c) { return SetButtonCallbacks(c, GESTURE_RIGHT); }

static void DoMouseCapture(int32_t n, int discard) {
  int32_t x, y;
  g_host->cursor(&x, &y);
  ScriptCallback calls[GESTURE_MAX_FRAME_CALLBACKS];
  int count = EvaluateGestures(x, y, calls);
  FinishWithCallbacks("do_mouse_capture", n, discard, calls, count);
}

static constexpr BuiltinEntry kGestureBuiltins[] = {
    BUILTIN("mouse_capture_init", "[h[h[h]]]", MouseCaptureInit),
    BUILTIN("mouse_capture_end", "", MouseCaptureEnd),
    BUILTIN("set_mouse_capture_left", "[h[h[h[h[h[h[h]]]]]]]", SetCaptureLeft),
    BUILTIN("set_mouse_capture_right", "[h[h[h[h[h[h[h]]]]]]]", SetCaptureRight),
    BUILTIN_SELF_CLEANING("do_mouse_capture", "", DoMouseCapture),
};

void RegisterMouseGestureBuiltins() {
  RegisterBuiltins(kGestureBuiltins, int(sizeof kGestureBuiltins / sizeof *kGestureBuiltins));
}
