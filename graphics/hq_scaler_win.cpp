// The scaler's worker threads on Windows: one thread per part at the highest normal
// priority, all awaited together. A part whose thread cannot start is drawn on the
// calling thread, and only real handles are waited on.
#include <windows.h>

#include "core/platform/syshelpers.h"
#include "graphics/hq_scaler_host.h"

int32_t ScalerHostProcessorCount() { return GetProcessorCount(); }

void ScalerHostDebugText(const char *text) { OutputDebugStringA(text); }

namespace {
struct Part {
  ScalerWorkerFn worker;
  int32_t index;
};

DWORD WINAPI PartThread(void *arg) {
  const Part *p = static_cast<const Part *>(arg);
  p->worker(p->index);
  return 0;
}
}  // namespace

void ScalerHostRunParts(ScalerWorkerFn worker, int32_t count, int32_t failStarts) {
  Part parts[8];
  HANDLE threads[8];
  DWORD started = 0;
  if (count > 8) count = 8;
  for (int32_t i = 0; i < count; ++i) {
    parts[i] = {worker, i};
    HANDLE h = i < failStarts ? nullptr : CreateThread(nullptr, 0, PartThread, &parts[i], 0, nullptr);
    if (h) {
      SetThreadPriority(h, THREAD_PRIORITY_HIGHEST);
      threads[started++] = h;
    } else {
      worker(i);
    }
  }
  if (started) WaitForMultipleObjects(started, threads, TRUE, INFINITE);
  for (DWORD i = 0; i < started; ++i) CloseHandle(threads[i]);
}
