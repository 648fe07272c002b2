// The re-entrant lock as a recursive mutex.
#include "core/platform/thread_lock.h"

#include <mutex>
#include <new>

// Builds the mutex inside the caller's own storage, so ThreadLockInit must come before any other
// call and ThreadLockDestroy after the last one.
static_assert(sizeof(std::recursive_mutex) <= sizeof(ThreadLock::storage), "a mutex fits the record");

static std::recursive_mutex *Mutex(ThreadLock *lock) { return reinterpret_cast<std::recursive_mutex *>(lock->storage); }

void ThreadLockInit(ThreadLock *lock) { new (lock->storage) std::recursive_mutex; }
void ThreadLockEnter(ThreadLock *lock) { Mutex(lock)->lock(); }
// Also succeeds for the thread that already holds the lock; each success needs its own
// ThreadLockLeave.
int ThreadLockTryEnter(ThreadLock *lock) { return Mutex(lock)->try_lock() ? 1 : 0; }
void ThreadLockLeave(ThreadLock *lock) { Mutex(lock)->unlock(); }
void ThreadLockDestroy(ThreadLock *lock) { Mutex(lock)->~recursive_mutex(); }
