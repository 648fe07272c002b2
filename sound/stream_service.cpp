// The stream thread's rounds: one pass over the list every 80 ms or more, a 10 ms
// pause with both locks released between two streams, and the service of one stream
// (first open and buffer, pause and resume, volume, pan and frequency, refill, fade,
// end mark, stop, destruction).
#include <stdlib.h>
#include <string.h>

#include "sound/sound_lock.h"
#include "sound/stream_engine.h"
#include "sound/stream_record.h"
#include "sound/volume_db.h"

static const StreamDevice *Dev() { return g_streamEngine.device; }

static int32_t TimeDiff(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }

// A stop or end time is reached once it lies in the past, or when it lies so far
// from now that it cannot be a real one.
static int TimeReached(int32_t t, uint32_t now) {
  int32_t d = TimeDiff(now, static_cast<uint32_t>(t));
  return d > 0 || d >= STREAM_TIME_BOUND_MS || d <= -STREAM_TIME_BOUND_MS;
}

void StreamDestroy(StreamRecord *s) {
  SoundLockEnter(LOCK_STREAM_LIST);
  if (s->prev) s->prev->next = s->next;
  else g_streamEngine.head = s->next;
  if (s->next) s->next->prev = s->prev;
  SoundLockLeave(LOCK_STREAM_LIST);
  if (s->buffer) {
    if (Dev()->alive(s->buffer)) Dev()->stop(s->buffer);
    Dev()->destroy(s->buffer);
  }
  if (s->file) fclose(s->file);
  OggStreamClose(s->ogg);
  free(s->src_format);
  free(s->out_format);
  free(s);
}

static void SendVolume(StreamRecord *s) { Dev()->set_volume(s->buffer, VolumeToDb(s->volume, 1000)); }

static void SendPanAndFrequency(StreamRecord *s) {
  if (s->pan_dirty) {
    Dev()->set_pan(s->buffer, s->pan);
    s->pan_dirty = 0;
  }
  if (s->freq_dirty) {
    Dev()->set_frequency(s->buffer, s->frequency);
    s->freq_dirty = 0;
  }
}

// First service: open the file, make the buffer from silence, queue two units and
// start it. Returns 1 when no opener accepts the file (the caller shows the box).
static int StartStream(StreamRecord *s) {
  int r = StreamOpenWav(s, s->name, &s->first_place);
  if (r != 0) r = StreamOpenOgg(s);
  if (r != 0) return 1;
  void *silence = malloc(STREAM_RING_BYTES);
  if (silence) {
    FillSilence(s->out_format, silence, STREAM_RING_BYTES);
    s->buffer = Dev()->create(silence, STREAM_RING_BYTES, s->out_format);
    free(silence);
  }
  if (!s->buffer) {
    s->active = 0;  // destroyed at its next service
    return 0;
  }
  s->play_pos = 0;
  StreamFill(s, STREAM_FIRST_UNITS);
  SendVolume(s);
  SendPanAndFrequency(s);
  Dev()->restart(s->buffer, 1);
  return 0;
}

enum { SERVICE_DONE = 0, SERVICE_DESTROYED = 1, SERVICE_MISSING = 2 };

