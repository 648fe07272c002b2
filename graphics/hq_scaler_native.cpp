// The scaler's host for the native build: no worker threads; the parts are drawn one
// after another on the calling thread with the same row split, and the processor
// count is 1 unless a test sets another.
#ifdef DORVAK_NATIVE
#include <stdio.h>

#include "graphics/hq_scaler_host.h"

int32_t ScalerHostProcessorCount() { return 1; }

void ScalerHostDebugText(const char *text) { fputs(text, stderr); }

void ScalerHostRunParts(ScalerWorkerFn worker, int32_t count, int32_t) {
  for (int32_t i = 0; i < count; ++i) worker(i);
}
#endif
