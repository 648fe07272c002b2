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

// One code (0..15, taken as -8..7) of a channel. Everything fits 32 bits: the samples
// and coefficients are 16-bit, so each product lies in [-2^30 + 2^15, 2^30] and their
// sum in [-2^31 + 2^16, 2^31]; only the top end overflows, so the sum is formed 2^16
// lower and the 2^16 / 256 = 256 added back after the shift (exact, 2^16 being a
// multiple of 256). The code times the 16-bit delta and the adaptation product are
// far inside 32 bits.
static inline int16_t NextSample(AdpcmChannel &ch, int code) {
  const int signedCode = (code ^ 8) - 8;
  const int predicted = ((ch.s1 * ch.c1 + (ch.s2 * ch.c2 - 65536)) >> 8) + 256;
  int sample = signedCode * ch.delta + predicted;
  sample = sample < -32768 ? -32768 : sample > 32767 ? 32767 : sample;
  const int delta = static_cast<int16_t>((kAdaptation[code] * ch.delta) >> 8);
  ch.delta = delta < 16 ? 16 : delta;
  ch.s2 = ch.s1;
  ch.s1 = sample;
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
    // Two codes per byte, high nibble first: one frame of a stereo block, two samples
    // of a mono one (whose last byte may be half used).
    const uint8_t *data = b + headerSize;
    int16_t *o = out + written;
    const size_t bytes = codes / 2;
    if (channels == 2) {
      AdpcmChannel left = ch[0], right = ch[1];
      for (size_t i = 0; i < bytes; ++i) {
        o[2 * i] = NextSample(left, data[i] >> 4);
        o[2 * i + 1] = NextSample(right, data[i] & 15);
      }
    } else {
      AdpcmChannel mono = ch[0];
      for (size_t i = 0; i < bytes; ++i) {
        o[2 * i] = NextSample(mono, data[i] >> 4);
        o[2 * i + 1] = NextSample(mono, data[i] & 15);
      }
      if (codes & 1) o[2 * bytes] = NextSample(mono, data[bytes] >> 4);
    }
    written += codes;
    if (blockLength < blockAlign) break;
  }
  return written * 2;
}
