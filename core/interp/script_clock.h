// The script clock: system milliseconds plus an offset, optionally running at another
// speed, sampled once per interpreter pass as the frame time. Times wrap at 2^32, so
// every comparison of two times uses their signed difference. The system time source
// can be replaced (tests drive the clock by hand).
#pragma once
#include <stdint.h>

struct ClockState {
  int32_t frameTime;   // script clock of the current pass
  int32_t offset;      // milliseconds added to system time
  uint32_t speedBase;  // system time at which the speed factor took effect; 0 at real speed
  double speedFactor;  // 1.0 at real speed
  int fast;            // fast pass: no frame work, no sleep, clock stands still
};

ClockState &Clock();

typedef uint32_t (*SystemClockSource)();
typedef void (*SystemSleep)(int ms);
void SetSystemClock(SystemClockSource now, SystemSleep sleep);  // null restores the host's
uint32_t SystemTime();
void ClockSleep(int ms);

int32_t GameTime();      // the live script clock
int32_t GetFrameTime();  // the script clock of the current pass
void SampleFrameTime();  // the clock step at the start of every pass (fast-pass rule)
int32_t LiveClockAsPassStart();  // what SampleFrameTime would give now, without changing state
void ResetClock();       // real speed, no offset, no fast pass

// Signed difference a - b of two wrapping times.
inline int32_t TimeDiff(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
