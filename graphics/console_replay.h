// The history replay behind console_replay and console_redraw.
#pragma once
#include <stdint.h>

struct ScriptThread;

// One record per execution of the built-in call (a self-cleaning built-in: the
// position stays on the stack until the replay ends and the result 0 replaces it).
void ConsoleReplay(int32_t n, int discard, int redraw);
// The replaying frame's thread was reset (thread end, exec, scene reset): the replay
// and no-wait flags are cleared, or every later append would be dropped.
void EndReplayOfThread(ScriptThread *thread);
