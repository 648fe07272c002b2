// The built-ins the dispatcher implements itself: waits on the script clock, input and
// frames, thread control, the clock's speed, ending the run or the program, and the
// screen-mode and mouse controls, whose later steps go through the interpreter's hooks.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_error.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"

// The waiting handlers are state machines run once per pass. A zero wake time in the calling frame
// means the wait has not begun; returning 1 makes the dispatcher repeat the instruction, and a
// finished wait must put the wake time back to 0, or the next wait in that frame would take itself
// for a retry. The other handlers finish in one pass, by changing thread, clock or loop state or
// by calling a hook. The limit is in milliseconds: 12 * 3600 * 1000.
static const int32_t kTwelveHours = 43200000;

// A wake time that is a clock time; 0 and -1 mean "not waiting" and "for ever".
static int32_t WakeAt(int32_t clock, int32_t ms) {
  // Added as unsigned so that a clock passing its limit wraps instead of overflowing. A sum that
  // hits one of the two reserved values is moved by 1 ms.
  int32_t t = int32_t(uint32_t(clock) + uint32_t(ms));
  return t == 0 ? 1 : t == -1 ? -2 : t;
}

// Before the wake time, unless that lies more than 12 hours ahead (a clock that jumped
// back never holds a script for good).
static int BeforeWake(int32_t clock, int32_t wake) {
  return TimeDiff(clock, wake) < 0 && TimeDiff(wake, clock) <= kTwelveHours;
}

static int Done(int32_t result) {
  PushInt(result);
  return 0;
}

// Threads already in another state keep it. The turn is ended as well, since the calling thread is
// normally among those marked.
static void EndRunningThreads() {
  for (ScriptThread *t = FirstThread(); t; t = t->next)
    if (t->state == THREAD_RUNNING) t->state = THREAD_TERMINATING;
  SetRunState(RUN_TURN_OVER);
}

static int Wait(const BuiltinCall &c) {
  InterpHooks &h = Hooks();
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  int32_t clock = GetFrameTime();
  // First pass: it only sets the wake time and yields, so even wait(0) gives up one pass. With -2
  // the wake time lies 10 ms back (clock 5000 gives 4990), so the next pass ends the wait. Other
  // negative values wait without a time limit.
  if (f->wakeTime == 0) {
    int32_t ms = ArgInt(c, 0);
    if (ms >= 0) {
      f->wakeTime = WakeAt(clock, ms);
      if (ms == 0 && h.frame.noUpdateOnWait0()) Clock().fast = 1;
    } else if (ms == -2) {
      f->wakeTime = WakeAt(clock, -10);
      Clock().fast = 1;
    } else {
      f->wakeTime = -1;
    }
    return 1;
  }
  // A thread that is no longer running leaves even an endless wait.
  int over = t->state != THREAD_RUNNING;
  // The skip state decides first, with its side effects, in every thread; only the
  // main thread's wait ends at once.
  if (!over && h.skip.skipEndsWait() && t->id == 0) over = 1;
  // -1 has to be excluded first, or it would be compared as if it were a clock time.
  if (!over && f->wakeTime != -1) over = !BeforeWake(clock, f->wakeTime);
  if (!over) return 1;
  f->wakeTime = 0;
  Clock().fast = 0;
  return Done(0);
}

static int TimerSync(const BuiltinCall &c) {
  CallFrame *f = CurrentFrame();
  int32_t clock = GetFrameTime();
  if (f->wakeTime == 0) {
    int32_t base = ArgInt(c, 0), ms = ArgInt(c, 1);
    // A base ten or more periods away from the clock, on either side, is replaced by the current
    // time: with 50 ms, from 500 ms on. The 64-bit arithmetic keeps the product and the absolute
    // value from overflowing.
    if (llabs(int64_t(TimeDiff(clock, base))) >= 10 * int64_t(ms)) base = clock;
    f->wakeTime = WakeAt(base, ms);
    return 1;
  }
  if (BeforeWake(clock, f->wakeTime)) return 1;
  // The result is the later of the wake time and the clock less 10, meant as the base of the next
  // call. Waking at 2004 for 2000 returns 2000, so the rhythm holds; waking at 2030 returns 2020,
  // so a long delay is not caught up.
  int32_t wake = f->wakeTime, late = int32_t(uint32_t(clock) - 10);
  f->wakeTime = 0;
  return Done(TimeDiff(wake, late) >= 0 ? wake : late);
}

static uint32_t Pressed(int code) { return Hooks().input.keyPressedRecently(code); }
static int Held(int code) { return Hooks().input.keyHeld(code); }

// Builds the bits without clearing the thread's press flags; a decide press together with key 33
// gives 1 + 8 = 9.
static int32_t KeyMask(const ScriptThread *t) {
  int32_t mask = (t->pressDecide ? 1 : 0) | (t->pressCancel ? 2 : 0) | (t->pressSkip ? 4 : 0);
  if (Pressed(33)) mask |= 8;
  if (Pressed(34)) mask |= 16;
  if (Pressed(147)) mask |= 32;
  return mask;
}

