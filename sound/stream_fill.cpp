// Filling a stream's ring: silence once the stop is armed, WAV data read afresh from
// its file for each fill (PCM as it is, Microsoft ADPCM decoded), or the Ogg
// decoder's output; the end-of-data rules at the end of each pass (counted loops,
// the loop file, a queued replacement); fast voice; and the end and stop times,
// computed as the moment the last byte written will be played.
#include <stdlib.h>
#include <string.h>

#include "sound/fast_voice.h"
#include "sound/ms_adpcm.h"
#include "sound/sound_files.h"
#include "sound/sound_reader.h"
#include "sound/stream_engine.h"
#include "sound/stream_record.h"

static const StreamDevice *Dev() { return g_streamEngine.device; }

void FillSilence(const WaveFormat *format, void *block, uint32_t size) {
  memset(block, format && format->bits_per_sample == 8 ? 0x80 : 0, size);
}

void StreamArmEnd(StreamRecord *s) {
  if (s->end_time == 0) s->end_time = -1;
}

void StreamArmStop(StreamRecord *s) {
  if (s->stop_time == 0) s->stop_time = -1;
}

// The end-of-data rules for WAV data, run when a pass has read all of data_size.
static void WavEndOfData(StreamRecord *s) {
  s->loop = CountDownLoop(s->loop);
  s->consumed = 0;
  if (s->next_name[0] && (!s->loop_name[0] || s->on_loop_file)) {
    s->loop = s->next_loop;
    memcpy(s->name, s->next_name, sizeof s->name);
    memcpy(s->loop_name, s->next_loop_name, sizeof s->loop_name);
    s->next_name[0] = 0;
    s->on_loop_file = 0;
    s->first_place.path[0] = s->loop_place.path[0] = 0;
    StreamArmEnd(s);
    StreamOpenNextFile(s, s->name, &s->first_place);
  } else if (s->loop_name[0] && !s->on_loop_file && s->loop != 0) {
    s->on_loop_file = 1;  // a replacement queued now waits for the loop file's end
    StreamOpenNextFile(s, s->loop_name, &s->loop_place);
  } else {
    StreamArmEnd(s);
    if (s->loop == 0) StreamArmStop(s);
  }
}

// Reads the next stretch of WAV data. Returns the block to write (malloc'ed) and its
// size in *size, or null for silence of in_unit * units bytes.
static uint8_t *ReadWav(StreamRecord *s, int units, uint32_t *size) {
  uint32_t want = static_cast<uint32_t>(s->in_unit) * units;
  uint32_t left = s->data_size - s->consumed;
  uint32_t n = want < left ? want : left;
  *size = 0;
  if (n == 0) {
    WavEndOfData(s);  // empty data: the pass is over at once
    return nullptr;
  }
  DataStream *f = SoundReopenAt(s->on_loop_file ? &s->loop_place : &s->first_place, s->data_offset + s->consumed);
  if (!f) return nullptr;
  uint8_t *raw = static_cast<uint8_t *>(malloc(n));
  size_t got = raw ? DataStreamRead(f, raw, n) : 0;
  DataStreamClose(f);
  if (got == 0) {
    free(raw);
    return nullptr;
  }
  uint8_t *block = raw;
  *size = static_cast<uint32_t>(got);
  if (s->src_format->format_tag == WAVE_TAG_MS_ADPCM) {
    block = static_cast<uint8_t *>(malloc(4 * got));
    size_t made = block ? DecodeMsAdpcm(s->src_format, s->src_format_size, raw, got,
                                        reinterpret_cast<int16_t *>(block), 4 * got)
                        : 0;
    free(raw);
    if (made == 0) {
      free(block);
      block = nullptr;
    }
    *size = static_cast<uint32_t>(made);  // what the decoder produced, nothing more
  }
  s->consumed += static_cast<uint32_t>(got);
  if (s->consumed >= s->data_size) WavEndOfData(s);
  return block;
}

