// The data file system's lock: one re-entrant critical section, created by whichever
// thread first needs it and deleted by the exit handler.
#include <stdlib.h>
#include <windows.h>

#include "core/datafs/datafile.h"
#include "core/datafs/datafile_internal.h"

DataFsState g_dataFs;

static CRITICAL_SECTION g_lock;
static volatile LONG g_lockState;  // 0 none, 1 being created, 2 ready

static void CreateLock() {
  static int exitHandlerSet;
  for (;;) {
    LONG state = InterlockedCompareExchange(&g_lockState, 1, 0);
    if (state == 2) return;
    if (state == 0) {
      InitializeCriticalSection(&g_lock);
      if (!exitHandlerSet) {
        exitHandlerSet = 1;
        atexit(ArcFsCleanup);
      }
      InterlockedExchange(&g_lockState, 2);
      return;
    }
    Sleep(0);  // another thread is creating it
  }
}

void DataFsLock() {
  if (g_lockState != 2) CreateLock();
  EnterCriticalSection(&g_lock);
}

void DataFsUnlock() { LeaveCriticalSection(&g_lock); }

void ArcFsCleanup() {
  if (InterlockedCompareExchange(&g_lockState, 1, 2) != 2) return;
  DeleteCriticalSection(&g_lock);
  InterlockedExchange(&g_lockState, 0);
}
