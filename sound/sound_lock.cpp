// Lock implementation: critical sections on Windows, standard mutexes in the native
// build (where only the single-threaded rule tests use them).
#include "sound/sound_lock.h"

#ifdef _WIN32
#include <windows.h>

struct SoundLocks {
  CRITICAL_SECTION cs[SOUND_LOCK_COUNT];
  SoundLocks() {
    for (CRITICAL_SECTION &c : cs) InitializeCriticalSection(&c);
  }
};
static SoundLocks g_locks;

void SoundLockEnter(SoundLockId id) { EnterCriticalSection(&g_locks.cs[id]); }
void SoundLockLeave(SoundLockId id) { LeaveCriticalSection(&g_locks.cs[id]); }

static void ServeSentMessages() {
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void SoundLockEnterServing(SoundLockId id) {
  while (!TryEnterCriticalSection(&g_locks.cs[id])) {
    ServeSentMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
  }
}

void SoundWaitServing(uint32_t ms) {
  DWORD start = GetTickCount();
  for (;;) {
    ServeSentMessages();
    DWORD spent = GetTickCount() - start;
    if (spent >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_SENDMESSAGE);
  }
}

#else
#include <chrono>
#include <mutex>
#include <thread>

static std::recursive_mutex g_locks[SOUND_LOCK_COUNT];

void SoundLockEnter(SoundLockId id) { g_locks[id].lock(); }
void SoundLockLeave(SoundLockId id) { g_locks[id].unlock(); }
void SoundLockEnterServing(SoundLockId id) { g_locks[id].lock(); }
void SoundWaitServing(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
#endif
