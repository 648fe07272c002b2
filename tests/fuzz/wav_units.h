// The stream fill's use of a WAV file, shared by the WAV and ADPCM harnesses: the
// chunk walk, the source format copied as the opener copies it, the fill units, and
// the data decoded unit by unit as the fill does (Microsoft ADPCM) or checked against
// the range (PCM).
#pragma once
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "sound/ms_adpcm.h"
#include "sound/sound_reader.h"
#include "sound/wav_header.h"

inline void PlayWavBytes(const uint8_t *data, size_t size, int maxUnits) {
  WavInfo info;
  if (ReadWavHeader(MakeBytesReader(data, size), &info) != 0) return;
  if (info.data_offset > size || info.data_size > size - info.data_offset) abort();  // range escaped
  uint32_t srcSize = info.fmt_size < sizeof(WaveFormat) ? sizeof(WaveFormat) : info.fmt_size;
  WaveFormat *src = static_cast<WaveFormat *>(malloc(srcSize));  // exactly, as the opener does
  memcpy(src, info.fmt, srcSize);
  WaveFormat out;
  int32_t inUnit = 0, outUnit = 0;
  WavUnits(*src, &out, &inUnit, &outUnit);
  if (inUnit <= 0 || outUnit <= 0) abort();  // a fill must move on
  if (src->format_tag == WAVE_TAG_MS_ADPCM) {
    uint32_t consumed = 0;
    for (int unit = 0; unit < maxUnits && consumed < info.data_size; ++unit) {
      uint32_t got = info.data_size - consumed < uint32_t(inUnit) ? info.data_size - consumed : uint32_t(inUnit);
      uint8_t *raw = static_cast<uint8_t *>(malloc(got));
      memcpy(raw, data + info.data_offset + consumed, got);
      int16_t *pcm = static_cast<int16_t *>(malloc(4 * size_t(got)));
      size_t made = DecodeMsAdpcm(src, srcSize, raw, got, pcm, 4 * size_t(got));
      if (made > 4 * size_t(got)) abort();
      free(pcm);
      free(raw);
      consumed += got;
    }
  }
  free(src);
}
