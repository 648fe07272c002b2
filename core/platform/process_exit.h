// Ending the process at once with an exit code, for the fatal paths (a damaged
// archive, Cancel in a retry box, the quit message): buffered output is flushed, exit
// handlers do not run. Only the few process-end handlers registered here run first:
// undoing what would outlive the process (a changed display mode).
#pragma once

[[noreturn]] void EndProcessNow(int code);

typedef void (*ProcessEndHandler)();
enum { PROCESS_END_HANDLER_SLOTS = 8 };
int AddProcessEndHandler(ProcessEndHandler handler);  // 0 added (or already there), 1 table full
void RunProcessEndHandlers();                          // newest first; each runs once
