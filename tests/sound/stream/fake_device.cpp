// The fake device behind the stream rule tests.
#include "tests/sound/stream/fake_device.h"

#include <string.h>

#include <gtest/gtest.h>

#include "sound/stream_engine.h"

// Simulates a sound device on a clock that moves only when a test or the engine's sleep moves it.
// The functions in kFakeDevice share g_fake, and Advance turns elapsed clock time into bytes
// played whenever a buffer is stopped, resumed, queried or written. Faults, underruns and overruns
// are counted in g_fake for a test to check, while RunRounds drives the engine one service round
// at a time.
FakeDevice g_fake;

// Must run before playing changes, so that elapsed time is credited to the old state. At 176400
// bytes per second, 110 ms adds 19404 bytes; a stopped buffer only has its since moved up.
static void Advance(DsBufferNode *b) {
  if (b->playing) {
    uint64_t ms = g_fake.now - b->since;
    b->played += ms * b->format.avg_bytes_per_sec / 1000;
  }
  b->since = g_fake.now;
  // Every byte played must have been written (the ring holds stale bytes otherwise).
  if (b->played > b->written.size())
    ++g_fake.underruns;
}

// A null buffer is refused without being counted; a dead or destroyed one also raises dead_use.
static int Usable(DsBufferNode *b) {
  if (!b) return 0;
  if (b->dead || b->destroyed) {
    ++g_fake.dead_use;
    return 0;
  }
  return 1;
}

static int Init() { return g_fake.init_result; }
static int IsReady() { return g_fake.ready; }

static DsBufferNode *Create(const void *data, uint32_t size, const WaveFormat *format) {
  if (g_fake.fail_create || !g_fake.ready) return nullptr;
  // The parentheses zero the plain fields, so cursors and flags start at 0.
  DsBufferNode *b = new DsBufferNode();
  b->format = *format;
  b->size = size;
  const uint8_t *p = static_cast<const uint8_t *>(data);
  uint8_t silence = format->bits_per_sample == 8 ? 0x80 : 0;
  for (uint32_t i = 0; i < size; ++i) EXPECT_EQ(silence, p[i]) << "buffer made from silence";
  g_fake.buffers.push_back(b);
  return b;
}

// Only marks the buffer, so tests can still read its log; FakeReset frees it. A dead buffer may be
// destroyed without raising dead_use.
static void Destroy(DsBufferNode *b) {
  EXPECT_FALSE(b->destroyed);
  b->destroyed = 1;
  b->destroyed_at = g_fake.now;
}

static int Alive(DsBufferNode *b) { return b && !b->dead; }

static void Restart(DsBufferNode *b, int looping) {
  if (!Usable(b)) return;
  EXPECT_TRUE(looping);
  b->calls.push_back("restart");
  b->restarted_at = g_fake.now;
  b->played = 0;
  b->playing = 1;
  b->since = g_fake.now;
}

static void Stop(DsBufferNode *b) {
  if (!Usable(b)) return;
  Advance(b);
  b->calls.push_back("stop");
  b->playing = 0;
}

static void Play(DsBufferNode *b, int looping) {
  if (!Usable(b)) return;
  EXPECT_TRUE(looping);
  Advance(b);
  b->calls.push_back("play");
  b->playing = 1;
}

static int GetPosition(DsBufferNode *b, uint32_t *play) {
  if (!Usable(b)) return 0;
  Advance(b);
  // Whole frames only: with align 4 and size 705600, 705606 bytes played gives 705604, then
  // position 4. The fallback to 1 avoids a modulo by zero.
  uint32_t align = b->format.block_align ? b->format.block_align : 1;
  *play = static_cast<uint32_t>((b->played - b->played % align) % b->size);
  return 1;
}

static int Write(DsBufferNode *b, uint32_t offset, const void *data, uint32_t size) {
  if (!Usable(b) || g_fake.fail_write) return 1;
  EXPECT_EQ(b->next_write, offset) << "writes follow each other";
  EXPECT_LE(size, b->size);
  Advance(b);
  b->written.append(static_cast<const char *>(data), size);
  b->next_write = (offset + size) % b->size;
  // More than one ring of unplayed data means this write covered bytes still to be heard.
  if (b->playing && b->written.size() - b->played > b->size) ++g_fake.overruns;
  return 0;
}

static void SetVolume(DsBufferNode *b, int32_t v) {
  if (!Usable(b)) return;
  b->volumes.push_back(v);
  b->calls.push_back("volume " + std::to_string(v));
}
static void SetPan(DsBufferNode *b, int32_t v) {
  if (Usable(b)) b->calls.push_back("pan " + std::to_string(v));
}
static void SetFrequency(DsBufferNode *b, int32_t v) {
  if (Usable(b)) b->calls.push_back("freq " + std::to_string(v));
}
static uint32_t Now() { return g_fake.now; }
static void SleepMs(uint32_t ms) { g_fake.now += ms; }
static void Box(const char *name) { g_fake.boxes.push_back(name); }

const StreamDevice kFakeDevice = {Init,  IsReady,   Create,    Destroy,      Alive, Restart, Stop, Play,
                                  GetPosition, Write, SetVolume, SetPan, SetFrequency, Now, SleepMs, Box};

void FakeReset() {
  for (DsBufferNode *b : g_fake.buffers) delete b;
  g_fake = FakeDevice();
}

void FakeShutdown() {
  // Dead buffers stay dead even if a test sets ready again.
  for (DsBufferNode *b : g_fake.buffers) b->dead = 1;
  g_fake.ready = 0;
}

void RunRounds(uint32_t ms) {
  // Rounds up to whole rounds: 250 runs three. Sleeps inside a round move the clock further but
  // are not counted here.
  for (uint32_t spent = 0; spent < ms; spent += 100) {
    g_fake.now += 100;
    StreamServiceRound();
  }
}

uint32_t RunUntilGone(int id, uint32_t limit_ms) {
  uint32_t start = g_fake.now;
  while (StreamStatus(id) != 0 && g_fake.now - start < limit_ms) RunRounds(100);
  return g_fake.now - start;
}

DsBufferNode *LastBuffer() { return g_fake.buffers.empty() ? nullptr : g_fake.buffers.back(); }
