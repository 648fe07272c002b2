// The stream operations the sound built-ins call on the GUI thread. Each one looks the
// stream up and changes a few fields under the list lock; nothing here touches a
// buffer or a file.
#include <stdlib.h>
#include <string.h>

#include "core/util/sjis.h"
#include "sound/sound_lock.h"
#include "sound/stream_engine.h"
#include "sound/stream_record.h"

// Callers know a stream only by its id: a setter finds the record through WithStream and stores
// values, often with a dirty flag, for the stream thread to act on later. Creation links a zeroed
// record at the head of the list without opening its file, and uses up the pending pan and fast
// voice, so a preset must come before its creation. Stopping only clears active, so the list can
// still hold records after StreamStopAll.
StreamEngine g_streamEngine;

void StreamSetDevice(const StreamDevice *device) { g_streamEngine.device = device; }
const StreamDevice *StreamGetDevice() { return g_streamEngine.device; }

static int DeviceReady() {
  const StreamDevice *d = g_streamEngine.device;
  return d && d->init() == 0;
}

static uint32_t Now() { return g_streamEngine.device ? g_streamEngine.device->now() : 0; }

static void CopyLower(char *dst, const char *src) {
  SjisCopy(dst, 260, src ? src : "");
  SjisToLower(dst);
}

// Looks up a stream under the list lock; the caller leaves the lock when it is done.
static StreamRecord *LockAndFind(int id) {
  // Taken even for id 0 and held on every return, found or not, so each call needs exactly one
  // Unlock.
  SoundLockEnterServing(LOCK_STREAM_LIST);
  if (id == 0) return nullptr;
  for (StreamRecord *s = g_streamEngine.head; s; s = s->next)
    if (s->id == id) return s;
  return nullptr;
}

static void Unlock() { SoundLockLeave(LOCK_STREAM_LIST); }

// Runs change on the stream with that id, if there is one, under the list lock.
template <typename Change>
static void WithStream(int id, Change change) {
  StreamRecord *s = LockAndFind(id);
  if (s) change(s);
  Unlock();
}

int StreamCreate(const char *name, const char *loop_name, int volume, int loop) {
  if (!DeviceReady()) return 0;
  StreamRecord *s = static_cast<StreamRecord *>(calloc(1, sizeof(StreamRecord)));
  if (!s) return 0;
  // The device check and the allocation come before the lock, so their failures return without an
  // Unlock.
  SoundLockEnterServing(LOCK_STREAM_LIST);
  s->loop = loop;
  s->volume = volume;
  s->active = 1;
  s->fast_voice = g_streamEngine.pending_fast_voice;
  // The record starts zeroed, so a pending pan of 0 is the same as no preset.
  if (g_streamEngine.pending_pan != 0) {
    s->pan = g_streamEngine.pending_pan;
    s->pan_dirty = 1;
  }
  CopyLower(s->name, name);
  CopyLower(s->loop_name, loop_name);
  s->next = g_streamEngine.head;
  if (s->next) s->next->prev = s;
  g_streamEngine.head = s;
  s->id = ++g_streamEngine.id_counter;
  g_streamEngine.pending_fast_voice = 0;
  g_streamEngine.pending_pan = 0;
  // Copied under the lock, because once it is released the stream thread may free the record.
  int id = s->id;
  Unlock();
  return id;
}

int StreamPlay(const char *name, int volume, int loop) { return StreamCreate(name, "", volume, loop); }

int StreamPlayWithLoop(const char *name, const char *loop_name, int volume, int loop) {
  return StreamCreate(name, loop_name, volume, loop);
}

void StreamReplace(int id, const char *name, const char *loop_name, int loop) {
  if (!DeviceReady()) return;
  WithStream(id, [&](StreamRecord *s) {
    if (s->active) {
      s->ended = 0;
      // Without the counted bit, CountDownLoop leaves 1 unchanged; a loop of 0 would stop a stream
      // still on its first file before its loop file and the replacement had their turn.
      s->loop = 1;  // endless until the switch
      s->next_loop = loop;
      s->end_time = 0;
    }
    CopyLower(s->next_name, name);
    CopyLower(s->next_loop_name, loop_name);
    // An open decoder keeps its own queue, which ReadOgg copies back over the record after each
    // decode, so a change in the record alone would be lost.
    if (s->ogg) OggStreamReplace(s->ogg, s->next_name, s->next_loop_name, loop);
  });
}

