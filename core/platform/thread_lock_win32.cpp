// The re-entrant lock as a Win32 critical section.
#include "core/platform/thread_lock.h"

#include <windows.h>

// Treats the caller's storage as the critical section itself, so the record must stay at its
// address from ThreadLockInit until ThreadLockDestroy.
static_assert(sizeof(CRITICAL_SECTION) <= sizeof(ThreadLock::storage), "a critical section fits the record");

static CRITICAL_SECTION *Section(ThreadLock *lock) { return reinterpret_cast<CRITICAL_SECTION *>(lock->storage); }

void ThreadLockInit(ThreadLock *lock) { InitializeCriticalSection(Section(lock)); }
void ThreadLockEnter(ThreadLock *lock) { EnterCriticalSection(Section(lock)); }
// The owning thread enters again and gets 1; each successful entry has to be matched by one
// ThreadLockLeave.
int ThreadLockTryEnter(ThreadLock *lock) { return TryEnterCriticalSection(Section(lock)) ? 1 : 0; }
void ThreadLockLeave(ThreadLock *lock) { LeaveCriticalSection(Section(lock)); }
void ThreadLockDestroy(ThreadLock *lock) { DeleteCriticalSection(Section(lock)); }