// The Ogg decoder's share of a fill, and what its events mean for the stream.
static uint8_t *ReadOgg(StreamRecord *s, int units, uint32_t *size) {
  OggStreamDecoder *d = s->ogg;
  uint8_t *block = nullptr;
  *size = static_cast<uint32_t>(OggStreamDecode(d, s->out_unit * units, &block));
  int events = d->events;
  // The decoder's copies are the current ones while it plays.
  memcpy(s->name, d->name, sizeof s->name);
  memcpy(s->loop_name, d->loop_name, sizeof s->loop_name);
  s->first_place = d->first_place;
  s->loop_place = d->loop_place;
  memcpy(s->next_name, d->next_name, sizeof s->next_name);
  memcpy(s->next_loop_name, d->next_loop_name, sizeof s->next_loop_name);
  s->on_loop_file = d->on_loop_file;
  s->loop = d->loop;
  s->next_loop = d->next_loop;
  if (events & OGG_EVENT_PASS_ENDED) StreamArmEnd(s);
  if (events & OGG_EVENT_LAST_PASS) StreamArmStop(s);
  if (events & OGG_EVENT_OTHER_KIND) {
    // The next file is a WAV file: the decoder has stopped at its start.
    OggStreamClose(d);
    s->ogg = nullptr;
    if (s->on_loop_file) StreamOpenNextFile(s, s->loop_name, &s->loop_place);
    else StreamOpenNextFile(s, s->name, &s->first_place);
  }
  return block;
}

void StreamFill(StreamRecord *s, int units) {
  uint8_t *block = nullptr;
  uint32_t size = 0;
  uint32_t silence = static_cast<uint32_t>(s->out_unit) * units;
  if (s->stop_time != 0) {
    // armed: only silence from here on
  } else if (!s->ogg && s->src_format &&
             (s->src_format->format_tag == WAVE_TAG_PCM || s->src_format->format_tag == WAVE_TAG_MS_ADPCM)) {
    silence = static_cast<uint32_t>(s->in_unit) * units;
    block = ReadWav(s, units, &size);
  } else if (s->ogg) {
    block = ReadOgg(s, units, &size);
  }
  if (!block) {
    size = silence;
    block = static_cast<uint8_t *>(malloc(size ? size : 1));
    if (!block) return;
    FillSilence(s->out_format, block, size);
  }
  StreamWrite(s, block, size);
  free(block);
  if (s->end_time == -1 || s->stop_time == -1) {
    uint32_t queued = (s->write_pos + STREAM_RING_BYTES - s->play_pos) % STREAM_RING_BYTES;
    uint32_t rate = s->out_format->avg_bytes_per_sec;
    uint32_t at = Dev()->now() + (rate ? queued * 1000u / rate : 0);
    if (at == 0 || at == 0xFFFFFFFFu) at = 1;  // 0 and -1 are markers
    if (s->end_time == -1) s->end_time = static_cast<int32_t>(at);
    if (s->stop_time == -1) s->stop_time = static_cast<int32_t>(at);
  }
}

void StreamWrite(StreamRecord *s, uint8_t *block, uint32_t size) {
  if (s->fast_voice && s->out_format->channels == 1 && s->out_format->bits_per_sample == 16 && size >= 2) {
    size_t count = size / 2;
    int16_t *out = static_cast<int16_t *>(malloc(count * 2));
    if (out) {
      size_t kept = FastVoiceCompress(reinterpret_cast<int16_t *>(block), count, out);
      memcpy(block, out, kept * 2);
      size = static_cast<uint32_t>(kept * 2);
      free(out);
    }
  }
  if (size == 0) return;
  if (Dev()->write(s->buffer, s->write_pos, block, size) != 0) {
    s->active = 0;
    return;
  }
  s->write_pos = (s->write_pos + size) % STREAM_RING_BYTES;
}
