// Ogg Vorbis decoder over the reference set-up sequence: sync layer, stream layer,
// header packets, then synthesis and PCM out. The file is read in chunks of at most
// 4 KB at consumed inside the place the data lookup found, each through its own open
// and close, so no handle is held between fills. A pass ends at the end-of-stream page or when the
// data runs out; the next pass reads the headers again from the file's start.
#include "sound/ogg_decoder.h"

#include <stdlib.h>
#include <string.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/util/sjis.h"
#include "sound/sound_files.h"
#include "sound/sound_reader.h"

void OggSamplesToPcm16(float *const *pcm, int channels, int frames, int16_t *out) {
  int i = 0;
#ifdef __SSE2__
  // Four samples at a time with the scalar rule's exact steps: the same product,
  // NaN to 0, clamped in float, truncated; packing to 16 bits then saturates nothing.
  if (channels == 1 || channels == 2) {
    const __m128 scale = _mm_set1_ps(32767.0f), lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
    auto convert = [&](const float *p) {
      __m128 v = _mm_mul_ps(_mm_loadu_ps(p), scale);
      v = _mm_and_ps(v, _mm_cmpord_ps(v, v));
      return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, lo), hi));
    };
    for (; i + 8 <= frames; i += 8) {
      __m128i a = _mm_packs_epi32(convert(pcm[0] + i), convert(pcm[0] + i + 4));
      if (channels == 1) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), a);
        continue;
      }
      __m128i b = _mm_packs_epi32(convert(pcm[1] + i), convert(pcm[1] + i + 4));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i), _mm_unpacklo_epi16(a, b));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i + 8), _mm_unpackhi_epi16(a, b));
    }
  }
#endif
  for (; i < frames; ++i)
    for (int c = 0; c < channels; ++c) out[channels * i + c] = OggSampleToPcm16(pcm[c][i]);
}

int IsOggName(const char *name) { return strstr(name, ".ogg") != nullptr; }
int IsWavName(const char *name) { return strstr(name, ".wav") != nullptr; }

// Every clear call is safe on a zeroed or already cleared state, so this runs before
// each pass and at close whatever was set up.
static void ClearLibraryState(OggStreamDecoder *d) {
  vorbis_block_clear(&d->block);
  vorbis_dsp_clear(&d->dsp);
  vorbis_comment_clear(&d->comment);
  vorbis_info_clear(&d->info);
  ogg_stream_clear(&d->stream);
  ogg_sync_clear(&d->sync);
  d->headers_ready = 0;
}

// One chunk into the sync buffer. Returns the bytes read, 0 at the end of the data,
// -1 when the path does not open or the read comes up short.
static int ReadChunk(OggStreamDecoder *d) {
  const DataPlace *place = d->on_loop_file ? &d->loop_place : &d->first_place;
  int64_t left = place->size - d->consumed;
  if (left <= 0) return 0;
  int32_t n = left < OGG_CHUNK ? static_cast<int32_t>(left) : OGG_CHUNK;
  DataStream *f = SoundReopenAt(place, d->consumed);
  if (!f) return -1;
  char *buffer = ogg_sync_buffer(&d->sync, n);
  size_t got = buffer ? DataStreamRead(f, buffer, static_cast<size_t>(n)) : 0;
  DataStreamClose(f);
  if (got != static_cast<size_t>(n)) return -1;
  ogg_sync_wrote(&d->sync, n);
  d->consumed += n;
  return n;
}

// Where a file's data lies: the place of the stream the data lookup opens. 0 done.
static int LocateFile(OggStreamDecoder *d, const char *name, DataPlace *place) {
  DataStream *f = SoundOpenData(name);
  if (!f) return 1;
  *place = f->place;
  DataStreamClose(f);
  d->consumed = 0;
  return 0;
}

int OggStreamReadHeaders(OggStreamDecoder *d) {
  ClearLibraryState(d);
  d->consumed = 0;
  ogg_sync_init(&d->sync);
  if (ReadChunk(d) <= 0) return 1;
  if (ogg_sync_pageout(&d->sync, &d->page) != 1) return 1;
  ogg_stream_init(&d->stream, ogg_page_serialno(&d->page));
  vorbis_info_init(&d->info);
  vorbis_comment_init(&d->comment);
  if (ogg_stream_pagein(&d->stream, &d->page) < 0) return 1;
  if (ogg_stream_packetout(&d->stream, &d->packet) != 1) return 1;
  if (vorbis_synthesis_headerin(&d->info, &d->comment, &d->packet) < 0) return 1;  // not Vorbis
  int headers = 0;
  while (headers < 2) {
    int r = ogg_sync_pageout(&d->sync, &d->page);
    if (r == 0) {
      if (ReadChunk(d) <= 0) return 1;  // the file ends before both headers
      continue;
    }
    if (r < 0) continue;  // bytes skipped before a page
    ogg_stream_pagein(&d->stream, &d->page);
    while (headers < 2) {
      int p = ogg_stream_packetout(&d->stream, &d->packet);
      if (p == 0) break;
      if (p < 0) return 1;
      if (vorbis_synthesis_headerin(&d->info, &d->comment, &d->packet) < 0) return 1;
      ++headers;
    }
  }
  ReadChunk(d);
  if (d->info.channels < 1 || d->info.channels > 8 || d->info.rate <= 0 || d->info.rate > 1000000) return 1;
  if (vorbis_synthesis_init(&d->dsp, &d->info) != 0) return 1;
  vorbis_block_init(&d->dsp, &d->block);
  d->headers_ready = 1;
  return 0;
}

