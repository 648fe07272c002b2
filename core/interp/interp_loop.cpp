// RunScripts: one pass after another until a save file is to be loaded (2) or the run
// is over (5).
#include "core/interp/interp_loop.h"

#include <vector>

#include "core/interp/interp_hooks.h"
#include "core/interp/interp_state.h"
#include "core/platform/interp_host.h"
#include "core/interp/script_call.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_exec.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"

static LoopState &g_loop = g_interp.loop;

LoopState &Loop() { return g_loop; }
void SetRunState(int state) { g_loop.runState = state; }
int GetRunState() { return g_loop.runState; }

struct ThreadRef {
  ScriptThread *thread;
  uint32_t serial;
};

// The threads at this moment, each with its creation number, so that a thread freed
// during the pass (even one whose record was reused) is recognised and passed over.
static int TakeSnapshot(std::vector<ThreadRef> &out) {
  out.clear();
  ScriptThread **list = SnapshotThreadList();
  if (!list) return 0;
  for (ScriptThread **p = list; *p; ++p) out.push_back(ThreadRef{*p, (*p)->serial});
  return 1;
}

static ScriptThread *Alive(const ThreadRef &r) {
  ScriptThread *t = FindThreadByRecord(r.thread);
  return (t && t->serial == r.serial) ? t : nullptr;
}

// Runs one thread's turn; returns 2 or 5 when the pass has to end with it.
static int RunTurn(ScriptThread *t) {
  SwitchThread(t);
  g_loop.runState = RUN_GO;
  if (!CurrentFrame()->code) ExecuteReturn();
  if (g_loop.runState == RUN_GO) RunThreadTurn();
  if (t->state == THREAD_FINISHED) {
    if (t->id == 0) g_loop.runState = RUN_OVER;
    FreeThread(t);
  }
  return (g_loop.runState == RUN_LOAD || g_loop.runState == RUN_OVER) ? g_loop.runState : 0;
}

// Ends, unwinds and restarts threads after a pass that left some thread ending.
static int Bookkeeping(std::vector<ThreadRef> &snap) {
  if (!TerminateOrphanThreads()) return 0;
  if (!TakeSnapshot(snap)) return RUN_OVER;
  int mainEnding = 0;
  for (const ThreadRef &r : snap) {
    ScriptThread *t = Alive(r);
    if (!t) continue;
    if ((t->state == THREAD_TERMINATING || t->state == THREAD_FINISHED) && t->id == 0) mainEnding = 1;
    if (t->state == THREAD_FINISHED) {
      FreeThread(t);
      continue;
    }
    if (t->state == THREAD_TERMINATING) {
      if (ArmReturnHooks(t)) {
        t->state = THREAD_RUNNING_HOOKS;
        continue;
      }
      t->state = THREAD_HOOKS_DONE;
    }
    if (t->state == THREAD_HOOKS_DONE) {
      if (!t->restart || !RestartThread(t)) FreeThread(t);
    }
  }
  if (mainEnding)
    for (ScriptThread *t = FirstThread(); t; t = t->next)
      if (t->state == THREAD_RUNNING) t->state = THREAD_TERMINATING;
  return 0;
}

// Returns 2 when a pending system command started loading a save file, 5 when a
// return to the title was confirmed.
static int FrameWork() {
  InterpHooks &h = Hooks();
  if (h.frame.frameLimiterTick(g_loop.frameRequest)) {
    if (h.frame.composeThisFrame(g_loop.frameCounter)) h.frame.updateSprites();
    ++g_loop.frameCounter;
    g_loop.frameRequest = 0;
    h.frame.trackCursorForMenu();
  }
  h.input.pollJoystick();
  h.shell.pumpMessages();
  if (h.frame.getInvalidateDisable()) return 0;
  h.shell.notifyMenuStateChange();
  if (h.shell.runPendingSystemCommand()) {
    g_loop.runState = RUN_LOAD;
    return RUN_LOAD;
  }
  return g_loop.returnToTitle ? RUN_OVER : 0;
}

// Continues a frame at an armed input hook that lies after its code pointer.
static int TakeHook(ScriptThread *t, int k, int hook) {
  CallFrame *f = &t->frames[k];
  uint8_t *target = f->hook[hook];
  if (!target || !f->code || uintptr_t(target) <= uintptr_t(f->code)) return 0;
  SetFrameCode(f, target);
  f->hook[0] = f->hook[1] = f->hook[2] = nullptr;
  f->wakeTime = 0;
  if (k == t->depth) t->pressDecide = t->pressCancel = t->pressSkip = 0;
  return 1;
}

static int DeliverInput(std::vector<ThreadRef> &snap) {
  if (!TakeSnapshot(snap)) return RUN_OVER;
  InputHooks &in = Hooks().input;
  int (*skipActsAsDecide)() = Hooks().skip.skipActsAsDecide;
  in.snapshotInput();
  uint32_t decide = in.keyPressedRecently(130);
  uint32_t cancel = in.keyPressedRecently(131);
  uint32_t skip = in.keyPressedRecently(136);
  for (const ThreadRef &r : snap) {
    ScriptThread *t = Alive(r);
    if (!t) continue;
    if (decide) t->pressDecide = decide;
    if (cancel) t->pressCancel = cancel;
    if (skip) t->pressSkip = skip;
    if (!decide && !cancel && !skip && !skipActsAsDecide()) continue;
    for (int k = 0; k <= t->depth; ++k) {
      if (decide || skipActsAsDecide()) TakeHook(t, k, HOOK_DECIDE);
      if (cancel) TakeHook(t, k, HOOK_CANCEL);
      if (skip) TakeHook(t, k, HOOK_SKIPKEY);
    }
  }
  return 0;
}

int RunScripts() {
  g_loop.returnToTitle = 0;
  std::vector<ThreadRef> snap;
  for (;;) {
    SampleFrameTime();
    if (!TakeSnapshot(snap)) return RUN_OVER;
    for (const ThreadRef &r : snap) {
      ScriptThread *t = Alive(r);
      if (!t) continue;
      if (int end = RunTurn(t)) return end;
    }
    if (int end = Bookkeeping(snap)) return end;
    int fast = Clock().fast;
    if (!fast) {
      if (int end = FrameWork()) return end;
    }
    if (int end = DeliverInput(snap)) return end;
    if (!fast) {
      Hooks().shell.updateVariableWatch();
      ClockSleep(NextWakeDelay());
    }
  }
}

void RequestReturnToTitle() { g_loop.returnToTitle = 1; }

void ConfirmReturnToTitle() {
  if (!HostYesNoBox("タイトルに戻ります。よろしいですか？")) return;
  Hooks().sound.closeMovieWindow();
  g_loop.returnToTitle = 1;
}

void SetScreenMode(int full) {
  ScreenHooks &h = Hooks().screen;
  if (!h.isIgnoreScreenMode()) h.changeScreenMode(full);
  else h.queueScreenModeCommand(full);
}