static void ClearPresses(ScriptThread *t) { t->pressDecide = t->pressCancel = t->pressSkip = 0; }

static int KeyWait(const BuiltinCall &) {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  int32_t clock = GetFrameTime();
  // The thread's own press flags are not cleared here, so a decide, cancel or skip press that is
  // already set ends the wait in this very pass.
  if (f->wakeTime == 0) {  // a new wait: wheel notches and Space from before do not count
    Pressed(33);
    Pressed(34);
    Pressed(147);
  } else if (BeforeWake(clock, f->wakeTime)) {
    return 1;
  }
  int32_t mask = KeyMask(t);
  if (mask == 0) {
    // Polls again once the clock has moved on. The nonzero wake time also keeps the next pass from
    // repeating the discarding calls above.
    f->wakeTime = WakeAt(clock, 1);
    return 1;
  }
  ClearPresses(t);
  f->wakeTime = 0;
  return Done(mask);
}

static int KeyStat(const BuiltinCall &) { return Done(KeyMask(CurrentThread())); }

static int KeyReleaseWait(const BuiltinCall &) {
  CallFrame *f = CurrentFrame();
  int32_t clock = GetFrameTime();
  if (f->wakeTime != 0 && BeforeWake(clock, f->wakeTime)) return 1;
  // While one of these keys is held, the test is repeated at the next clock step; with none held
  // the call finishes in its first pass.
  if (Held(147) || Held(136) || Held(131) || Held(130)) {
    f->wakeTime = WakeAt(clock, 1);
    return 1;
  }
  // Cleared only after the release, so that presses set while the keys were down do not satisfy a
  // following key_wait.
  ClearPresses(CurrentThread());
  f->wakeTime = 0;
  return Done(0);
}

static int DrawWait(const BuiltinCall &c) {
  CallFrame *f = CurrentFrame();
  LoopState &loop = Loop();
  int32_t clock = GetFrameTime();
  if (f->wakeTime == 0) {
    f->wakeTime = WakeAt(clock, 1);
    f->scratch = loop.frameCounter;
    // Without an argument, or with 0, the call requests a frame itself; any other value just waits
    // for the frame counter to change.
    if (ArgInt(c, 0) == 0) loop.frameRequest = 1;
    return 1;
  }
  // With invalidation disabled both tests are passed over, so the wait ends on its second pass and
  // does not depend on a new frame being counted.
  if (!Hooks().frame.getInvalidateDisable()) {
    if (BeforeWake(clock, f->wakeTime)) return 1;
    if (loop.frameCounter == f->scratch) {
      f->wakeTime = WakeAt(clock, 1);
      return 1;
    }
  }
  f->wakeTime = 0;
  f->scratch = 0;
  return Done(0);
}

static int ThreadEnd(const BuiltinCall &c) {
  ScriptThread *current = CurrentThread();
  // Without an argument the thread ends itself. Id 0 is refused either way, also when thread 0
  // makes the call with no argument.
  int32_t id = c.n >= 1 ? ArgInt(c, 0) : current->id;
  if (id == 0) {
    ScriptError("thread(0)の終了には$system_end()を使用してください");
    return Done(0);
  }
  ScriptThread *t = c.n >= 1 ? FindThreadById(id) : current;
  if (!t) return Done(0);
  if (t == current) SetRunState(RUN_TURN_OVER);
  // A running thread is only marked as terminating. If the current thread calls this when it is no
  // longer running, it becomes finished; another thread in such a state is left alone.
  if (t->state == THREAD_RUNNING) t->state = THREAD_TERMINATING;
  else if (t == current) t->state = THREAD_FINISHED;
  return Done(0);
}

static int ThreadIsExist(const BuiltinCall &c) { return Done(FindThreadById(ArgInt(c, 0)) ? 1 : 0); }

static int ThreadSetRestart(const BuiltinCall &c) {
  CurrentThread()->restart = FindFunction(uint32_t(ArgInt(c, 0)));
  return Done(0);
}

static int TimerSpeed(const BuiltinCall &c) {
  ClockState &clock = Clock();
  float factor = ArgFloat(c, 0);
  uint32_t now = SystemTime();
  if (factor == 1.0f) {
    // Makes system time plus offset equal the present frame time: frame time 5000 at system time
    // 20000 gives -15000, so the return to normal speed causes no jump.
    clock.offset = int32_t(uint32_t(clock.frameTime) - now);
    clock.speedBase = 0;
  } else {
    // Already at another speed: the time run so far is kept in the offset, so that the
    // clock goes on from where it is instead of jumping back to system time + offset.
    if (clock.speedBase) clock.offset = int32_t(uint32_t(GameTime()) - now);
    // Zero is the mark for normal speed, so a system time of exactly 0 is stored as 1.
    clock.speedBase = now ? now : 1;
  }
  // Stored last, because GameTime above must still count the elapsed time at the old speed.
  clock.speedFactor = factor;
  return Done(0);
}

