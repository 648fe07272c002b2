// _exit after flushing the C streams.
#include "core/platform/process_exit.h"

#include <stdio.h>
#include <unistd.h>

void EndProcessNow(int code) {
  RunProcessEndHandlers();
  fflush(nullptr);
  _exit(code);
}
