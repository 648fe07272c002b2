// The stream engine: every sound plays as one stream from a WAV or Ogg Vorbis file
// into a looping secondary buffer, refilled by the stream thread. Callers on the GUI
// thread only create streams and change their fields; the thread opens, fills,
// fades, ends and destroys them. Ids start at 1 and are never reused; an id of 0 or
// an unknown id does nothing and answers 0.
#pragma once
#include <stdint.h>

#include "sound/stream_device.h"

enum {
  STREAM_LOOP_COUNTED = 0x40000000,  // OR a count n >= 1: n passes in all
  STREAM_RING_BYTES = 705600,
};

void InitDDS();       // starts the engine once; stops and awaits every stream
void StreamAtExit();  // the same at process exit
int StreamCreate(const char *name, const char *loop_name, int volume, int loop);
int StreamPlay(const char *name, int volume, int loop);
int StreamPlayWithLoop(const char *name, const char *loop_name, int volume, int loop);
void StreamReplace(int id, const char *name, const char *loop_name, int loop);
void StreamFade(int id, int target, int ms);
void StreamFadeOut(int id, int target, int ms);
void StreamSetVolume(int id, int volume);
void StreamSetPan(int id, int pan);
void StreamSetFrequency(int id, int hz);
void StreamStop(int id);
int StreamStatus(int id);  // 0 unknown or no longer active, 1 active, -1 active and its end heard
void StreamClearEnded(int id);
void StreamPause(int id);
void StreamResume(int id);
void StreamPresetFastVoice();
void StreamPresetPan(int pan);

// The engine's moving parts, for the thread and for tests that drive it themselves.
void StreamSetDevice(const StreamDevice *device);
const StreamDevice *StreamGetDevice();
void StreamEngineStart();    // from now on the rounds service streams
void StreamStopAll();        // every listed stream becomes inactive
int StreamListEmpty();
void StreamClearPresets();   // the pending fast-voice flag and pan
void StreamServiceRound();   // one round of the stream thread after its sleep
