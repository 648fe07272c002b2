// A re-entrant lock for state that the GUI thread shares with the sound stream thread
// (a critical section on Windows, a recursive mutex natively).
#pragma once

struct ThreadLock;

ThreadLock *ThreadLockCreate();  // null when it cannot be made
void ThreadLockEnter(ThreadLock *lock);
void ThreadLockLeave(ThreadLock *lock);
void ThreadLockDestroy(ThreadLock *lock);
