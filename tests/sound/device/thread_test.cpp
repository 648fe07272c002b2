// The engine on its own thread and the real device: streams through the data file
// system, the device shut down under live streams, and GUI-thread waits that keep
// answering messages sent by a box the stream thread shows.
#include <windows.h>
#include <mmreg.h>
#include <dsound.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include "tests/support/box_script.h"
#include "core/platform/box_seam.h"
#include "core/datafs/datafile.h"
#include "core/platform/msgbox.h"
#include "sound/ds_device.h"
#include "sound/sound_files.h"
#include "sound/stream_engine.h"
#include "tests/sound/device/sound_window.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/test_files.h"

namespace {

class EngineThread : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getenv("DORVAK_NO_AUDIO_DRIVER")) GTEST_SKIP();
    EnsureSoundWindow();
  }
  void TearDown() override {
    InitDDS();
    EXPECT_TRUE(StreamListEmpty());
  }
};

// Waits up to ms for cond, checking every 10 ms; returns the time it took or -1.
template <typename F>
int WaitFor(F cond, int ms) {
  DWORD start = GetTickCount();
  while (!cond()) {
    if (static_cast<int>(GetTickCount() - start) > ms) return -1;
    Sleep(10);
  }
  return static_cast<int>(GetTickCount() - start);
}

// The newest buffer once it is one the stream thread made after `before`.
DsBufferNode *WaitForNewBuffer(DsBufferNode *before) {
  DsBufferNode *node = nullptr;
  WaitFor([&] { return (node = DsNewestNode()) != before && node != DsKeepAliveNode() && node; }, 3000);
  return node != before ? node : nullptr;
}

void WriteWav(const char *name, uint32_t ms) {
  FmtFields f = Pcm16(2, 44100);
  WriteWholeFile(name, PcmWav(f, RampData(f.avg * ms / 1000, 1)));
}

}  // namespace

TEST_F(EngineThread, PlaysThroughTheDataFileSystem) {
  char folder[MAX_PATH];
  GetCurrentDirectoryA(sizeof folder, folder);
  SetDataFolder(folder);
  WriteWav("e2e_once.wav", 500);
  WriteWav("e2e_loop.wav", 300);
  InitDDS();
  ASSERT_EQ(0, DsInit());
  DsBufferNode *before = DsNewestNode();
  DWORD start = GetTickCount();
  int once = StreamPlay("e2e_once.wav", 500, 0);
  ASSERT_GT(once, 0);
  DsBufferNode *node = WaitForNewBuffer(before);
  ASSERT_TRUE(node != nullptr);
  IDirectSoundBuffer *b = DsBufferInterface(node);
  ASSERT_TRUE(b != nullptr);
  EXPECT_EQ(705600u, BufferBytes(node));
  // The buffer is visible from its creation; its volume is set after the first fill,
  // before it plays.
  LONG volume = 0;
  WaitFor([&] { return b->GetVolume(&volume) == DS_OK && volume != 0; }, 3000);
  EXPECT_EQ(-602, volume) << "the first volume, 500 per mille";
  EXPECT_EQ(1, StreamStatus(once));
  ASSERT_GE(WaitFor([&] { return StreamStatus(once) == 0; }, 4000), 0);
  DWORD took = GetTickCount() - start;
  EXPECT_GE(took, 450u) << "ends when its last byte has played";
  EXPECT_LE(took, 3000u);

  int loop = StreamPlay("e2e_loop.wav", 1000, 1);
  EXPECT_GE(WaitFor([&] { return StreamStatus(loop) == -1; }, 4000), 0);
  InitDDS();  // stops it and waits until the thread has destroyed it
  EXPECT_EQ(0, StreamStatus(loop));
  EXPECT_TRUE(StreamListEmpty());
}

