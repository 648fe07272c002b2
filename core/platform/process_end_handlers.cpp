// The process-end handlers EndProcessNow runs before the process ends.
#include "core/platform/process_exit.h"

// A small stack of distinct handlers: the entries below g_count are pending.
static ProcessEndHandler g_handlers[PROCESS_END_HANDLER_SLOTS];
static int g_count;

int AddProcessEndHandler(ProcessEndHandler handler) {
  for (int i = 0; i < g_count; ++i)
    if (g_handlers[i] == handler) return 0;
  if (g_count == PROCESS_END_HANDLER_SLOTS) return 1;
  g_handlers[g_count++] = handler;
  return 0;
}

void RunProcessEndHandlers() {
  while (g_count > 0) {
    // The count drops before the call, so a handler that itself ends the process is not run again.
    ProcessEndHandler h = g_handlers[--g_count];
    h();
  }
}
