// ExitProcess after flushing the C streams.
#include "core/platform/process_exit.h"

#include <stdio.h>
#include <windows.h>

void EndProcessNow(int code) {
  RunProcessEndHandlers();
  fflush(nullptr);
  ExitProcess(static_cast<UINT>(code));
}
