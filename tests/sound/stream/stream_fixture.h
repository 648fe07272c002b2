// Shared set-up of the stream rule tests: the fake device and clock installed, plain
// files in the work folder, every stream gone and nothing stale played at the end.
#pragma once
#include <stdlib.h>

#include <gtest/gtest.h>

#include "sound/ogg_decoder.h"
#include "sound/sound_files.h"
#include "sound/stream_engine.h"
#include "tests/sound/stream/fake_device.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/test_files.h"

class Streams : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    StreamSetDevice(&kFakeDevice);
    SoundSetFileOps(nullptr);
    StreamEngineStart();
  }
  void TearDown() override {
    g_fake.ready = 1;
    g_fake.fail_write = 0;
    StreamStopAll();
    RunRounds(500);
    EXPECT_TRUE(StreamListEmpty());
    EXPECT_EQ(0, g_fake.underruns) << "a cursor passed the data written";
    EXPECT_EQ(0, g_fake.overruns) << "a write covered bytes not yet played";
    EXPECT_EQ(0, g_fake.dead_use) << "a buffer was used after its device went";
    for (DsBufferNode *b : g_fake.buffers) EXPECT_TRUE(b->destroyed);
    FakeReset();
  }
};

// Writes a 16-bit PCM WAV of the given length whose samples count up from base.
inline std::string MakeWav(const char *name, uint16_t channels, uint32_t rate, uint32_t ms, int base) {
  FmtFields f = Pcm16(channels, rate);
  std::string data = RampData(static_cast<size_t>(f.avg) * ms / 1000, base);
  WriteWholeFile(name, PcmWav(f, data));
  return data;
}

// One whole pass of an Ogg file, as the decoder gives it.
inline std::string OggPass(const char *name) {
  OggStreamDecoder *d = OggStreamOpen(name, "", 0);
  std::string pcm;
  for (int calls = 0; d && calls < 100; ++calls) {
    uint8_t *block = nullptr;
    int32_t n = OggStreamDecode(d, 35280, &block);
    pcm.append(reinterpret_cast<char *>(block), static_cast<size_t>(n));
    free(block);
    if (d->events & OGG_EVENT_LAST_PASS) break;
  }
  OggStreamClose(d);
  return pcm;
}

inline void RunUntil(uint32_t t) {
  while (static_cast<int32_t>(g_fake.now - t) < 0) RunRounds(100);
}

inline bool AllZero(const std::string &s, size_t from) {
  return s.find_first_not_of('\0', from) == std::string::npos;
}

// Whether written begins with expected; on a difference, where it is (not the bytes).
inline ::testing::AssertionResult StartsWith(const std::string &written, const std::string &expected) {
  size_t n = std::min(written.size(), expected.size());
  for (size_t i = 0; i < n; ++i)
    if (written[i] != expected[i]) return ::testing::AssertionFailure() << "first difference at byte " << i;
  if (written.size() < expected.size())
    return ::testing::AssertionFailure() << "only " << written.size() << " of " << expected.size() << " bytes written";
  return ::testing::AssertionSuccess();
}
