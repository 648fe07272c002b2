// What the scaler needs from the operating system: the processor count, worker
// threads at the highest normal priority, and the debugger output for refused depths.
#pragma once
#include <stdint.h>

typedef void (*ScalerWorkerFn)(int32_t first, int32_t end);

int32_t ScalerHostProcessorCount();
// Runs worker over each of the count row ranges (first[i], end[i]) and returns when all
// are done. A range whose thread cannot be started is drawn on the calling thread.
void ScalerHostRunParts(ScalerWorkerFn worker, const int32_t *first, const int32_t *end, int32_t count,
                        int32_t failStarts);
void ScalerHostDebugText(const char *text);