OggStreamDecoder *OggStreamOpen(const char *name, const char *loop_name, int loop) {
  OggStreamDecoder *d = static_cast<OggStreamDecoder *>(calloc(1, sizeof(OggStreamDecoder)));
  if (!d) return nullptr;
  SjisCopy(d->name, sizeof d->name, name);
  SjisCopy(d->loop_name, sizeof d->loop_name, loop_name);
  d->loop = loop;
  if (LocateFile(d, d->name, &d->first_place) != 0 || OggStreamReadHeaders(d) != 0) {
    OggStreamClose(d);
    return nullptr;
  }
  d->format = MakePcm16Format(static_cast<uint16_t>(d->info.channels), static_cast<uint32_t>(d->info.rate));
  return d;
}

struct PcmBlock {
  uint8_t *data;
  size_t size, capacity;
};

// The block starts at one step and doubles, so a call that decodes seconds of audio
// (silence packs many into one chunk) moves each byte a bounded number of times.
static int GrowBlock(PcmBlock &b, size_t need) {
  if (need <= b.capacity) return 1;
  size_t capacity = b.capacity;
  const size_t step = OGG_BLOCK_STEP;
  while (capacity < need) capacity += capacity < step ? step : capacity;
  uint8_t *p = static_cast<uint8_t *>(realloc(b.data, capacity));
  if (!p) return 0;
  b.data = p;
  b.capacity = capacity;
  return 1;
}

// Takes the PCM that synthesis holds, at most 4096 / channels frames at a time.
static int DrainPcm(OggStreamDecoder *d, PcmBlock &b) {
  const int channels = d->info.channels;
  const int most = 4096 / channels;
  float **pcm;
  int frames;
  while ((frames = vorbis_synthesis_pcmout(&d->dsp, &pcm)) > 0) {
    int take = frames < most ? frames : most;
    size_t need = b.size + static_cast<size_t>(take) * channels * 2;
    if (!GrowBlock(b, need)) return 0;
    OggSamplesToPcm16(pcm, channels, take, reinterpret_cast<int16_t *>(b.data + b.size));
    b.size = need;
    vorbis_synthesis_read(&d->dsp, take);
  }
  return 1;
}

static int32_t ZeroBlock(int32_t wanted, uint8_t **out) {
  *out = static_cast<uint8_t *>(calloc(1, static_cast<size_t>(wanted)));
  return *out ? wanted : 0;
}

// The end of a pass: a queued replacement, the count of a counted loop, the switch
// from the intro to the loop file. Returns 1 when the next pass is ready to decode,
// 0 when this call stops here.
static int EndOfPass(OggStreamDecoder *d, int *events) {
  if (d->next_name[0] && (d->on_loop_file || !d->loop_name[0])) {
    d->on_loop_file = 0;
    d->loop = d->next_loop;
    memcpy(d->name, d->next_name, sizeof d->name);
    memcpy(d->loop_name, d->next_loop_name, sizeof d->loop_name);
    d->next_name[0] = d->next_loop_name[0] = 0;
    d->first_place.path[0] = d->loop_place.path[0] = 0;
    *events |= OGG_EVENT_PASS_ENDED;
    if (!IsOggName(d->name)) {
      *events |= OGG_EVENT_OTHER_KIND;
      return 0;
    }
    if (LocateFile(d, d->name, &d->first_place) != 0) goto unplayable;
  } else {
    d->pass_ended = 1;
    d->loop = CountDownLoop(d->loop);
    if (d->loop == 0) {
      *events |= OGG_EVENT_PASS_ENDED | OGG_EVENT_LAST_PASS;
      return 0;
    }
    if (d->loop_name[0] && !d->on_loop_file) {
      d->on_loop_file = 1;
      d->pass_ended = 0;  // the intro's end is no end of the data
      if (!IsOggName(d->loop_name)) {
        *events |= OGG_EVENT_OTHER_KIND;
        return 0;
      }
      if (LocateFile(d, d->loop_name, &d->loop_place) != 0) goto unplayable;
    } else {
      *events |= OGG_EVENT_PASS_ENDED;
    }
  }
  if (OggStreamReadHeaders(d) != 0 || d->info.channels != d->format.channels ||
      static_cast<uint32_t>(d->info.rate) != d->format.samples_per_sec)
    goto unplayable;
  d->pass_ended = 0;
  return 1;
unplayable:
  ClearLibraryState(d);
  d->loop = 0;
  d->pass_ended = 1;
  *events |= OGG_EVENT_PASS_ENDED | OGG_EVENT_LAST_PASS | OGG_EVENT_UNPLAYABLE;
  return 0;
}

