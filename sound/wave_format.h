// The sound format record, laid out like the Windows WAVEFORMATEX (18 bytes, 2-byte
// packing) so the stream engine and the decoders need no Windows header; the
// DirectSound layer copies it field by field into the real structure.
#pragma once
#include <stdint.h>

enum { WAVE_TAG_PCM = 1, WAVE_TAG_MS_ADPCM = 2 };

#pragma pack(push, 2)
struct WaveFormat {
  uint16_t format_tag;
  uint16_t channels;
  uint32_t samples_per_sec;
  uint32_t avg_bytes_per_sec;
  uint16_t block_align;
  uint16_t bits_per_sample;
  uint16_t extra_size;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18, "WaveFormat must match WAVEFORMATEX");

// 16-bit PCM with the given channels and rate: the output format of both decoders.
inline WaveFormat MakePcm16Format(uint16_t channels, uint32_t rate) {
  WaveFormat f;
  f.format_tag = WAVE_TAG_PCM;
  f.channels = channels;
  f.samples_per_sec = rate;
  f.block_align = static_cast<uint16_t>(2 * channels);
  f.avg_bytes_per_sec = f.block_align * rate;
  f.bits_per_sample = 16;
  f.extra_size = 0;
  return f;
}

// Whether data in format b can go on playing in a buffer made for format a.
inline int SameBufferShape(const WaveFormat &a, const WaveFormat &b) {
  return a.channels == b.channels && a.samples_per_sec == b.samples_per_sec &&
         a.bits_per_sample == b.bits_per_sample && a.block_align == b.block_align;
}
