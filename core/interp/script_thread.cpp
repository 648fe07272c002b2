// The thread list, thread ids, call frames, termination and wake times.
#include "core/interp/script_thread.h"

#include <stdlib.h>
#include <string.h>

#include "core/interp/interp_hooks.h"
#include "core/platform/interp_host.h"
#include "core/interp/interp_loop.h"
#include "core/platform/memalloc.h"
#include "core/util/random.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_object.h"

// Keeps the script threads in one doubly linked list, newest at the head, and carries each from
// creation to release. A thread owns its operand stack, its variable table and a fixed array of
// call frames that share that stack; the frame at depth is the innermost. The list also caches the
// current thread and frame, so code here that changes the depth or frees the current thread must
// refresh that cache. Ending a thread only changes its state at first; unlinking and freeing it is
// a separate step.
static ThreadList &g_threads = g_interp.threads;

void ResetThreadIds() {
  g_threads.idCounter = 0;
  g_threads.idSeeded = 0;
  g_threads.idWrapped = 0;
}

// Marking the counter as seeded keeps NextThreadId from drawing a random start. After
// SetNextThreadId(-3) the next two automatic ids are -3 and 1, if both are free.
void SetNextThreadId(int32_t next) {
  g_threads.idSeeded = 1;
  g_threads.idCounter = next;
}

// Ids count up from a random seed through the negative values to -3, then start again
// at 1; 0, -1 and -2 are never handed out, and after the first wrap ids still in use
// are passed over.
static int32_t NextThreadId() {
  if (!g_threads.idSeeded) {
    g_threads.idSeeded = 1;
    // The random part fills only the upper half: a remainder of 3 gives 196608. A remainder of 0
    // would give the reserved id 0, hence the next line.
    g_threads.idCounter = int32_t(uint32_t(RandNext() % 16386) << 16);
    if (g_threads.idCounter == 0) g_threads.idCounter = 1;
  }
  for (;;) {
    int32_t id = g_threads.idCounter;
    // Unsigned arithmetic makes the step from 2147483647 to -2147483648 well defined.
    g_threads.idCounter = int32_t(uint32_t(g_threads.idCounter) + 1);
    if (g_threads.idCounter == -2) {
      g_threads.idCounter = 1;
      g_threads.idWrapped = 1;
    }
    if (!g_threads.idWrapped || !FindThreadById(id)) return id;
  }
}

// Overwrites slot 0 without releasing it, so ResetThread has to drop the old references first.
static void ClearStack(ScriptThread *t) {
  t->stack[0] = MakeIntItem(0);
  t->frames[0].base = 1;
  t->frames[0].sp = 1;
}

ScriptThread *NewScriptThread(int32_t id) {
  ScriptThread *t = static_cast<ScriptThread *>(MemAlloc(sizeof(ScriptThread)));
  if (!t) return nullptr;
  // Zeroing already makes the thread runnable: THREAD_RUNNING and a wake time of 0 are both zero.
  memset(t, 0, sizeof *t);
  t->stack = static_cast<Item *>(MemAlloc(STACK_INITIAL * sizeof(Item)));
  // A failed table creation leaves no array behind, so only the stack and the thread need freeing.
  if (!t->stack || !VarTableCreate(&t->vars, VAR_TABLE_INITIAL)) {
    free(t->stack);
    free(t);
    return nullptr;
  }
  t->stackCapacity = STACK_INITIAL;
  t->id = id == -1 ? NextThreadId() : id;
  t->serial = ++g_threads.serial;
  ClearStack(t);
  t->next = g_threads.head;
  if (g_threads.head) g_threads.head->prev = t;
  else g_threads.tail = t;
  g_threads.head = t;
  ++g_threads.count;
  return t;
}