static int ServiceStream(StreamRecord *s) {
  const StreamDevice *dev = Dev();
  if (!s->buffer) {
    if (!s->active) {
      StreamDestroy(s);
      return SERVICE_DESTROYED;
    }
    if (StartStream(s)) return SERVICE_MISSING;
    if (!s->buffer) return SERVICE_DONE;
  } else if (!dev->alive(s->buffer)) {
    // The device was shut down under this stream: its buffer went with it.
    StreamDestroy(s);
    return SERVICE_DESTROYED;
  }
  if (s->pause_state == 1) {
    dev->stop(s->buffer);
    s->pause_state = -1;
  }
  if (s->resume_requested) {
    dev->play(s->buffer, 1);
    s->pause_state = 0;
    s->resume_requested = 0;
  }
  if (s->volume_dirty) {
    SendVolume(s);
    s->volume_dirty = 0;
  }
  SendPanAndFrequency(s);
  uint32_t play;
  if (dev->get_position(s->buffer, &play)) {
    s->play_pos = play;
    uint32_t free = (s->play_pos + STREAM_RING_BYTES - s->write_pos) % STREAM_RING_BYTES;
    if (free > STREAM_REFILL_FREE) StreamFill(s, 1);
  }
  uint32_t now = dev->now();
  if (s->fade_start != 0) {
    int32_t elapsed = TimeDiff(now, s->fade_start);
    if (elapsed < 0) elapsed = -elapsed;
    if (elapsed > s->fade_ms || elapsed < 0) elapsed = s->fade_ms;
    s->volume = static_cast<int32_t>(static_cast<int64_t>(s->fade_delta) * elapsed / s->fade_ms) + s->fade_from;
    SendVolume(s);
    if (elapsed == s->fade_ms) {
      s->fade_start = 0;
      if (s->stop_after_fade) s->active = 0;
    }
  }
  if (!s->ended && s->end_time != 0 && s->end_time != -1 && TimeReached(s->end_time, now)) s->ended = 1;
  if (s->stop_time != 0 && s->stop_time != -1 && TimeReached(s->stop_time, now)) s->active = 0;
  if (!s->active) {
    StreamDestroy(s);
    return SERVICE_DESTROYED;
  }
  return SERVICE_DONE;
}

// While the device is away nothing can be served, but streams that are no longer
// wanted, and those whose buffers went with the device, are still destroyed, so that
// a caller waiting for the list to empty is never kept waiting.
static void DropUnservable() {
  StreamRecord *s = g_streamEngine.head;
  while (s) {
    StreamRecord *next = s->next;
    if (!s->active || s->buffer) StreamDestroy(s);
    s = next;
  }
}

void StreamServiceRound() {
  const StreamDevice *dev = Dev();
  if (!g_streamEngine.started || !dev) return;
  SoundLockEnter(LOCK_STREAM_LIST);
  if (!g_streamEngine.head) {
    SoundLockLeave(LOCK_STREAM_LIST);
    return;
  }
  if (!dev->is_ready()) {
    DropUnservable();
    SoundLockLeave(LOCK_STREAM_LIST);
    return;
  }
  uint32_t now = dev->now();
  int32_t gap = TimeDiff(now, g_streamEngine.last_pass);
  if (gap < STREAM_PASS_GAP_MS && gap > -STREAM_PASS_GAP_MS) {
    SoundLockLeave(LOCK_STREAM_LIST);
    return;
  }
  SoundLockEnter(LOCK_STREAM_SERVICE);
  g_streamEngine.last_pass = now;
  StreamRecord *s = g_streamEngine.head;
  while (s) {
    StreamRecord *next = s->next;  // only this thread unlinks, so it stays valid
    SoundLockLeave(LOCK_STREAM_SERVICE);
    SoundLockLeave(LOCK_STREAM_LIST);
    dev->sleep(STREAM_NEXT_STREAM_MS);
    if (!dev->is_ready()) return;
    SoundLockEnter(LOCK_STREAM_LIST);
    SoundLockEnter(LOCK_STREAM_SERVICE);
    if (ServiceStream(s) == SERVICE_MISSING) {
      char name[260];
      memcpy(name, s->name, sizeof name);
      SoundLockLeave(LOCK_STREAM_SERVICE);
      SoundLockLeave(LOCK_STREAM_LIST);
      dev->missing_file_box(name);  // with neither stream lock held
      SoundLockEnter(LOCK_STREAM_LIST);
      SoundLockEnter(LOCK_STREAM_SERVICE);
      StreamDestroy(s);
    }
    s = next;
  }
  SoundLockLeave(LOCK_STREAM_SERVICE);
  SoundLockLeave(LOCK_STREAM_LIST);
}