int32_t OggStreamDecode(OggStreamDecoder *d, int32_t wanted, uint8_t **out) {
  *out = nullptr;
  d->events = 0;
  if (wanted <= 0) return 0;
  if (d->leftover) {
    // The kept rest comes alone, but never more than four times the request at once:
    // a passage of silence packs seconds into one chunk, and a ring takes only so much.
    // Pieces are taken from the front without moving what stays.
    int32_t most = 4 * wanted;
    const uint8_t *rest = d->leftover + d->leftover_taken;
    if (d->leftover_size > most) {
      uint8_t *piece = static_cast<uint8_t *>(malloc(static_cast<size_t>(most)));
      if (!piece) return 0;
      memcpy(piece, rest, static_cast<size_t>(most));
      d->leftover_taken += most;
      d->leftover_size -= most;
      *out = piece;
      return most;
    }
    int32_t n = d->leftover_size;
    if (d->leftover_taken == 0) {
      *out = d->leftover;
    } else {
      *out = static_cast<uint8_t *>(malloc(static_cast<size_t>(n > 0 ? n : 1)));
      if (!*out) return 0;
      memcpy(*out, rest, static_cast<size_t>(n));
      free(d->leftover);
    }
    d->leftover = nullptr;
    d->leftover_size = 0;
    d->leftover_taken = 0;
    d->events = d->leftover_events;
    d->leftover_events = 0;
    return n;
  }
  if ((d->pass_ended && d->loop == 0) || !d->headers_ready) return ZeroBlock(wanted, out);
  PcmBlock b = {nullptr, 0, 0};
  if (!GrowBlock(b, OGG_BLOCK_STEP)) return 0;
  int events = 0;
  size_t passStart = 0;
  int failed = 0;
  for (;;) {
    int r = ogg_sync_pageout(&d->sync, &d->page);
    if (r < 0) { failed = 1; break; }
    int passOver = 0;
    if (r == 0) {
      int got = ReadChunk(d);
      if (got < 0) { failed = 1; break; }
      if (got > 0) {
        if (b.size >= static_cast<size_t>(wanted)) break;
        continue;
      }
      passOver = 1;
    } else {
      ogg_stream_pagein(&d->stream, &d->page);
      int p;
      while ((p = ogg_stream_packetout(&d->stream, &d->packet)) != 0) {
        if (p < 0) { failed = 1; break; }  // a hole in the packets
        if (vorbis_synthesis(&d->block, &d->packet) == 0) vorbis_synthesis_blockin(&d->dsp, &d->block);
        if (!DrainPcm(d, b)) { failed = 1; break; }
      }
      if (failed) break;
      passOver = ogg_page_eos(&d->page);
    }
    if (passOver) {
      int emptyPass = b.size == passStart;
      if (!EndOfPass(d, &events)) break;
      // The next pass is ready. A file small enough for its headers' reads to take all
      // of it never asks for more data, so the call also ends here once it has enough;
      // a pass without audio ends the call too (one per call, never a busy loop).
      if (emptyPass || b.size >= static_cast<size_t>(wanted)) break;
      passStart = b.size;
    }
  }
  d->events = events;
  if (failed) {
    free(b.data);
    return ZeroBlock(wanted, out);
  }
  const int stopped = events & (OGG_EVENT_LAST_PASS | OGG_EVENT_OTHER_KIND);
  if (b.size == 0 && !stopped) {
    free(b.data);
    return ZeroBlock(wanted, out);
  }
  size_t most = 4 * static_cast<size_t>(wanted);
  if (b.size > most) {
    d->leftover = static_cast<uint8_t *>(malloc(b.size - most));
    if (d->leftover) {
      memcpy(d->leftover, b.data + most, b.size - most);
      d->leftover_size = static_cast<int32_t>(b.size - most);
      d->leftover_taken = 0;
      d->leftover_events = events;
      d->events = 0;
      b.size = most;
    }
  }
  *out = b.data;
  return static_cast<int32_t>(b.size);
}

void OggStreamGetFormat(const OggStreamDecoder *d, WaveFormat *format) { *format = d->format; }

void OggStreamReplace(OggStreamDecoder *d, const char *name, const char *loop_name, int loop) {
  SjisCopy(d->next_name, sizeof d->next_name, name);
  SjisCopy(d->next_loop_name, sizeof d->next_loop_name, loop_name);
  d->next_loop = loop;
  d->loop = 1;
  d->pass_ended = 0;
}

int OggStreamPassEnded(const OggStreamDecoder *d) { return d ? d->pass_ended : -1; }
int OggStreamLoopMode(const OggStreamDecoder *d) { return d ? d->loop : -1; }

void OggStreamClose(OggStreamDecoder *d) {
  if (!d) return;
  ClearLibraryState(d);
  free(d->leftover);
  if (d->file) fclose(d->file);
  free(d);
}
