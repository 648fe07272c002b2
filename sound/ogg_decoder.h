// Ogg Vorbis stream decoding on the low-level libogg and libvorbis calls, reading the
// file in 4 KB chunks through a fresh open of its place for each chunk, with intro and loop
// files, counted and endless passes, and a queued replacement of its own.
#pragma once
#include <ogg/ogg.h>
#include <stdint.h>
#include <stdio.h>
#include <vorbis/codec.h>

#include "core/datafs/data_stream.h"
#include "sound/wave_format.h"

enum { OGG_CHUNK = 4096, OGG_BLOCK_STEP = 32768 };

// What happened in the last OggStreamDecode call, for the stream engine.
enum {
  OGG_EVENT_PASS_ENDED = 1,  // a pass over the data ended: arm the end mark
  OGG_EVENT_LAST_PASS = 2,   // and no further pass follows: arm the stop
  OGG_EVENT_OTHER_KIND = 4,  // the next file (name or loop name) is no Ogg file: the
                             // decoder stopped there and the caller opens it
  OGG_EVENT_UNPLAYABLE = 8,  // the next pass cannot be decoded or has another rate or
                             // channel count: the decoder stopped for good
};

struct OggStreamDecoder {
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_info info;
  vorbis_comment comment;
  ogg_sync_state sync;
  ogg_page page;
  ogg_stream_state stream;
  ogg_packet packet;
  char name[260];
  char loop_name[260];
  DataPlace first_place;  // the windows of the data file system's streams
  DataPlace loop_place;
  char next_name[260];
  char next_loop_name[260];
  FILE *file;
  int on_loop_file;
  uint8_t *leftover;
  int32_t leftover_size;   // bytes still to return, starting at leftover + leftover_taken
  int32_t leftover_taken;
  int32_t consumed;      // bytes of the current place read in this pass
  int headers_ready;
  int pass_ended;
  int loop;
  int next_loop;
  // The output format fixed by the first file; later passes must keep it.
  WaveFormat format;
  int events;          // of the last call
  int leftover_events; // held back until the leftover block is returned
};

OggStreamDecoder *OggStreamOpen(const char *name, const char *loop_name, int loop);
int OggStreamReadHeaders(OggStreamDecoder *d);
// Returns the bytes produced, at most four times wanted (the block, malloc'ed, goes to
// the caller; a longer decode keeps its rest for the next calls), 0 with a null block
// when nothing could be allocated.
int32_t OggStreamDecode(OggStreamDecoder *d, int32_t wanted, uint8_t **out);
void OggStreamGetFormat(const OggStreamDecoder *d, WaveFormat *format);
void OggStreamReplace(OggStreamDecoder *d, const char *name, const char *loop_name, int loop);
int OggStreamPassEnded(const OggStreamDecoder *d);
int OggStreamLoopMode(const OggStreamDecoder *d);
void OggStreamClose(OggStreamDecoder *d);

// Decoded float samples (one array per channel) as interleaved 16 bits, by
// OggSampleToPcm16.
void OggSamplesToPcm16(float *const *pcm, int channels, int frames, int16_t *out);

// A decoded float sample as 16 bits: times 32,767, truncated toward zero, clamped.
inline int16_t OggSampleToPcm16(float sample) {
  float v = sample * 32767.0f;
  if (!(v > -32768.0f)) return v != v ? 0 : -32768;
  if (v > 32767.0f) return 32767;
  return static_cast<int16_t>(v);
}

// The next-pass loop value of a counted loop (bit 30 and a count); others unchanged.
inline int CountDownLoop(int loop) {
  if (!(loop & 0x40000000)) return loop;
  uint32_t count = (static_cast<uint32_t>(loop) & ~0x40000000u) - 1u;
  return count == 0 ? 0 : static_cast<int>(count | 0x40000000u);
}

// Whether a (lower-cased) file name is one of the two sound kinds.
int IsOggName(const char *name);
int IsWavName(const char *name);
