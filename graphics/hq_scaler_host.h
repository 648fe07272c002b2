// What the scaler needs from the operating system: the processor count, worker
// threads at the highest normal priority, and the debugger output for refused depths.
#pragma once
#include <stdint.h>

typedef void (*ScalerWorkerFn)(int32_t part);

int32_t ScalerHostProcessorCount();
// Runs worker(0) .. worker(count - 1), each on a thread of its own, and returns when
// all are done. A part whose thread cannot be started (or, for tests, one of the first
// failStarts) is drawn on the calling thread.
void ScalerHostRunParts(ScalerWorkerFn worker, int32_t count, int32_t failStarts);
void ScalerHostDebugText(const char *text);