// Empties the stack and all frames but keeps the id, variables, owner link and restart address.
// The innermost sp bounds the sweep because each pushed frame starts at its caller's sp.
void ResetThread(ScriptThread *t) {
  int32_t top = t->frames[t->depth].sp;
  if (top > t->stackCapacity) top = t->stackCapacity;
  for (int32_t k = 0; k < top; ++k) ReleaseValue(&t->stack[k]);
  InterpHooks &h = Hooks();
  h.text.freeFontStates(t);
  h.input.freeClickRegions(t);
  h.events.releaseThreadEvents(t->id);
  t->depth = 0;
  t->state = THREAD_RUNNING;
  memset(t->frames, 0, sizeof t->frames);
  // Has to follow the memset, which would wipe the base and sp set here.
  ClearStack(t);
  if (t == g_threads.current) g_threads.currentFrame = &t->frames[0];
}

void FreeThread(ScriptThread *t) {
  if (!t) return;
  ResetThread(t);
  VarTableFree(&t->vars);
  if (t->prev) t->prev->next = t->next;
  else g_threads.head = t->next;
  if (t->next) t->next->prev = t->prev;
  else g_threads.tail = t->prev;
  --g_threads.count;
  for (ScriptThread *c = g_threads.head; c; c = c->next)
    if (c->owner == t) {
      // The pointer would dangle. ownerGone keeps the thread apart from one that never had an
      // owner, and TerminateOrphanThreads acts on it later.
      c->owner = nullptr;
      c->ownerGone = 1;
    }
  if (t == g_threads.current) {
    g_threads.current = nullptr;
    g_threads.currentFrame = nullptr;
  }
  free(t->stack);
  free(t);
}

void FreeAllThreads() {
  while (g_threads.head) FreeThread(g_threads.head);
}

ScriptThread *SwitchThread(ScriptThread *t) {
  ScriptThread *previous = g_threads.current;
  g_threads.current = t;
  g_threads.currentFrame = t ? &t->frames[t->depth] : nullptr;
  return previous;
}

ScriptThread *FirstThread() { return g_threads.head; }
int ThreadCount() { return g_threads.count; }

// Searches newest first, so if two threads share an id the later one is found.
ScriptThread *FindThreadById(int32_t id) {
  for (ScriptThread *t = g_threads.head; t; t = t->next)
    if (t->id == id) return t;
  return nullptr;
}

// Compares addresses without reading through the argument, so the pointer may belong to a thread
// already freed. A newer thread at the same address matches too; serial tells them apart.
ScriptThread *FindThreadByRecord(const ScriptThread *thread) {
  for (ScriptThread *t = g_threads.head; t; t = t->next)
    if (t == thread) return t;
  return nullptr;
}

void FreeThreadSnapshot() {
  free(g_threads.snapshot);
  g_threads.snapshot = nullptr;
}

// Only one snapshot exists at a time: each call frees the one before. Entries are not updated when
// a thread is freed, which FindThreadByRecord can detect.
ScriptThread **SnapshotThreadList() {
  FreeThreadSnapshot();
  if (g_threads.count == 0) return nullptr;
  g_threads.snapshot = static_cast<ScriptThread **>(MemAlloc(size_t(g_threads.count + 1) * sizeof(ScriptThread *)));
  if (!g_threads.snapshot) return nullptr;
  int k = 0;
  for (ScriptThread *t = g_threads.head; t; t = t->next) g_threads.snapshot[k++] = t;
  g_threads.snapshot[k] = nullptr;
  return g_threads.snapshot;
}

// Returns 1 while some thread is in a state other than running. An owner that stands later in the
// list and is marked in this pass affects its children only on the next call.
int TerminateOrphanThreads() {
  int ending = 0;
  for (ScriptThread *t = g_threads.head; t; t = t->next) {
    if (t->state != THREAD_RUNNING) {
      ending = 1;
      continue;
    }
    int orphan = t->ownerGone || (t->owner && t->owner->state != THREAD_RUNNING);
    if (orphan) {
      // Clearing both links makes the loss of an owner count only once.
      t->owner = nullptr;
      t->ownerGone = 0;
      t->state = THREAD_TERMINATING;
      ending = 1;
    }
  }
  return ending;
}

