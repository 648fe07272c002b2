// Sound decoding speed beside bare library or textbook loops: one minute of 44.1 kHz
// stereo in Ogg Vorbis (encoded here first) and in Microsoft ADPCM, decoded in the
// stream engine's fill units. The stream thread decodes every playing stream this way.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <math.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

#include "sound/ms_adpcm.h"
#include "sound/ogg_decoder.h"
#include "sound/sound_files.h"
#include "tests/bench/bench.h"

enum { kRate = 44100, kSeconds = 60 };

// A minute of two drifting tones with a little noise, encoded at quality 0.4.
static int EncodeMinute(const char *path) {
  FILE *out = fopen(path, "wb");
  if (!out) return 0;
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_stream_state os;
  ogg_page og;
  ogg_packet op, header, comments, codebooks;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.4f) != 0) return 0;
  vorbis_comment_init(&vc);
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_init(&os, 1);
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &og)) {
    fwrite(og.header, 1, og.header_len, out);
    fwrite(og.body, 1, og.body_len, out);
  }
  unsigned seed = 1;
  for (long frame = 0, eos = 0; !eos;) {
    const int chunk = 4096;
    if (frame < long(kRate) * kSeconds) {
      float **buffer = vorbis_analysis_buffer(&vd, chunk);
      for (int i = 0; i < chunk; ++i, ++frame) {
        double t = double(frame) / kRate;
        seed = seed * 1103515245u + 12345u;
        float noise = float((seed >> 16) & 0x7FFF) / 32768.0f - 0.5f;
        buffer[0][i] = float(0.4 * sin(6.2832 * (220 + 3 * t) * t) + 0.05 * noise);
        buffer[1][i] = float(0.4 * sin(6.2832 * 330 * t + 0.5) + 0.05 * noise);
      }
      vorbis_analysis_wrote(&vd, chunk);
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og)) {
          fwrite(og.header, 1, og.header_len, out);
          fwrite(og.body, 1, og.body_len, out);
          eos = ogg_page_eos(&og);
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return fclose(out) == 0;
}

// The anchor: the file-level library's bare read loop over the same file, 4 KB of
// 16-bit PCM per call.
static double BareOvReadLoop(const char *path) {
  OggVorbis_File vf;
  if (ov_fopen(path, &vf) != 0) return 0;
  static char pcm[4096];
  double bytes = 0;
  int section = 0;
  long got;
  while ((got = ov_read(&vf, pcm, sizeof pcm, 0, 2, 1, &section)) > 0) bytes += got;
  ov_clear(&vf);
  return bytes;
}

// The engine's decoder in the stream engine's fill units, the minute played once.
static double EngineOggLoop(const char *path) {
  OggStreamDecoder *d = OggStreamOpen(path, "", 0);
  double bytes = 0;
  for (int calls = 0; d && calls < 100000; ++calls) {
    uint8_t *block = nullptr;
    bytes += OggStreamDecode(d, 35280, &block);
    free(block);
    if (d->events & OGG_EVENT_LAST_PASS) break;
  }
  OggStreamClose(d);
  return bytes;
}

BENCH(sound_decode_ogg) {
  const char *path = "dorvak_bench_minute.ogg";
  SoundSetFileOps(nullptr);
  if (!EncodeMinute(path)) {
    printf("sound_decode_ogg: cannot write %s\n", path);
    return;
  }
  if (EngineOggLoop(path) != BareOvReadLoop(path)) printf("sound_decode_ogg: the two loops decoded different lengths\n");
  BenchReportRatio("sound: Ogg OggStreamDecode", BenchSpeedRounds([&] { BareOvReadLoop(path); }, [&] { EngineOggLoop(path); }, 15, 0.05),
                   "a bare ov_read loop");
  remove(path);
}

