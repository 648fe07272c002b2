// The stream thread and the engine's start and reset: InitDDS starts the thread once
// (above normal priority, every 100 ms a round) and on every call stops all streams
// and waits, handling sent messages, until the thread has destroyed them. The engine
// plays through DirectSound with the multimedia timer as its clock.
#include <windows.h>
#include <stdlib.h>

#include "core/platform/msgbox.h"
#include "sound/ds_device.h"
#include "sound/sound_files.h"
#include "sound/sound_lock.h"
#include "sound/stream_engine.h"

enum { STREAM_THREAD_SLEEP_MS = 100, INIT_DDS_POLL_MS = 50, EXIT_WAIT_MS = 5000 };

static uint32_t TimerNow() { return timeGetTime(); }
static void SleepMs(uint32_t ms) { Sleep(ms); }
static void MissingFileBox(const char *name) { ErrorBox("ファイル[%s]が発見できませんでした。", name); }

static const StreamDevice kDirectSound = {
    DsInit,          DsIsReady,           DsBufferCreate, DsBufferDestroy,      DsBufferAlive, DsBufferRestart,
    DsBufferStop,    DsBufferPlay,        DsBufferGetPosition, DsBufferWrite,   DsBufferSetVolume,
    DsBufferSetPan,  DsBufferSetFrequency, TimerNow,      SleepMs,              MissingFileBox,
};

static HANDLE g_streamThread;
static volatile LONG g_exiting;

static DWORD WINAPI StreamThreadProc(void *) {
  while (!g_exiting) {
    Sleep(STREAM_THREAD_SLEEP_MS);
    if (!g_exiting) StreamServiceRound();
  }
  return 0;
}

// Stops every stream and waits until the thread has destroyed them all.
static void StopAndAwait(uint32_t bound_ms) {
  StreamStopAll();
  DWORD start = GetTickCount();
  while (!StreamListEmpty()) {
    if (bound_ms && GetTickCount() - start >= bound_ms) break;
    SoundWaitServing(INIT_DDS_POLL_MS);
  }
  StreamClearPresets();
}

void InitDDS() {
  static int started;
  if (!started) {
    started = 1;
    if (!StreamGetDevice()) StreamSetDevice(&kDirectSound);
    if (SoundFileOpsAreDefault()) SoundUseDataFiles();
    atexit(StreamAtExit);
    g_streamThread = CreateThread(nullptr, 0, StreamThreadProc, nullptr, 0, nullptr);
    if (g_streamThread) SetThreadPriority(g_streamThread, THREAD_PRIORITY_ABOVE_NORMAL);
    StreamEngineStart();
  }
  // Without a thread nothing would ever destroy a stream.
  StopAndAwait(g_streamThread ? 0 : 1);
}

void StreamAtExit() {
  const StreamDevice *device = StreamGetDevice();
  if (device) device->init();
  // At exit the thread may already be gone: the wait is bounded.
  StopAndAwait(EXIT_WAIT_MS);
  // The thread ends its last round before the device is released after us, so
  // process exit never tears it down inside a device call.
  if (g_streamThread) {
    InterlockedExchange(&g_exiting, 1);
    WaitForSingleObject(g_streamThread, EXIT_WAIT_MS);
  }
}
