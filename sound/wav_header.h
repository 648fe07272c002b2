// WAV header reading: the RIFF chunk walk up to the "data" chunk, the "fmt " body
// kept as the source format, the checks that make the fill units advance, and the
// fill units and output format of PCM and Microsoft ADPCM data.
#pragma once
#include <stdint.h>

#include "sound/sound_reader.h"
#include "sound/wave_format.h"

enum {
  WAV_FMT_MIN = 16,               // a plain PCM "fmt " body
  WAV_ADPCM_FIELDS = 22,          // WAVEFORMATEX + samples per block + coefficient count
  WAV_ADPCM_MAX_PAIRS = 256,      // a predictor index is one byte
  WAV_FMT_MAX = WAV_ADPCM_FIELDS + 4 * WAV_ADPCM_MAX_PAIRS,
  WAV_MAX_CHANNELS = 8,
  WAV_MAX_RATE = 1000000,
  WAV_PCM_UNIT = 35280,           // 0.2 s of 44.1 kHz 16-bit stereo
  WAV_ADPCM_UNIT = 8820,          // read per unit; it decodes to about four times that
};

struct WavInfo {
  uint8_t fmt[WAV_FMT_MAX];       // the "fmt " body as read; at least 18 bytes are valid
  uint32_t fmt_size;              // bytes of the body (16 for a plain PCM body, then
                                  // the 2 bytes after it read as zero)
  uint64_t data_offset;           // first data byte, from the start of the range
  uint32_t data_size;             // clamped to the range, whole blocks
};

inline const WaveFormat *WavFormatOf(const WavInfo &info) {
  return reinterpret_cast<const WaveFormat *>(info.fmt);
}

// Walks the chunks of the range. 0 ready; 1 no usable "fmt " and "data" pair.
int ReadWavHeader(const SoundReader &reader, WavInfo *info);

// The buffer format and fill units for a source format whose checks passed.
void WavUnits(const WaveFormat &source, WaveFormat *out, int32_t *in_unit, int32_t *out_unit);
