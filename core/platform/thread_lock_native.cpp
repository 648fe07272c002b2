// The re-entrant lock as a recursive mutex.
#include "core/platform/thread_lock.h"

#include <mutex>
#include <new>

struct ThreadLock {
  std::recursive_mutex mutex;
};

ThreadLock *ThreadLockCreate() { return new (std::nothrow) ThreadLock; }
void ThreadLockEnter(ThreadLock *lock) { lock->mutex.lock(); }
void ThreadLockLeave(ThreadLock *lock) { lock->mutex.unlock(); }
void ThreadLockDestroy(ThreadLock *lock) { delete lock; }