// The anchor: a plain stereo decoder of whole blocks as a textbook writes it (32-bit
// sums, two codes per byte), without the engine's checks of the format and the output.
static size_t PlainAdpcmStereo(const int16_t (*coef)[2], const uint8_t *in, size_t length, size_t align,
                               size_t perBlock, int16_t *out) {
  static const int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
  int16_t *o = out;
  for (size_t pos = 0; pos + align <= length; pos += align) {
    const uint8_t *b = in + pos;
    int c1[2], c2[2], delta[2], s1[2], s2[2];
    for (int c = 0; c < 2; ++c) {
      c1[c] = coef[b[c]][0], c2[c] = coef[b[c]][1];
      delta[c] = int16_t(b[2 + 2 * c] | b[3 + 2 * c] << 8);
      s1[c] = int16_t(b[6 + 2 * c] | b[7 + 2 * c] << 8);
      s2[c] = int16_t(b[10 + 2 * c] | b[11 + 2 * c] << 8);
    }
    *o++ = int16_t(s2[0]), *o++ = int16_t(s2[1]), *o++ = int16_t(s1[0]), *o++ = int16_t(s1[1]);
    for (size_t i = 0; i < perBlock - 2; ++i) {
      const int byte = b[14 + i];
      for (int c = 0; c < 2; ++c) {
        const int code = c == 0 ? byte >> 4 : byte & 15;
        int sample = ((code ^ 8) - 8) * delta[c] + ((s1[c] * c1[c] + s2[c] * c2[c]) >> 8);
        sample = sample < -32768 ? -32768 : sample > 32767 ? 32767 : sample;
        const int d = int16_t((kAdapt[code] * delta[c]) >> 8);
        delta[c] = d < 16 ? 16 : d;
        s2[c] = s1[c];
        s1[c] = sample;
        *o++ = int16_t(sample);
      }
    }
  }
  return size_t(o - out) * 2;
}

BENCH(sound_decode_adpcm) {
  // The fmt body of 2,048-byte stereo blocks (2,036 frames each) with the standard
  // coefficients, and a minute of blocks with valid headers and varied codes.
  static const int16_t kCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  uint8_t fmt[50] = {2, 0, 2, 0};
  uint32_t rate = kRate, avg = 44359;
  memcpy(fmt + 4, &rate, 4);
  memcpy(fmt + 8, &avg, 4);
  fmt[12] = 0x00, fmt[13] = 0x08, fmt[14] = 4, fmt[16] = 32;
  fmt[18] = 2036 & 255, fmt[19] = 2036 >> 8, fmt[20] = 7;
  memcpy(fmt + 22, kCoef, sizeof kCoef);
  const size_t blocks = size_t(kRate) * kSeconds / 2036 + 1;
  std::vector<uint8_t> data(blocks * 2048);
  unsigned seed = 7;
  for (size_t b = 0; b < blocks; ++b) {
    uint8_t *p = &data[b * 2048];
    for (size_t i = 0; i < 2048; ++i) p[i] = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    p[0] = p[0] % 7, p[1] = p[1] % 7;  // predictors
    p[2] = 32, p[3] = 0, p[4] = 32, p[5] = 0;  // deltas
  }
  std::vector<int16_t> out(4 * 8192 / 2);
  // Both decode the minute in the stream engine's read units of 8,192 bytes.
  double bytes = 0;
  auto engine = [&] {
    bytes = 0;
    for (size_t pos = 0; pos < data.size(); pos += 8192) {
      size_t n = data.size() - pos < 8192 ? data.size() - pos : 8192;
      bytes += DecodeMsAdpcm(reinterpret_cast<const WaveFormat *>(fmt), sizeof fmt, &data[pos], n, out.data(), 4 * n);
    }
  };
  auto plain = [&] {
    for (size_t pos = 0; pos < data.size(); pos += 8192) {
      size_t n = data.size() - pos < 8192 ? data.size() - pos : 8192;
      PlainAdpcmStereo(kCoef, &data[pos], n, 2048, 2036, out.data());
    }
  };
  engine();
  if (bytes == 0) printf("sound_decode_adpcm: nothing decoded\n");
  BenchReportRatio("sound: MS ADPCM DecodeMsAdpcm", BenchSpeedRounds(plain, engine, 7, 0.1), "a plain decoding loop");
}
