// The stream record and the engine's process-wide state, shared by the files of the
// stream engine (operations, service, fill, openers). Every field of every record is
// guarded by the stream list lock; only the stream thread frees a record.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include "sound/ogg_decoder.h"
#include "sound/stream_device.h"
#include "sound/wave_format.h"

struct StreamRecord {
  char name[260];            // current data, lower-cased
  char loop_name[260];       // played after the first file; empty when none
  DataPlace first_place;     // file or archive window holding name; empty until opened
  DataPlace loop_place;
  char next_name[260];       // queued replacement
  char next_loop_name[260];
  WaveFormat *src_format;    // the "fmt " body (src_format_size bytes) or the Ogg format
  uint32_t src_format_size;
  WaveFormat *out_format;    // what the buffer plays, always PCM
  int32_t id;
  DsBufferNode *buffer;      // null until the first service
  uint32_t write_pos;        // next ring byte to write
  uint32_t play_pos;         // last play cursor read
  FILE *file;
  int64_t data_offset;       // of the WAV data inside first_place / loop_place
  uint32_t consumed;         // data bytes read in this pass
  uint32_t data_size;        // whole blocks
  int32_t in_unit;
  int32_t out_unit;
  int32_t ended;             // the end of the data has been heard (status -1)
  int32_t on_loop_file;
  int32_t active;            // 0 makes the thread destroy the stream
  int32_t loop;
  int32_t next_loop;
  int32_t volume;            // 0 .. 1000
  uint32_t fade_start;       // 0 when no fade runs
  int32_t fade_ms;
  int32_t fade_from;
  int32_t fade_delta;
  int32_t volume_dirty;
  int32_t stop_after_fade;
  int32_t stop_time;         // 0 none, -1 to be computed after the current write
  int32_t end_time;          // the same for the moment the end of the data is heard
  int32_t pause_state;       // 0 playing, 1 pause requested, -1 paused
  int32_t resume_requested;
  int32_t pan_dirty;
  int32_t pan;
  int32_t freq_dirty;
  int32_t frequency;
  OggStreamDecoder *ogg;     // null for WAV data
  int32_t fast_voice;
  StreamRecord *prev, *next; // newest first
};

struct StreamEngine {
  StreamRecord *head;
  int started;
  uint32_t last_pass;
  int32_t id_counter;
  int pending_fast_voice;
  int pending_pan;
  const StreamDevice *device;
};

extern StreamEngine g_streamEngine;

enum {
  STREAM_REFILL_FREE = 493919,  // refill one unit once more ring bytes than this are free
  STREAM_PASS_GAP_MS = 80,
  STREAM_NEXT_STREAM_MS = 10,
  STREAM_TIME_BOUND_MS = 80000,
  STREAM_FIRST_UNITS = 2,
};

// Openers: 0 ready, 1 the file holds no usable data, -1 the name is of the other kind.
int StreamOpenWav(StreamRecord *s, const char *name, DataPlace *place);
int StreamOpenOgg(StreamRecord *s);
// Opens the file that a loop switch or a replacement made current; a file that does
// not open, or whose rate, channels or sample size differ from the buffer's, ends the
// stream once what is queued has played.
void StreamOpenNextFile(StreamRecord *s, const char *name, DataPlace *place);

void StreamFill(StreamRecord *s, int units);
void StreamWrite(StreamRecord *s, uint8_t *block, uint32_t size);
void StreamArmEnd(StreamRecord *s);
void StreamArmStop(StreamRecord *s);
void StreamDestroy(StreamRecord *s);
void FillSilence(const WaveFormat *format, void *block, uint32_t size);
