// The interpreter's main loop: each pass samples the script clock, runs every script
// thread until it yields, ends and restarts threads, does the frame work, pumps window
// messages, runs a pending system command, delivers the pass's decide, cancel and
// skip-key presses to the threads' input hooks, and sleeps at most 1 ms.
#pragma once
#include <stdint.h>

enum RunState {
  RUN_GO = 0,         // go on with the next instruction
  RUN_YIELD = 1,      // a built-in waits and is retried on a later pass
  RUN_LOAD = 2,       // a save file is to be loaded
  RUN_TURN_OVER = 4,  // the thread's turn is over
  RUN_OVER = 5,       // the run is over
};

struct LoopState {
  int runState;
  int returnToTitle;    // set by a confirmed return to the title
  int32_t frameCounter; // every granted frame, composed or not
  int frameRequest;     // draw_wait asks for the next frame at once
};

LoopState &Loop();
int RunScripts();  // 2 or 5
void SetRunState(int state);
int GetRunState();

void ConfirmReturnToTitle();  // yes/no box; on Yes the run ends at the next safe point
void RequestReturnToTitle();  // the same without asking (tools)
void SetScreenMode(int full);
