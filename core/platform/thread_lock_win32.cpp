// The re-entrant lock as a Win32 critical section.
#include "core/platform/thread_lock.h"

#include <windows.h>

#include <new>

struct ThreadLock {
  CRITICAL_SECTION section;
};

ThreadLock *ThreadLockCreate() {
  ThreadLock *lock = new (std::nothrow) ThreadLock;
  if (lock) InitializeCriticalSection(&lock->section);
  return lock;
}

void ThreadLockEnter(ThreadLock *lock) { EnterCriticalSection(&lock->section); }
void ThreadLockLeave(ThreadLock *lock) { LeaveCriticalSection(&lock->section); }

void ThreadLockDestroy(ThreadLock *lock) {
  if (!lock) return;
  DeleteCriticalSection(&lock->section);
  delete lock;
}
