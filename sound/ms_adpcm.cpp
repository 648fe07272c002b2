// Microsoft ADPCM block decoder. A block holds, per channel, a predictor index byte,
// then per channel an i16 delta, an i16 first sample and an i16 second sample; the
// second samples come out first, then the first samples, then one sample per channel
// for each 4-bit code (high nibble first, channels interleaved).
#include "sound/ms_adpcm.h"

#include "core/util/byte_cursor.h"

static const int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                    768, 614, 512, 409, 307, 230, 230, 230};

struct AdpcmChannel {
  int delta, s1, s2, c1, c2;
};

static int16_t NextSample(AdpcmChannel &ch, int code) {
  int signedCode = code >= 8 ? code - 16 : code;
  // 64-bit sum: a file's own coefficients may be anything a 16-bit value holds.
  int64_t predicted = (static_cast<int64_t>(ch.s1) * ch.c1 + static_cast<int64_t>(ch.s2) * ch.c2) >> 8;
  int64_t sample = signedCode * ch.delta + predicted;
  if (sample < -32768) sample = -32768;
  if (sample > 32767) sample = 32767;
  int delta = static_cast<int16_t>((kAdaptation[code] * ch.delta) >> 8);
  ch.delta = delta < 16 ? 16 : delta;
  ch.s2 = ch.s1;
  ch.s1 = static_cast<int>(sample);
  return static_cast<int16_t>(sample);
}

size_t DecodeMsAdpcm(const WaveFormat *source, size_t source_size, const uint8_t *in, size_t in_length,
                     int16_t *out, size_t out_capacity) {
  if (source_size < 22) return 0;
  const uint8_t *fmt = reinterpret_cast<const uint8_t *>(source);
  const int channels = source->channels;
  const size_t blockAlign = source->block_align;
  if (channels < 1 || channels > 2 || blockAlign == 0) return 0;
  const unsigned samplesPerBlock = LoadU16(fmt + 18);
  unsigned pairs = LoadU16(fmt + 20);
  if (22 + 4 * static_cast<size_t>(pairs) > source_size) pairs = static_cast<unsigned>((source_size - 22) / 4);
  const size_t headerSize = 7 * static_cast<size_t>(channels);
  const size_t capacity = out_capacity / 2;  // in samples
  size_t written = 0;
  for (size_t pos = 0; pos < in_length; pos += blockAlign) {
    const size_t blockLength = in_length - pos < blockAlign ? in_length - pos : blockAlign;
    if (blockLength < headerSize) break;
    const uint8_t *b = in + pos;
    AdpcmChannel ch[2];
    for (int c = 0; c < channels; ++c) {
      unsigned predictor = b[c];
      if (predictor >= pairs) return 0;
      ch[c].c1 = static_cast<int16_t>(LoadU16(fmt + 22 + 4 * predictor));
      ch[c].c2 = static_cast<int16_t>(LoadU16(fmt + 24 + 4 * predictor));
      ch[c].delta = static_cast<int16_t>(LoadU16(b + channels + 2 * c));
      ch[c].s1 = static_cast<int16_t>(LoadU16(b + 3 * channels + 2 * c));
      ch[c].s2 = static_cast<int16_t>(LoadU16(b + 5 * channels + 2 * c));
    }
    if (written + 2 * channels > capacity) break;
    for (int c = 0; c < channels; ++c) out[written++] = static_cast<int16_t>(ch[c].s2);
    for (int c = 0; c < channels; ++c) out[written++] = static_cast<int16_t>(ch[c].s1);
    // Codes left in this block, limited by the block's sample count.
    size_t codes = (blockLength - headerSize) * 2;
    size_t wanted = samplesPerBlock > 2 ? (samplesPerBlock - 2) * static_cast<size_t>(channels) : 0;
    if (codes > wanted) codes = wanted;
    codes -= codes % channels;  // whole frames only
    if (written + codes > capacity) codes = (capacity - written) - (capacity - written) % channels;
    const uint8_t *data = b + headerSize;
    for (size_t i = 0; i < codes; ++i) {
      int code = (i & 1) ? (data[i >> 1] & 15) : (data[i >> 1] >> 4);
      out[written++] = NextSample(ch[i % channels], code);
    }
    if (blockLength < blockAlign) break;
  }
  return written * 2;
}