TEST_F(EngineThread, DeviceShutDownUnderLiveStreams) {
  WriteWav("shut.wav", 2000);
  SoundSetFileOps(nullptr);
  int id = StreamPlay("shut.wav", 1000, 1);
  ASSERT_GE(WaitFor([&] { return DsNewestNode() != DsKeepAliveNode(); }, 3000), 0);
  DsShutdown();
  EXPECT_GE(WaitFor([&] { return StreamStatus(id) == 0; }, 3000), 0) << "dropped with its buffer";
  InitDDS();
  // The device comes back with the next stream; rebuilt again before the thread
  // looks, the stale buffer is still noticed and dropped.
  int next = StreamPlay("shut.wav", 1000, 1);
  ASSERT_GT(next, 0);
  ASSERT_GE(WaitFor([&] { return DsNewestNode() != DsKeepAliveNode(); }, 3000), 0);
  DsShutdown();
  ASSERT_EQ(0, DsInit());
  EXPECT_GE(WaitFor([&] { return StreamStatus(next) == 0; }, 3000), 0);
  int fresh = StreamPlay("shut.wav", 1000, 1);
  EXPECT_GE(WaitFor([&] { return DsNewestNode() != DsKeepAliveNode(); }, 3000), 0);
  EXPECT_EQ(1, StreamStatus(fresh));
}

namespace {

HANDLE g_boxShown;
int g_sentThrough;
std::string g_boxText;

// Stands for a real box owned by the main window: it sends that window a message,
// which only arrives while the GUI thread handles sent messages.
INT_PTR SendingAnswerer(const BoxRequest &r) {
  g_boxText = r.text;
  SetEvent(g_boxShown);
  Sleep(200);
  DWORD_PTR result = 0;
  g_sentThrough = SendMessageTimeoutA(GetMainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 3000, &result) != 0;
  return (r.type & MB_TYPEMASK) == MB_RETRYCANCEL ? IDRETRY : IDOK;
}

// Waits for the event the way the GUI thread must: handling sent messages meanwhile
// (showing a box owned by the main window sends it messages).
DWORD WaitServing(HANDLE event, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    DWORD spent = GetTickCount() - start;
    if (spent >= ms) return WAIT_TIMEOUT;
    DWORD r = MsgWaitForMultipleObjects(1, &event, FALSE, ms - spent, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return r;
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

// Like the data file system's open: the first try of a "slow" file asks to retry.
DataStream *RetryingOpen(const char *name) {
  static int asked;
  if (strstr(name, "slow") && !asked++) ErrorRetryBox("Ffopen : ファイル[%s]の読み込みで失敗しました", name);
  return OpenDataStreamAt(name, 0, -1);
}
const SoundFileOps kRetryingFiles = {RetryingOpen};

}  // namespace

TEST_F(EngineThread, GuiWaitsAnswerBoxesOfTheStreamThread) {
  WriteWav("slow.wav", 500);
  SoundSetFileOps(&kRetryingFiles);
  BoxAnswerer saved = GetBoxAnswerer();
  SetBoxAnswerer(SendingAnswerer);
  g_boxShown = CreateEventA(nullptr, FALSE, FALSE, nullptr);

  // A retry box while the thread holds the stream list lock: a setter waiting for
  // that lock keeps handling sent messages.
  g_sentThrough = 0;
  int slow = StreamPlay("slow.wav", 1000, 1);
  ASSERT_EQ(WAIT_OBJECT_0, WaitServing(g_boxShown, 3000));
  DWORD start = GetTickCount();
  StreamSetVolume(slow, 800);
  EXPECT_LT(GetTickCount() - start, 2500u);
  EXPECT_EQ(1, g_sentThrough);

  // The missing-file box while InitDDS waits for the list to empty.
  g_sentThrough = 0;
  StreamPlay("absent.wav", 1000, 0);
  ASSERT_EQ(WAIT_OBJECT_0, WaitServing(g_boxShown, 3000));
  start = GetTickCount();
  InitDDS();
  EXPECT_LT(GetTickCount() - start, 2500u);
  EXPECT_EQ(1, g_sentThrough);
  EXPECT_EQ("ファイル[absent.wav]が発見できませんでした。", g_boxText);

  SetBoxAnswerer(saved);
  CloseHandle(g_boxShown);
  SoundSetFileOps(nullptr);
}
