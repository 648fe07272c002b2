// The sound engine's three re-entrant locks, always taken in the order stream list,
// stream service, device. They exist from program start, so no caller can use one
// before it is made.
#pragma once
#include <stdint.h>

enum SoundLockId { LOCK_STREAM_LIST = 0, LOCK_STREAM_SERVICE = 1, LOCK_DEVICE = 2, SOUND_LOCK_COUNT = 3 };

void SoundLockEnter(SoundLockId id);
void SoundLockLeave(SoundLockId id);
// For the GUI thread: while the lock is held elsewhere, messages sent to this thread's
// windows are still handled, so a box the stream thread shows (owned by the main
// window) can open and be answered meanwhile.
void SoundLockEnterServing(SoundLockId id);
// Sleeps up to ms on the GUI thread, handling sent messages in the meantime.
void SoundWaitServing(uint32_t ms);
