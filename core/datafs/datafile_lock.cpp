// The data file system's lock: one re-entrant lock, created by whichever thread first
// needs it and deleted by the exit handler.
#include <stdlib.h>

#include <atomic>
#include <thread>

#include "core/datafs/datafile.h"
#include "core/datafs/datafile_internal.h"
#include "core/platform/thread_lock.h"

DataFsState g_dataFs;

static ThreadLock g_lock;
static std::atomic<int> g_lockState;  // 0 none, 1 being created, 2 ready

static void CreateLock() {
  static int exitHandlerSet;
  for (;;) {
    int state = 0;
    if (g_lockState.compare_exchange_strong(state, 1)) {
      ThreadLockInit(&g_lock);
      if (!exitHandlerSet) {
        exitHandlerSet = 1;
        atexit(ArcFsCleanup);
      }
      g_lockState = 2;
      return;
    }
    if (state == 2) return;
    std::this_thread::yield();  // another thread is creating it
  }
}

void DataFsLock() {
  if (g_lockState != 2) CreateLock();
  ThreadLockEnter(&g_lock);
}

void DataFsUnlock() { ThreadLockLeave(&g_lock); }

void ArcFsCleanup() {
  int ready = 2;
  if (!g_lockState.compare_exchange_strong(ready, 1)) return;
  ThreadLockDestroy(&g_lock);
  g_lockState = 0;
}
