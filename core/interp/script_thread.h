// Script threads and call frames: the thread list, thread ids, frame push, the
// termination states with owner links and restart addresses, and wake times.
#pragma once
#include <stdint.h>

#include "core/interp/interp_state.h"
#include "core/interp/script_value.h"
#include "core/interp/script_vars.h"

struct CodeBlock;
struct ClickRegion;  // owned by the click-region built-ins (shell)

enum { MAX_CALL_FRAMES = 256, STACK_INITIAL = 1024, STACK_STEP = 256, STACK_SPARE = 8 };

// Termination states.
enum ThreadState {
  THREAD_RUNNING = 0,
  THREAD_TERMINATING = 1,
  THREAD_RUNNING_HOOKS = 2,
  THREAD_HOOKS_DONE = 3,
  THREAD_RESTARTING = 4,
  THREAD_FINISHED = -1,
};

// Input hooks of a frame, indexed by logical input code.
enum { HOOK_DECIDE = 0, HOOK_CANCEL = 1, HOOK_SKIPKEY = 2 };  // codes 130, 131, 136

struct CallFrame {
  uint8_t *code;       // next instruction; null while the frame is being unwound
  int32_t base;        // stack index of local slot 0
  int32_t sp;          // stack index of the first free slot
  int32_t discard;     // set by a call: drop the callee's result
  int32_t line;        // current source line
  uint8_t *hook[3];    // input-hook targets for codes 130, 131, 136 (HOOK_*)
  uint8_t *skipTarget;
  uint8_t *returnHook;
  uint32_t clickDefault[4];  // click-region default callback hashes (left, right, third, per frame)
  ClickRegion *clickFocus;   // the region with the keyboard focus
  ClickRegion *clickAnchor;  // where the arrow keys start when no region has the focus
  void *readMarks;        // the object's read-mark record, when readMarkState is 1
  int32_t readMarkState;  // 0 not yet looked up, 1 found, -1 the object has none
  int32_t wakeTime;       // 0 runnable, -1 never, else a script-clock time
  int32_t scratch;        // per-frame state of a waiting built-in
  const CodeBlock *block; // the code block that code lies in (kept by SetFrameCode)
};

struct ScriptThread {
  int32_t depth;  // index of the innermost frame, 0 to 255
  int32_t id;
  VarTable vars;  // thread variables (scope 2)
  int32_t stackCapacity;
  ScriptThread *owner;  // started this one with thread_begin_child, or null
  int32_t ownerGone;    // the owner was freed: the thread is an orphan
  ScriptThread *prev;
  ScriptThread *next;
  Item *stack;  // slot 0 holds an int 0; values start at slot 1
  CallFrame frames[MAX_CALL_FRAMES];
  void *fontStates;    // owned by the text layer
  ClickRegion *clickRegions;  // the thread's click regions, in the order they were made
  uint8_t *restart;    // restart address set by thread_set_restart, or null
  int32_t state;       // ThreadState
  uint32_t pressDecide, pressCancel, pressSkip;  // press times delivered to this thread
  int32_t clickOriginX, clickOriginY;
  uint32_t serial;  // creation number: tells a thread from a later one at the same address
};

inline ScriptThread *CurrentThread() { return g_interp.threads.current; }
inline CallFrame *CurrentFrame() { return g_interp.threads.currentFrame; }
inline void SetCurrentFrame(CallFrame *frame) { g_interp.threads.currentFrame = frame; }

ScriptThread *NewScriptThread(int32_t id);  // -1: the next free id; null when memory runs out
void ResetThread(ScriptThread *thread);
void FreeThread(ScriptThread *thread);
void FreeAllThreads();
ScriptThread *SwitchThread(ScriptThread *thread);  // returns the previous current thread
ScriptThread *FirstThread();
int ThreadCount();
ScriptThread *FindThreadById(int32_t id);
ScriptThread *FindThreadByRecord(const ScriptThread *thread);
ScriptThread **SnapshotThreadList();  // null-terminated, head first; null when no thread
void FreeThreadSnapshot();
int TerminateOrphanThreads();
void PushCallFrame(ScriptThread *thread);
int NextWakeDelay();
void EndAllThreads();
void ResetThreadIds();  // forgets the id counter (tests; a new process starts this way)
void SetNextThreadId(int32_t next);  // seeds the counter (tests reach the wrap this way)

// Points a frame at an address and records the code block it lies in.
void SetFrameCode(CallFrame *frame, uint8_t *address);

// Grows a thread's operand stack by one step; 0 when memory runs out.
int GrowThreadStack(ScriptThread *thread);
// Termination bookkeeping: arms every frame's return hook (frames without one are to be
// unwound); returns 1 when some frame had one.
int ArmReturnHooks(ScriptThread *thread);
// Starts the thread over at its restart address at depth 0 in state 4; 0 when the
// stack has no room left (the thread is then to be freed).
int RestartThread(ScriptThread *thread);

// Ends the thread's turn for good after a fault (state -1, run state 4).
void EndThreadAfterFault(ScriptThread *thread);