void PushCallFrame(ScriptThread *t) {
  // The deepest usable index is 255, so a push at depth 255 is refused.
  if (t->depth + 1 >= MAX_CALL_FRAMES) {
    HostFatalBox("スタックオーバーフロー : ネストが深すぎます");
    return;  // only reached when the box does not end the program
  }
  CallFrame *caller = &t->frames[t->depth];
  CallFrame *frame = &t->frames[++t->depth];
  memset(frame, 0, sizeof *frame);
  frame->code = caller->code;
  frame->block = caller->block;
  frame->line = caller->line;
  // The callee starts empty on top of the caller's values: with the caller's sp at 12, base and sp
  // are both 12.
  frame->base = caller->sp;
  frame->sp = caller->sp;
  if (t == g_threads.current) g_threads.currentFrame = frame;
}

// The result is only ever 0 or 1: a difference of 16 leaves the starting 1, and one of -10 becomes
// 0. Without threads, or with all of them at -1, it is 1.
int NextWakeDelay() {
  if (Hooks().skip.shouldSkip()) return 0;
  int32_t now = GameTime();
  int32_t delay = 1;
  for (ScriptThread *t = g_threads.head; t; t = t->next) {
    int32_t wake = t->frames[t->depth].wakeTime;
    if (wake == 0) return 0;
    if (wake == -1) continue;
    int32_t d = TimeDiff(wake, now);
    if (d < delay) delay = d;
  }
  return delay < 0 ? 0 : delay;
}

void EndAllThreads() {
  for (ScriptThread *t = g_threads.head; t; t = t->next)
    if (t->state == THREAD_RUNNING) t->state = THREAD_TERMINATING;
  SetRunState(RUN_TURN_OVER);
}

void SetFrameCode(CallFrame *frame, uint8_t *address) {
  frame->code = address;
  frame->block = FindCodeBlock(address);
}

int ArmReturnHooks(ScriptThread *t) {
  int any = 0;
  for (int k = 0; k <= t->depth; ++k) {
    CallFrame *f = &t->frames[k];
    if (f->returnHook) {
      SetFrameCode(f, f->returnHook);
      f->returnHook = nullptr;
      // A frame that was asleep, even with -1, must run its hook at once, and scratch belonged to
      // the wait that was cut short.
      f->wakeTime = 0;
      f->scratch = 0;
      any = 1;
    } else {
      f->code = nullptr;
      f->block = nullptr;
    }
  }
  return any;
}

// Needs restart to be set. The old stack values stay below the new frame until ResetThread sweeps
// from slot 0: with sp at 40, slot 40 gets the int 0 and base and sp become 41.
int RestartThread(ScriptThread *t) {
  int32_t slot = t->frames[t->depth].sp;
  if (slot + 1 >= t->stackCapacity - STACK_SPARE) GrowThreadStack(t);
  // Tests the room itself rather than the result of growing, so a failed growth still passes if
  // the slot fits. Nothing in the frames or state has changed yet.
  if (slot < 0 || slot + 1 >= t->stackCapacity) return 0;
  t->stack[slot] = MakeIntItem(0);
  CallFrame *f = &t->frames[0];
  memset(f, 0, sizeof *f);
  f->base = slot + 1;
  f->sp = slot + 1;
  t->depth = 0;
  SetFrameCode(f, t->restart);
  t->restart = nullptr;
  t->state = THREAD_RESTARTING;
  if (t == g_threads.current) g_threads.currentFrame = f;
  return 1;
}

// The thread stays in the list; the run state is touched only when the thread at fault is the
// current one.
void EndThreadAfterFault(ScriptThread *t) {
  t->state = THREAD_FINISHED;
  if (t == g_threads.current) SetRunState(RUN_TURN_OVER);
}
