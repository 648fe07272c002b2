// A recording stand-in for the sound device and the clock: buffers whose play cursor
// moves with a clock the test advances, every write, volume, pan and frequency call
// logged per buffer, faults on request, and a check that no cursor ever passes the
// data written (which would play stale ring bytes).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "sound/stream_device.h"

struct DsBufferNode {
  WaveFormat format;
  uint32_t size;
  std::string written;           // every byte written, in order
  std::vector<int32_t> volumes;    // as sent, hundredths of dB
  std::vector<std::string> calls;  // "volume -602", "pan 100", "freq 22050", "restart", "stop", "play"
  uint32_t next_write;             // where the next write must start
  uint64_t played;                 // bytes played since the restart
  uint32_t since;                  // clock value the cursor last moved from
  int playing, dead, destroyed;
  uint32_t restarted_at, destroyed_at;
};

struct FakeDevice {
  uint32_t now = 100000;
  int init_result = 0;
  int ready = 1;
  int fail_create = 0;
  int fail_write = 0;
  std::vector<DsBufferNode *> buffers;  // all ever made, never freed during a test
  std::vector<std::string> boxes;
  int underruns = 0;
  int overruns = 0;                     // writes over bytes not yet played
  int dead_use = 0;                     // calls on a buffer after its device went away
};

extern FakeDevice g_fake;
extern const StreamDevice kFakeDevice;

void FakeReset();
void FakeShutdown();  // the device goes: every buffer dead, not ready
// Rounds of the stream thread (100 ms each) until ms have passed.
void RunRounds(uint32_t ms);
// Rounds until the stream is gone (status 0) or the time runs out; returns the time
// it took.
uint32_t RunUntilGone(int id, uint32_t limit_ms);
DsBufferNode *LastBuffer();
