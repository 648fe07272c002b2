// Script clock with offset, speed factor and the fast-pass rule.
#include "core/interp/script_clock.h"

#include <math.h>

#include "core/interp/interp_state.h"
#include "core/platform/interp_host.h"

static ClockState &g_clock = g_interp.clock;
static SystemClockSource g_now;
static SystemSleep g_sleep;

ClockState &Clock() { return g_clock; }

void SetSystemClock(SystemClockSource now, SystemSleep sleep) {
  g_now = now;
  g_sleep = sleep;
}

uint32_t SystemTime() { return g_now ? g_now() : HostSystemTime(); }

void ClockSleep(int ms) {
  if (g_sleep) g_sleep(ms);
  else if (!g_now) HostSleep(ms);
}

// The elapsed time scaled by the factor and truncated toward zero, modulo 2^32 like
// every clock value. The factor comes from a script and may be huge or not a number,
// so the product is reduced before it becomes an integer (the remainder keeps the
// fraction, so the truncation is the same); a product that is no number counts as 0.
static uint32_t ScaledElapsed(uint32_t elapsed, double factor) {
  double scaled = fmod(double(elapsed) * factor, 4294967296.0);
  if (scaled != scaled) return 0;
  return uint32_t(int64_t(scaled));
}

int32_t GameTime() {
  uint32_t now = SystemTime();
  if (g_clock.speedBase) {
    // Elapsed time since the speed change (unsigned difference across wrap), scaled.
    uint32_t elapsed = ScaledElapsed(now - g_clock.speedBase, g_clock.speedFactor);
    return int32_t(g_clock.speedBase + elapsed + uint32_t(g_clock.offset));
  }
  return int32_t(now + uint32_t(g_clock.offset));
}

int32_t GetFrameTime() { return g_clock.frameTime; }

// The fast flag holds the clock still until the live clock has moved more than
// 500 ms away from the frame time, in either direction.
static int FastPassOver(int32_t live) {
  int32_t d = TimeDiff(live, g_clock.frameTime);
  return d > 500 || d < -500;
}

// During a fast pass the start of a pass keeps the frame time whether or not the
// pass ends the fast flag.
int32_t LiveClockAsPassStart() { return g_clock.fast ? g_clock.frameTime : GameTime(); }

void SampleFrameTime() {
  if (g_clock.fast) {
    if (FastPassOver(GameTime())) g_clock.fast = 0;
    return;  // the frame time stays as it was for this pass
  }
  g_clock.frameTime = GameTime();
}

void ResetClock() {
  g_clock.fast = 0;
  g_clock.speedFactor = 1.0;
  g_clock.speedBase = 0;
  g_clock.offset = 0;
}
