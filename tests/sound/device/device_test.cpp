// The DirectSound layer on Wine's ALSA null device: the device, the keep-alive
// buffer, secondary buffers, volumes in hundredths of a decibel, writes across the
// ring's end, shutdown under live nodes; and the start-up failure without a driver.
#include <windows.h>
#include <mmreg.h>
#include <dsound.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "tests/support/box_script.h"
#include "sound/ds_device.h"
#include "sound/stream_engine.h"
#include "tests/sound/device/sound_window.h"

static const WaveFormat kStereo44 = {1, 2, 44100, 176400, 4, 16, 0};

static LONG VolumeOf(DsBufferNode *node) {
  LONG v = 1;
  DsBufferInterface(node)->GetVolume(&v);
  return v;
}

TEST(DirectSound, DeviceAndBuffers) {
  if (getenv("DORVAK_NO_AUDIO_DRIVER")) GTEST_SKIP();
  EnsureSoundWindow();
  ASSERT_EQ(0, DsInit());
  EXPECT_EQ(0, DsInit()) << "already ready";
  EXPECT_EQ(1, DsIsReady());
  // One second of silence loops in the keep-alive buffer.
  IDirectSoundBuffer *keep = DsBufferInterface(DsKeepAliveNode());
  ASSERT_TRUE(keep != nullptr);
  EXPECT_EQ(176400u, BufferBytes(DsKeepAliveNode()));
  DWORD status = 0;
  keep->GetStatus(&status);
  EXPECT_TRUE((status & DSBSTATUS_PLAYING) && (status & DSBSTATUS_LOOPING));

  std::string silence(705600, '\0');
  DsBufferNode *node = DsBufferCreate(silence.data(), 705600, &kStereo44);
  ASSERT_TRUE(node != nullptr);
  EXPECT_EQ(node, DsNewestNode());
  IDirectSoundBuffer *b = DsBufferInterface(node);
  EXPECT_EQ(705600u, BufferBytes(node));
  DSBCAPS caps = {sizeof caps};
  b->GetCaps(&caps);
  EXPECT_EQ(DWORD(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY),
            caps.dwFlags & (DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY));
  WAVEFORMATEX wf = {};
  b->GetFormat(&wf, sizeof wf, nullptr);
  EXPECT_EQ(44100u, wf.nSamplesPerSec);
  EXPECT_EQ(2, wf.nChannels);

  // Never the same volume twice in a row; the first is compared with 0.
  const struct {
    int32_t sent;
    LONG heard;
  } volumes[] = {{0, -1}, {-602, -602}, {-602, -603}, {-10000, -10000}, {-10000, -9999}, {0, 0}};
  for (const auto &v : volumes) {
    DsBufferSetVolume(node, v.sent);
    EXPECT_EQ(v.heard, VolumeOf(node)) << v.sent;
  }
  DsBufferSetPan(node, -3000);
  DsBufferSetFrequency(node, 22050);
  LONG pan = 0;
  DWORD hz = 0;
  b->GetPan(&pan);
  b->GetFrequency(&hz);
  EXPECT_EQ(-3000, pan);
  EXPECT_EQ(22050u, hz);

  // A write across the ring's end lands in both parts.
  std::string data(300, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 1);
  ASSERT_EQ(0, DsBufferWrite(node, 705600 - 100, data.data(), 300));
  void *p1, *p2;
  DWORD n1, n2;
  ASSERT_EQ(DS_OK, b->Lock(0, 705600, &p1, &n1, &p2, &n2, 0));
  const char *ring = static_cast<const char *>(p1);
  EXPECT_EQ(data.substr(100), std::string(ring, 200));
  EXPECT_EQ(data.substr(0, 100), std::string(ring + 705600 - 100, 100));
  b->Unlock(p1, n1, p2, n2);

  // Shutdown with the node alive: its buffer goes with the device, the node stays
  // for its owner and every operation on it is a no-op.
  DsShutdown();
  EXPECT_EQ(0, DsIsReady());
  EXPECT_EQ(0, DsBufferAlive(node));
  EXPECT_TRUE(DsBufferInterface(node) == nullptr);
  uint32_t play = 0;
  EXPECT_EQ(0, DsBufferGetPosition(node, &play));
  EXPECT_NE(0, DsBufferWrite(node, 0, data.data(), 300));
  DsBufferSetVolume(node, -100);
  DsBufferDestroy(node);
  EXPECT_TRUE(DsBufferCreate(silence.data(), 705600, &kStereo44) == nullptr) << "no device";
  // The next DsInit builds everything again.
  ASSERT_EQ(0, DsInit());
  EXPECT_TRUE(DsBufferInterface(DsKeepAliveNode()) != nullptr);
  EXPECT_TRUE(BoxScriptLog().empty());
}

// Run as its own ctest entry with ALSA's configuration taken away.
TEST(NoDriver, StartUpFailsOnceWithOneWarning) {
  if (!getenv("DORVAK_NO_AUDIO_DRIVER")) GTEST_SKIP();
  EnsureSoundWindow();
  BoxScriptClear();
  EXPECT_EQ(1, DsInit());
  EXPECT_EQ(-1, DsInit());
  EXPECT_EQ(0, DsIsReady());
  InitDDS();
  EXPECT_EQ(0, StreamPlay("any.wav", 1000, 0));
  StreamReplace(0, "any.wav", "", 0);
  EXPECT_EQ(0, StreamStatus(0));
  InitDDS();  // returns at once: nothing to wait for
  ASSERT_EQ(1u, BoxScriptLog().size());
  EXPECT_EQ("warning", BoxScriptLog()[0].kind);
  EXPECT_EQ("DirectSoundのイニシャライズに失敗しました", BoxScriptLog()[0].text);
}