static void StartFade(int id, int target, int ms, int stop_after) {
  WithStream(id, [&](StreamRecord *s) {
    uint32_t now = Now();
    s->fade_start = now ? now : 1;  // 0 means no fade
    s->fade_ms = ms > 1 ? ms : 1;
    s->fade_from = s->volume;
    // Signed: from volume 800 to target 200 the delta is -600.
    s->fade_delta = target - s->fade_from;
    s->stop_after_fade = stop_after;
    // Without a buffer nothing is audible yet, and with ms at 0 or below there is no fade to wait
    // for, so the stream ends at once.
    if (stop_after && (!s->buffer || ms <= 0)) s->active = 0;
  });
}

void StreamFade(int id, int target, int ms) { StartFade(id, target, ms, 0); }
void StreamFadeOut(int id, int target, int ms) { StartFade(id, target, ms, 1); }

void StreamSetVolume(int id, int volume) {
  WithStream(id, [&](StreamRecord *s) {
    s->volume = volume;
    s->volume_dirty = 1;
    s->fade_start = 0;  // a running fade is cancelled
  });
}

void StreamSetPan(int id, int pan) {
  WithStream(id, [&](StreamRecord *s) {
    s->pan = pan;
    s->pan_dirty = 1;
  });
}

void StreamSetFrequency(int id, int hz) {
  WithStream(id, [&](StreamRecord *s) {
    s->frequency = hz;
    s->freq_dirty = 1;
  });
}

void StreamStop(int id) {
  WithStream(id, [](StreamRecord *s) { s->active = 0; });
}

int StreamStatus(int id) {
  int status = 0;
  WithStream(id, [&](StreamRecord *s) {
    if (s->active) status = s->ended ? -1 : 1;
  });
  return status;
}

void StreamClearEnded(int id) {
  WithStream(id, [](StreamRecord *s) {
    s->ended = 0;
    // StreamArmEnd arms only from 0, so this reset also lets the end of the next pass be timed.
    s->end_time = 0;
  });
}

void StreamPause(int id) {
  WithStream(id, [](StreamRecord *s) {
    // A repeated pause changes nothing, so it cannot withdraw a resume already requested.
    if (s->pause_state != 0) return;
    s->pause_state = 1;
    s->resume_requested = 0;
  });
}

void StreamResume(int id) {
  WithStream(id, [](StreamRecord *s) {
    // A resume while playing is dropped, and pause_state is left for the thread to change.
    if (s->pause_state != 0) s->resume_requested = 1;
  });
}

void StreamPresetFastVoice() {
  SoundLockEnterServing(LOCK_STREAM_LIST);
  g_streamEngine.pending_fast_voice = 1;
  Unlock();
}

void StreamPresetPan(int pan) {
  SoundLockEnterServing(LOCK_STREAM_LIST);
  g_streamEngine.pending_pan = pan;
  Unlock();
}

void StreamEngineStart() { g_streamEngine.started = 1; }

void StreamStopAll() {
  SoundLockEnterServing(LOCK_STREAM_LIST);
  for (StreamRecord *s = g_streamEngine.head; s; s = s->next) s->active = 0;
  Unlock();
}

int StreamListEmpty() {
  SoundLockEnterServing(LOCK_STREAM_LIST);
  int empty = g_streamEngine.head == nullptr;
  Unlock();
  return empty;
}

// StreamCreate uses up the presets only once its device check and allocation succeed; after a
// failed creation they would otherwise pass to a later, unrelated sound.
void StreamClearPresets() {
  SoundLockEnterServing(LOCK_STREAM_LIST);
  g_streamEngine.pending_fast_voice = 0;
  g_streamEngine.pending_pan = 0;
  Unlock();
}