static int TimerAdjust(const BuiltinCall &) {
  int32_t d = TimeDiff(LiveClockAsPassStart(), GetFrameTime());
  // The correction is held between 0 and 1000 ms: a lag of 1500 moves the clock back by only 1000,
  // and a negative difference changes nothing.
  if (d < 0) d = 0;
  if (d > 1000) d = 1000;
  Clock().offset = int32_t(uint32_t(Clock().offset) - uint32_t(d));
  return Done(0);
}

static int ResetExec(const BuiltinCall &c) {
  char name[260];
  // Copied out of the argument before the hooks run; a name longer than 259 bytes is cut.
  snprintf(name, sizeof name, "%s", ArgText(c, 0));
  Hooks().program.setRestartObject(name);
  Hooks().program.loadObject(name);
  EndRunningThreads();
  return Done(0);
}

static int Exit(const BuiltinCall &c) {
  // 0 or no argument ends the threads, a positive value also skips the next sound reset, and a
  // negative one skips that reset but lets the run go on.
  int32_t keep = ArgInt(c, 0);
  if (keep != 0) Hooks().sound.skipNextSoundReset();
  if (keep >= 0) EndRunningThreads();
  return Done(0);
}

static int SystemEnd(const BuiltinCall &) {
  PushInt(0);
  Hooks().program.systemEnd();  // ends the process; a stand-in that returns ends the run
  SetRunState(RUN_OVER);
  return 0;
}

static int ScreenMode(const BuiltinCall &c) {
  ScreenHooks &h = Hooks().screen;
  // With no argument this is a pure query; otherwise the result is the mode found after the
  // change.
  if (c.n >= 1) h.changeScreenMode(ArgInt(c, 0) != 0);
  return Done(h.isFullScreen() ? 1 : 0);
}

static int MouseIsValid(const BuiltinCall &) {
  return Done(Hooks().input.isCursorInClient() ? 1 : 0);
}

static void RefreshMenus() { Hooks().shell.refreshMenuState(); }

static int MouseEnable(const BuiltinCall &) {
  Hooks().input.enableMouseInput();
  RefreshMenus();
  return Done(0);
}

static int MouseDisable(const BuiltinCall &) {
  InputHooks &h = Hooks().input;
  // Read before the change: the result is 0 when input was already disabled and -1 when this call
  // disabled it.
  int wasDisabled = h.isMouseInputDisabled();
  h.disableMouseInput();
  RefreshMenus();
  return Done(wasDisabled ? 0 : -1);
}

static int ShowMouseCursor(const BuiltinCall &c) {
  InputHooks &h = Hooks().input;
  // Taken before the change, so a script can put the earlier cursor state back.
  int shown = h.isCursorShown();
  if (ArgInt(c, 0) != 0) h.cursorRestore();
  else h.cursorHide();
  return Done(shown);
}

static int MouseSetPos(const BuiltinCall &c) {
  Hooks().input.setMousePosition(ArgInt(c, 0), ArgInt(c, 1));
  return Done(0);
}

static int MouseMove(const BuiltinCall &c) {
  Hooks().input.moveMouseCursor(ArgInt(c, 0), ArgInt(c, 1));
  return Done(0);
}

static constexpr BuiltinEntry kInlineBuiltins[] = {
    BUILTIN("wait", "i", Wait),
    BUILTIN("timer_sync", "ii", TimerSync),
    BUILTIN("key_wait", "", KeyWait),
    BUILTIN("key_stat", "", KeyStat),
    BUILTIN("key_release_wait", "", KeyReleaseWait),
    BUILTIN("draw_wait", "[i]", DrawWait),
    BUILTIN("thread_end", "[i]", ThreadEnd),
    BUILTIN("thread_is_exist", "i", ThreadIsExist),
    BUILTIN("thread_set_restart", "h", ThreadSetRestart),
    BUILTIN("timer_speed", "f", TimerSpeed),
    BUILTIN("timer_adjust", "", TimerAdjust),
    BUILTIN("reset_exec", "s", ResetExec),
    BUILTIN("exit", "[i]", Exit),
    BUILTIN("system_end", "", SystemEnd),
    BUILTIN("screen_mode", "[i]", ScreenMode),
    BUILTIN("mouse_is_valid", "", MouseIsValid),
    BUILTIN("mouse_enable", "", MouseEnable),
    BUILTIN("mouse_disable", "", MouseDisable),
    BUILTIN("show_mouse_cursor", "i", ShowMouseCursor),
    BUILTIN("mouse_set_pos", "ii", MouseSetPos),
    BUILTIN("mouse_move", "ii", MouseMove),
};

void RegisterInlineBuiltins() { RegisterBuiltins(kInlineBuiltins, int(sizeof kInlineBuiltins / sizeof *kInlineBuiltins)); }
