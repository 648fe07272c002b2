// Opening a stream's data: the WAV opener (chunk walk over the stream the data file
// system opened, bounded to the file or archive member) and the Ogg opener, used at the
// first service and again whenever a loop switch or a replacement makes another
// file current. Each file is opened with the opener of its own kind.
#include <stdlib.h>
#include <string.h>

#include "sound/sound_files.h"
#include "sound/sound_reader.h"
#include "sound/stream_record.h"
#include "sound/wav_header.h"

static void SetFormats(StreamRecord *s, WaveFormat *src, uint32_t src_size, WaveFormat *out) {
  free(s->src_format);
  free(s->out_format);
  s->src_format = src;
  s->src_format_size = src_size;
  s->out_format = out;
}

int StreamOpenWav(StreamRecord *s, const char *name, DataPlace *place) {
  if (!IsWavName(name)) return -1;
  DataStream *f = SoundOpenData(name);
  if (!f) return 1;
  WavInfo info;
  int r = ReadWavHeader(MakeStreamReader(f), &info);
  DataPlace opened = f->place;  // the data offset belongs to this window
  DataStreamClose(f);
  if (r != 0) return 1;
  uint32_t srcSize = info.fmt_size < sizeof(WaveFormat) ? sizeof(WaveFormat) : info.fmt_size;
  WaveFormat *src = static_cast<WaveFormat *>(malloc(srcSize));
  WaveFormat *out = static_cast<WaveFormat *>(malloc(sizeof(WaveFormat)));
  if (!src || !out) {
    free(src);
    free(out);
    return 1;
  }
  memcpy(src, info.fmt, srcSize);
  WavUnits(*src, out, &s->in_unit, &s->out_unit);
  SetFormats(s, src, srcSize, out);
  *place = opened;
  s->data_offset = static_cast<int64_t>(info.data_offset);
  s->consumed = 0;
  s->ended = 0;
  s->data_size = info.data_size;
  return 0;
}

// An Ogg decoder for name (with its own loop file), taking over any queued replacement.
static int OpenOggFile(StreamRecord *s, const char *name, const char *loop_name) {
  OggStreamDecoder *d = OggStreamOpen(name, loop_name, s->loop);
  if (!d) return 1;
  WaveFormat *src = static_cast<WaveFormat *>(malloc(sizeof(WaveFormat)));
  WaveFormat *out = static_cast<WaveFormat *>(malloc(sizeof(WaveFormat)));
  if (!src || !out) {
    free(src);
    free(out);
    OggStreamClose(d);
    return 1;
  }
  if (s->next_name[0]) OggStreamReplace(d, s->next_name, s->next_loop_name, s->next_loop);
  OggStreamGetFormat(d, out);
  *src = *out;
  SetFormats(s, src, sizeof(WaveFormat), out);
  s->in_unit = s->out_unit = WAV_PCM_UNIT;
  OggStreamClose(s->ogg);
  s->ogg = d;
  return 0;
}

int StreamOpenOgg(StreamRecord *s) {
  if (!IsOggName(s->name)) return -1;
  return OpenOggFile(s, s->name, s->loop_name);
}

void StreamOpenNextFile(StreamRecord *s, const char *name, DataPlace *place) {
  const WaveFormat playing = *s->out_format;
  int r = 1;
  if (IsWavName(name)) {
    OggStreamClose(s->ogg);
    s->ogg = nullptr;
    r = StreamOpenWav(s, name, place);
  } else if (IsOggName(name)) {
    // A loop file plays on by itself; a replacement brings its own loop file.
    r = OpenOggFile(s, name, s->on_loop_file ? "" : s->loop_name);
  }
  if (r == 0 && SameBufferShape(playing, *s->out_format)) return;
  // The buffer keeps the first file's format; other data is not converted.
  *s->out_format = playing;
  OggStreamClose(s->ogg);
  s->ogg = nullptr;
  StreamArmEnd(s);
  StreamArmStop(s);
}
