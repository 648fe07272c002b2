// A re-entrant lock for state that the GUI thread shares with the sound stream thread
// (a critical section on Windows, a recursive mutex natively). The record is plain
// storage, so a lock can live in static memory: a thread still entering it while exit
// handlers run never touches freed memory.
#pragma once

struct ThreadLock {
  alignas(16) unsigned char storage[64];
};

void ThreadLockInit(ThreadLock *lock);
void ThreadLockEnter(ThreadLock *lock);
int ThreadLockTryEnter(ThreadLock *lock);  // 1 entered, 0 held by another thread
void ThreadLockLeave(ThreadLock *lock);
void ThreadLockDestroy(ThreadLock *lock);
