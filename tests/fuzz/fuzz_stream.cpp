// Fuzz harness: the stream engine over a small fake device and clock. The input is a
// few control operations (create, replace, fades, volume, pan, frequency, pause,
// resume, stop, a device that goes away for a round) followed by a sound file that
// every created stream plays (as its intro and as its loop file); service rounds run
// between the operations. At the end every stream is stopped and the list must
// empty within a bounded number of rounds, since the engine's reset waits for it.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/util/byte_cursor.h"
#include "sound/stream_engine.h"
#include "tests/fuzz/fuzz_files.h"

struct DsBufferNode {
  WaveFormat format;
  uint32_t size;
  uint64_t played;  // bytes since the restart
  uint32_t since;
  int playing;
};

static uint32_t g_now = 100000;
static int g_ready = 1;

static int Init() { return 0; }
static int IsReady() { return g_ready; }
static void Advance(DsBufferNode *b) {
  if (b->playing) b->played += uint64_t(g_now - b->since) * b->format.avg_bytes_per_sec / 1000;
  b->since = g_now;
}
static DsBufferNode *Create(const void *data, uint32_t size, const WaveFormat *f) {
  // DirectSound refuses formats it cannot play.
  if (!g_ready || !f->channels || !f->block_align || !f->samples_per_sec || !f->avg_bytes_per_sec) return nullptr;
  if (f->bits_per_sample != 8 && f->bits_per_sample != 16) return nullptr;
  if (size != STREAM_RING_BYTES) abort();
  DsBufferNode *b = static_cast<DsBufferNode *>(calloc(1, sizeof(DsBufferNode)));
  b->format = *f;
  b->size = size;
  b->since = g_now;
  return b;
}
static void Destroy(DsBufferNode *b) { free(b); }  // any later use is a use after free
static int Alive(DsBufferNode *b) { return b != nullptr; }
static void Restart(DsBufferNode *b, int) {
  b->played = 0;
  b->playing = 1;
  b->since = g_now;
}
static void Stop(DsBufferNode *b) {
  Advance(b);
  b->playing = 0;
}
static void Play(DsBufferNode *b, int) {
  Advance(b);
  b->playing = 1;
}
static int GetPosition(DsBufferNode *b, uint32_t *play) {
  Advance(b);
  *play = uint32_t((b->played - b->played % b->format.block_align) % b->size);
  return 1;
}
static int Write(DsBufferNode *b, uint32_t offset, const void *data, uint32_t size) {
  if (offset >= b->size || size > b->size) abort();  // a lock the device would refuse
  volatile uint8_t touch = 0;
  const uint8_t *p = static_cast<const uint8_t *>(data);
  for (uint32_t k = 0; k < size; k += 997) touch ^= p[k];  // every block written is readable
  if (size) touch ^= p[size - 1];
  (void)touch;
  return 0;
}
static void SetVolume(DsBufferNode *, int32_t) {}
static void SetPan(DsBufferNode *, int32_t) {}
static void SetFrequency(DsBufferNode *, int32_t) {}
static uint32_t Now() { return g_now; }
static void Sleep(uint32_t ms) { g_now += ms; }
static void MissingFileBox(const char *) {}

static const StreamDevice kDevice = {Init, IsReady, Create, Destroy, Alive, Restart, Stop, Play, GetPosition,
                                     Write, SetVolume, SetPan, SetFrequency, Now, Sleep, MissingFileBox};

static void Rounds(int n) {
  for (int k = 0; k < n; ++k) {
    g_now += 100;
    StreamServiceRound();
  }
}

static int LoopValue(uint8_t b) {
  switch (b & 3) {
    case 0: return 0;
    case 1: return 1;
    default: return STREAM_LOOP_COUNTED | (1 + (b >> 2) % 4);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ByteCursor c = MakeCursor(data, size);
  int ops = ReadU8(c) % 16;
  const uint8_t *control = CursorTake(c, size_t(ops) * 3);
  if (!control) return 0;
  const uint8_t *file = data + c.pos;
  size_t fileSize = size - c.pos;
  int wav = fileSize >= 4 && !memcmp(file, "RIFF", 4);
  const char *name = wav ? "a.wav" : "a.ogg", *loop = wav ? "b.wav" : "b.ogg", *other = wav ? "c.ogg" : "c.wav";
  FuzzFilesClear();
  FuzzFileAdd(name, file, fileSize);
  FuzzFileAdd(loop, file, fileSize);
  FuzzFileAdd(other, file, fileSize);
  FuzzUseSoundFiles();
  StreamSetDevice(&kDevice);
  StreamEngineStart();
  g_ready = 1;
  int ids[4] = {0, 0, 0, 0}, made = 0, rounds = 0;
  for (int k = 0; k < ops; ++k) {
    uint8_t kind = control[3 * k], a = control[3 * k + 1], b = control[3 * k + 2];
    int id = ids[a % 4];
    switch (kind % 14) {
      case 0: ids[made++ % 4] = StreamPlayWithLoop(name, (a & 4) ? loop : "", b * 4, LoopValue(a >> 3)); break;
      case 1: StreamReplace(id, (a & 4) ? other : loop, (a & 8) ? name : "", LoopValue(b)); break;
      case 2: StreamFade(id, b * 4, (a >> 2) * 40); break;
      case 3: StreamFadeOut(id, b * 4, (a >> 2) * 40 - 200); break;
      case 4: StreamSetVolume(id, b * 4); break;
      case 5: StreamSetPan(id, (b - 128) * 80); break;
      case 6: StreamSetFrequency(id, b * 400); break;
      case 7: StreamStop(id); break;
      case 8: StreamPause(id); break;
      case 9: StreamResume(id); break;
      case 10: StreamClearEnded(id); break;
      case 11: if (a & 1) StreamPresetFastVoice(); else StreamPresetPan((b - 128) * 80); break;
      case 12: g_ready = 0; Rounds(1); g_ready = 1; break;
      default: StreamStatus(id); break;
    }
    int n = b % 8;
    if (rounds + n > 120) n = 120 - rounds;
    Rounds(n);
    rounds += n;
  }
  StreamStopAll();
  for (int k = 0; k < 50 && !StreamListEmpty(); ++k) Rounds(1);
  if (!StreamListEmpty()) abort();  // the engine's reset would wait for good
  StreamClearPresets();
  FuzzFilesClear();
  return 0;
}
