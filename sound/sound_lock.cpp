// The sound engine's locks over the platform's re-entrant lock; the serving variants
// handle messages sent to the waiting thread while they wait.
#include "sound/sound_lock.h"

#include "core/platform/message_pump.h"
#include "core/platform/thread_lock.h"

struct SoundLocks {
  ThreadLock locks[SOUND_LOCK_COUNT];
  SoundLocks() {
    for (ThreadLock &l : locks) ThreadLockInit(&l);
  }
};
static SoundLocks g_locks;

void SoundLockEnter(SoundLockId id) { ThreadLockEnter(&g_locks.locks[id]); }
void SoundLockLeave(SoundLockId id) { ThreadLockLeave(&g_locks.locks[id]); }

void SoundLockEnterServing(SoundLockId id) {
  while (!ThreadLockTryEnter(&g_locks.locks[id])) WaitServingSentMessages(1);
}

void SoundWaitServing(uint32_t ms) { WaitServingSentMessages(ms); }
