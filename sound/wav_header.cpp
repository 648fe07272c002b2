// WAV chunk walk. Layout: 12 bytes of RIFF/WAVE header (not checked), then chunks of
// a 4-byte id, a u32 size and the body. Chunk sizes are taken as they stand: no pad
// byte is skipped after an odd-sized chunk, as stored files expect. A later "fmt "
// replaces an earlier one; the walk ends at "data".
#include "sound/wav_header.h"

#include <string.h>

#include "core/util/byte_cursor.h"

// Checks a source format before any unit or buffer is made from it: the units must
// advance and the later arithmetic (bytes per second, block sizes) must not overflow.
static int FormatUsable(const WavInfo &info) {
  const WaveFormat &f = *WavFormatOf(info);
  if (f.channels == 0 || f.channels > WAV_MAX_CHANNELS) return 0;
  if (f.samples_per_sec == 0 || f.samples_per_sec > WAV_MAX_RATE) return 0;
  if (f.block_align == 0) return 0;
  if (f.format_tag == WAVE_TAG_PCM) {
    return f.block_align <= WAV_PCM_UNIT && f.avg_bytes_per_sec != 0;
  }
  if (f.block_align > WAV_ADPCM_UNIT) return 0;  // the read unit would be 0 bytes
  if (f.format_tag == WAVE_TAG_MS_ADPCM) {
    if (f.channels > 2 || info.fmt_size < WAV_ADPCM_FIELDS) return 0;
    uint32_t pairs = LoadU16(info.fmt + 20);
    if (pairs > WAV_ADPCM_MAX_PAIRS || WAV_ADPCM_FIELDS + 4 * pairs > info.fmt_size) return 0;
  }
  return 1;
}

int ReadWavHeader(const SoundReader &reader, WavInfo *info) {
  uint8_t head[12];
  if (SoundRead(reader, 0, head, sizeof head) != sizeof head) return 1;
  int haveFmt = 0;
  uint64_t pos = sizeof head;
  for (;;) {
    uint8_t chunk[8];
    if (SoundRead(reader, pos, chunk, sizeof chunk) != sizeof chunk) return 1;
    pos += sizeof chunk;
    uint32_t size = LoadU32(chunk + 4);
    if (memcmp(chunk, "fmt ", 4) == 0) {
      if (size < WAV_FMT_MIN || size > WAV_FMT_MAX) return 1;
      memset(info->fmt, 0, sizeof info->fmt);
      if (SoundRead(reader, pos, info->fmt, size) != size) return 1;
      info->fmt_size = size;
      haveFmt = 1;
    } else if (memcmp(chunk, "data", 4) == 0) {
      if (!haveFmt || !FormatUsable(*info)) return 1;
      uint64_t left = reader.size > pos ? reader.size - pos : 0;
      uint32_t dataSize = size < left ? size : static_cast<uint32_t>(left);
      uint32_t align = WavFormatOf(*info)->block_align;
      info->data_offset = pos;
      info->data_size = dataSize - dataSize % align;
      return 0;
    }
    pos += size;
    if (pos > reader.size) return 1;
  }
}

void WavUnits(const WaveFormat &source, WaveFormat *out, int32_t *in_unit, int32_t *out_unit) {
  if (source.format_tag == WAVE_TAG_PCM) {
    *out = source;
    out->extra_size = 0;
    *in_unit = *out_unit = WAV_PCM_UNIT - WAV_PCM_UNIT % source.block_align;
    return;
  }
  *out = MakePcm16Format(source.channels, source.samples_per_sec);
  *in_unit = WAV_ADPCM_UNIT - WAV_ADPCM_UNIT % source.block_align;
  *out_unit = 4 * *in_unit;
}
